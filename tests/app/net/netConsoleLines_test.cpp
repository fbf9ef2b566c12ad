// The console lines of received messages: the walk writes a body once however many handlers hear it,
// and the lines stay valid UTF-8 whatever bytes the server sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "NetFixture.h"

namespace nettest {
namespace {

constexpr std::uint32_t kReply = 4243;

class ConsoleLinesTest : public NetFixture {
 protected:
  probeLayer* reader(const std::string& name) {
    probeLayer* l = layer(name);
    l->behave = [this](probeLayer&, int, const std::string&) {
      ++heard;
      return false;
    };
    return l;
  }
  long linesWith(const std::string& part) const {
    return std::count_if(logged.begin(), logged.end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  int heard = 0;
};

TEST_F(ConsoleLinesTest, ABodyHeardByEveryHandlerIsWrittenOncePerMessage) {
  useFlags(false);
  connectToServer();
  reader("A");
  reader("B");
  server.send(kReply, "{n=1}");
  server.send(kReply, "{n=2}");
  server.send(kReply, "{n=");
  deliver();
  EXPECT_EQ(heard, 6);
  EXPECT_EQ(linesWith("msg: 4243, data: {n=1}"), 1);
  EXPECT_EQ(linesWith("msg: 4243, data: {n=2}"), 1);
  EXPECT_EQ(linesWith("msg: 4243, data: {n="), 3);
}

TEST_F(ConsoleLinesTest, ServerTextsAreWrittenAsUtf8AndStrayBytesEscaped) {
  useFlags(false);
  connectToServer();
  reader("A");
  server.send(kReply, "{msg='少侠\xFF\xC4\xE3'}");
  deliver();
  EXPECT_EQ(linesWith("msg: 4243, data: {msg='少侠\\xFF\\xC4\\xE3'}"), 1);
  for (const auto& line : logged) EXPECT_EQ(engine::Logger::escapeInvalidUtf8(line), line) << line;
}

}  // namespace
}  // namespace nettest
