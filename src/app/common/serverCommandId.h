// Command ids that the server names in its records (the exits and directions of a place, the buttons
// of a dialog card): the client sends them back as commands of its own, so each one is read once,
// by one rule, before anything is sent with it.
#pragma once

#include <optional>

class Value;

// The id when `v` is a whole number (or a text of one) that a frame can carry as a command id and
// that is not 0; nothing otherwise, and the caller sends nothing.
std::optional<int> serverCommandId(const Value& v);
