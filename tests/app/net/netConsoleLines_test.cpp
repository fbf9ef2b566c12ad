// The console lines of received messages: a body heard by several handlers is written once, and the
// lines stay valid UTF-8 whatever bytes the server sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "NetFixture.h"

namespace nettest {
namespace {

constexpr std::uint32_t kReply = 4243;

class ConsoleLinesTest : public NetFixture {
 protected:
  long linesWith(const std::string& part) const {
    return std::count_if(logged.begin(), logged.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_F(ConsoleLinesTest, ABodyHeardByEveryLayerIsWrittenOncePerMessage) {
  useFlags(false);
  connectToServer();
  probeLayer* a = layer("A");
  layer("B");
  server.send(kReply, "{n=1}");
  server.send(kReply, "{n=2}");
  server.send(kReply, "{n=");
  deliver();
  EXPECT_EQ(a->messages.size(), 3u);
  EXPECT_EQ(linesWith("msg: 4243, data: {n=1}"), 1);
  EXPECT_EQ(linesWith("msg: 4243, data: {n=2}"), 1);
  EXPECT_EQ(linesWith("msg: 4243, data: {n="), 3);
}

TEST_F(ConsoleLinesTest, ServerTextsAreWrittenAsUtf8AndStrayBytesEscaped) {
  useFlags(false);
  connectToServer();
  layer("A");
  server.send(kReply, "{msg='少侠\xFF\xC4\xE3'}");
  deliver();
  EXPECT_EQ(linesWith("msg: 4243, data: {msg='少侠\\xFF\\xC4\\xE3'}"), 1);
  for (const auto& line : logged) EXPECT_EQ(engine::Logger::escapeInvalidUtf8(line), line) << line;
}

}  // namespace
}  // namespace nettest
