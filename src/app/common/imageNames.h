// Picture paths made from what the server sends: a number or a name goes into a path only when it
// can name nothing but a picture of that folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Value;

// `prefix`, the number and ".png" ("head/head_" and 3 give "head/head_3.png"); none for 0 and below.
std::optional<std::string> numberImage(std::string_view prefix, long long number);

// The name itself when it is a plain file name: letters, digits, '_', '-' and inner '.', at most 64
// bytes, never "..". A name with a slash, a backslash or anything else could reach another folder.
std::optional<std::string> plainFileName(const Value& name);
