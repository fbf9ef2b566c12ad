// Command ids named by the server: what the client will send back as a command, and what it will not.
#include "app/common/serverCommandId.h"

#include <gtest/gtest.h>

#include "app/common/ParseScriptData.h"
#include "app/common/Value.h"

namespace {

TEST(ServerCommandId, AWholePositiveNumberThatFitsIsACommandAndNothingElseIs) {
  struct row {
    const char* record;  // {cmd=...}
    std::optional<int> id;
  };
  const row table[] = {
      {"{cmd=160}", 160},
      {"{cmd='111'}", 111},
      {"{cmd=2147483647}", 2147483647},
      {"{cmd=0}", std::nullopt},
      {"{cmd=-5}", std::nullopt},
      {"{cmd=1.5}", std::nullopt},
      {"{cmd='go'}", std::nullopt},
      {"{cmd=2147483648}", std::nullopt},
      {"{cmd={1}}", std::nullopt},
      {"{}", std::nullopt},
  };
  for (const row& r : table) {
    std::optional<Value> v = parsePayloadRecord(r.record);
    ASSERT_TRUE(v) << r.record;
    EXPECT_EQ(serverCommandId((*v)["cmd"]), r.id) << r.record;
  }
}

}  // namespace
