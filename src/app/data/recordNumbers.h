// Numbers read from server records by the data stores. A field counts as a number when it holds a
// number or a text holding exactly one number, as the screens always read them; anything else (a
// record, a word, a fraction where an id is expected) counts as absent, and the entry is skipped.
#pragma once

#include <optional>

class Value;

// A whole number (an id, a part number, a count), exact up to the 64-bit range.
std::optional<long long> wholeNumberOf(const Value& v);
// Any finite number.
std::optional<double> numberOf(const Value& v);
