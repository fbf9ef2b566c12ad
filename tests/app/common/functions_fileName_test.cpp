// The picture names a server value may give: a plain file name or nothing, never a path.
#include <gtest/gtest.h>

#include <string>

#include "app/common/ParseScriptData.h"
#include "app/common/Value.h"
#include "app/common/functions.h"

namespace {

TEST(PlainFileName, OnlyPlainNamesAreTaken) {
  struct row {
    const char* value;  // the field `v` of a record
    std::optional<std::string> name;
  };
  const row rows[] = {
      {"'yangzhou'", "yangzhou"},  {"'city_2-b'", "city_2-b"}, {"3", "3"},
      {"'../x'", std::nullopt},    {"'a/b'", std::nullopt},    {"'a\\\\b'", std::nullopt},
      {"'.hidden'", std::nullopt}, {"'a b'", std::nullopt},    {"''", std::nullopt},
      {"'扬州'", std::nullopt},    {"1.5", std::nullopt},      {"{}", std::nullopt},
      {"true", std::nullopt},
  };
  for (const row& r : rows) {
    const std::optional<Value> record = ParseScriptData(std::string("{v=") + r.value + "}");
    ASSERT_TRUE(record) << r.value;
    EXPECT_EQ(plainFileName((*record)["v"]), r.name) << r.value;
  }
  EXPECT_EQ(plainFileName(Value(std::string(64, 'a'))), std::string(64, 'a'));
  EXPECT_EQ(plainFileName(Value(std::string(65, 'a'))), std::nullopt);
  EXPECT_EQ(plainFileName(Value()), std::nullopt);
}

}  // namespace
