/*
 * Pins the byte layout of a frame against a literal example and against the scripted server's
 * encoder, then the size limit of a body and the reads and writes of byteBuffer. Comparing with a
 * second encoder catches a mistake that a write and read through the same code would hide.
 */
#include "app/common/Frame.h"

#include <gtest/gtest.h>

#include <string>

#include "app/common/byteBuffer.h"
#include "support/ScriptedGameServer.h"

namespace {

// Builds the string byte by byte, since a plain literal would end at the first zero.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

TEST(Frame, WritesTheHeartbeatExampleByteForByte) {
  auto frame = Frame::write(99, "{}");
  ASSERT_TRUE(frame);
  // Numbers are little-endian. The two bytes after AA 55 hold the body size plus 9, here 2 + 9 =
  // 0x0B.
  EXPECT_EQ(*frame, bytes({0xAA, 0x55, 0x0B, 0x00, 0x02, 0x00, 0x03, 0x00, 0x63, 0x00, 0x00, 0x00, 0x02, 0x00,
                           0x00, 0x00, 0x7B, 0x7D, 0x00}));
}

// Written by the client, compared with the scripted server's own, independently written encoder.
TEST(Frame, AgreesWithAnIndependentPeer) {
  struct Case {
    const char* name;
    std::uint32_t msg;
    std::string body;
  };
  const Case cases[] = {
      {"empty body: 17 bytes", 1, ""},
      {"length counts bytes, not characters", 312, "{Name='\xE4\xB8\xAD\xE6\x96\x87'}"},
      {"marker bytes inside the body", 7, bytes({0xAA, 0x55, 0x00, 0xAA})},
      {"large command id", 0xFEDCBA98u, "{}"},
      {"longest body that fits", 2, std::string(Frame::MAX_BODY, 'x')},
  };
  for (const auto& c : cases) {
    auto frame = Frame::write(c.msg, c.body);
    ASSERT_TRUE(frame) << c.name;
    EXPECT_EQ(*frame, testsupport::ScriptedGameServer::encode(c.msg, c.body)) << c.name;
    EXPECT_EQ(frame->size(), 17 + c.body.size()) << c.name;
  }
  // The longest body fills the 16-bit length exactly: 65526 + 9 = 65535.
  EXPECT_EQ(byteBuffer::getShort(Frame::write(2, std::string(Frame::MAX_BODY, 'x'))->data() + 2), 0xFFFF);
}

TEST(Frame, RefusesABodyItsLengthCannotHold) {
  EXPECT_EQ(Frame::MAX_BODY, 65526u);
  EXPECT_FALSE(Frame::write(2, std::string(Frame::MAX_BODY + 1, 'x')));
  // Cut to 16 bits, 70009 would become 4473 and pass for a valid length.
  EXPECT_FALSE(Frame::write(2, std::string(70000, 'x')));
}

TEST(ByteBuffer, ReadsBackWhatItWroteAndRefusesToReadPastTheEnd) {
  byteBuffer b;
  b.writeByte(0xFE);
  b.writeShort(0xBEEF);
  b.writeInt(0x01020304);
  b.writeBytes("abc");
  EXPECT_EQ(b.bytes().substr(1, 6), bytes({0xEF, 0xBE, 0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(b.readByte(), 0xFE);
  EXPECT_EQ(b.readShort(), 0xBEEF);
  EXPECT_EQ(b.readInt(), 0x01020304u);
  // Only three bytes remain, and a refused read consumes none of them.
  EXPECT_FALSE(b.readInt());
  EXPECT_FALSE(b.readBytes(4));
  EXPECT_EQ(b.available(), 3u);
  EXPECT_EQ(b.readBytes(2), "ab");
  EXPECT_EQ(b.readAll(), "c");
  EXPECT_FALSE(b.readByte());
}

}  // namespace
