// The payload tests' shorthand: a text that must read, as its Value (nil, with a failure, when not).
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "app/common/ParseScriptData.h"

inline Value read(std::string_view text) {
  std::optional<Value> v = parsePayload(text);
  EXPECT_TRUE(v) << text;
  return v.value_or(Value());
}
