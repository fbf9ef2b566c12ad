#include "app/common/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "support/ScriptedGameServer.h"

namespace {

using testsupport::ScriptedGameServer;
using Msg = ScriptedGameServer::Message;

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

// Frames are built by the scripted server's own encoder, so the reader is checked against a peer.
std::string frame(std::uint32_t msg, std::string_view body) { return ScriptedGameServer::encode(msg, body); }

// The connection's loop: everything one arrival yields.
std::vector<Msg> drain(stream& s) {
  std::vector<Msg> out;
  while (auto p = s.getData()) out.push_back({p->msg, p->data});
  return out;
}


class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Logger::setSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override { engine::Logger::setSink({}); }
  std::vector<std::string> lines;
};

TEST_F(StreamTest, CutsFramesFromOneArrival) {
  // A frame whose header has wrong fixed words and a wrong 32-bit body length, as some servers send.
  std::string odd = frame(4, "{x=1}");
  odd[4] = 9;
  odd[12] = 77;
  std::string noTerminator = frame(6, "{}");
  noTerminator.back() = 'Z';

  struct Case {
    const char* name;
    std::string input;
    std::vector<Msg> expected;
    std::size_t left;   // unconsumed bytes after the loop
    std::size_t skipped;
  };
  const Case cases[] = {
      {"one frame", frame(1, "{a=1}"), {{1, "{a=1}"}}, 0, 0},
      {"empty body", frame(2, ""), {{2, ""}}, 0, 0},
      {"two frames, in order", frame(1, "{}") + frame(2, "{b=2}"), {{1, "{}"}, {2, "{b=2}"}}, 0, 0},
      {"16 of 17 bytes", frame(2, "").substr(0, 16), {}, 16, 0},
      {"fewer than 16 bytes", frame(2, "").substr(0, 5), {}, 5, 0},
      {"one garbage byte first", "x" + frame(3, "{}"), {{3, "{}"}}, 0, 1},
      {"a run of garbage first", "garbage!" + frame(3, "{}"), {{3, "{}"}}, 0, 8},
      {"garbage between frames", frame(1, "{}") + "??" + frame(2, "{}"), {{1, "{}"}, {2, "{}"}}, 0, 2},
      {"AA AA 55: frame at the second AA", bytes({0xAA}) + frame(5, "{}"), {{5, "{}"}}, 0, 1},
      {"AA then garbage", bytes({0xAA, 0x01, 0xAA, 0x02}) + frame(5, "{}"), {{5, "{}"}}, 0, 4},
      {"odd fixed words and body length", odd, {{4, "{x=1}"}}, 0, 0},
      {"terminator not zero", noTerminator, {{6, "{}"}}, 0, 0},
      {"marker inside the body", frame(7, bytes({0xAA, 0x55, 0x0B, 0x00})), {{7, bytes({0xAA, 0x55, 0x0B, 0x00})}}, 0, 0},
      {"length below 9, then a frame",
       bytes({0xAA, 0x55, 0x08, 0x00, 2, 0, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0}) + frame(8, "{}"), {{8, "{}"}}, 0, 16},
      {"length 0, then a frame", bytes({0xAA, 0x55, 0, 0}) + std::string(12, '\0') + frame(8, "{}"), {{8, "{}"}}, 0, 16},
      // A stray marker with a large length holds up what follows until that many bytes have come.
      {"stray marker, large length", bytes({0xAA, 0x55, 0xFF, 0xFF}) + std::string(12, '\0') + frame(9, "{}"), {}, 35, 0},
  };
  for (const auto& c : cases) {
    stream s;
    s.push(c.input);
    EXPECT_EQ(drain(s), c.expected) << c.name;
    EXPECT_EQ(s.size(), c.left) << c.name;
    EXPECT_EQ(s.skippedBytes(), c.skipped) << c.name;
    EXPECT_FALSE(s.getData()) << c.name;
  }
}

TEST_F(StreamTest, LogsGarbageOncePerRun) {
  stream s;
  s.push(std::string(50, 'g') + frame(1, "{}"));
  drain(s);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "error 3, no symbol find in data!"), 1);
}

// Every split point of two frames, and one byte per push: each frame comes out once, complete, at the
// first call after its last byte arrived.
TEST_F(StreamTest, ReassemblesFramesSplitAnywhere) {
  const std::string a = frame(1, "{first=1}");
  const std::string b = frame(2, "{second='\xE4\xB8\xAD'}");
  const std::string all = "~" + a + b;
  for (std::size_t cut = 0; cut <= all.size(); ++cut) {
    stream s;
    s.push(all.substr(0, cut));
    auto got = drain(s);
    const std::size_t done = (cut >= 1 + a.size()) + (cut >= all.size());
    ASSERT_EQ(got.size(), done) << "cut " << cut;
    s.push(all.substr(cut));
    auto rest = drain(s);
    got.insert(got.end(), rest.begin(), rest.end());
    EXPECT_EQ(got, (std::vector<Msg>{{1, "{first=1}"}, {2, "{second='\xE4\xB8\xAD'}"}})) << "cut " << cut;
  }

  stream s;
  std::vector<std::size_t> completedAt;
  for (std::size_t i = 0; i < all.size(); ++i) {
    s.push(all.substr(i, 1));
    for (auto& m : drain(s)) completedAt.push_back(i + 1), (void)m;
  }
  EXPECT_EQ(completedAt, (std::vector<std::size_t>{1 + a.size(), all.size()}));
}

// With a partial frame always pending, consumed bytes must still be dropped: the buffer holds only the
// unread rest of the latest arrival, not the whole session.
TEST_F(StreamTest, KeepsOnlyTheUnreadRestOverALongSession) {
  std::string session;
  for (int i = 0; i < 5000; ++i) session += frame(static_cast<std::uint32_t>(i), "{Result=1,Count=22}");
  const std::size_t chunk = 57;
  stream s;
  std::size_t frames = 0;
  std::size_t largest = 0;
  for (std::size_t at = 0; at < session.size(); at += chunk) {
    s.push(session.substr(at, chunk));
    frames += drain(s).size();
    largest = std::max(largest, s.bufferedBytes());
  }
  EXPECT_EQ(frames, 5000u);
  EXPECT_LT(largest, chunk + frame(0, "{Result=1,Count=22}").size());
  EXPECT_EQ(s.bufferedBytes(), 0u);
}

TEST_F(StreamTest, TheLongestFrameIsCutWhole) {
  const std::string body(65526, 'b');
  stream s;
  const std::string f = frame(3, body);
  s.push(f.substr(0, f.size() - 1));
  EXPECT_FALSE(s.getData());
  s.push(f.substr(f.size() - 1));
  auto p = s.getData();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->data, body);
}

}  // namespace
