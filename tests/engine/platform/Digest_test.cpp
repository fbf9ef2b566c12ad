/*
 * Checks MD5 digests of text, of data fed in pieces and of files, and Base64 in both directions.
 * Fixed vectors pin the exact output, while the larger inputs are compared with a second route to
 * the same result. Failure is reported as an empty optional, so it cannot be mistaken for the
 * result of empty input.
 */
#include "engine/platform/Digest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Files.h"

namespace {

using engine::Digest;

TEST(DigestTest, Md5KnownVectorsInLowerCaseHex) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Digest::md5Hex(in), out) << in;
}

TEST(DigestTest, IncrementalAndFileDigestsMatchTheWholeText) {
  std::string data;
  // The shifted term keeps the bytes from repeating every 256: at i = 256 the product is 0 again
  // modulo 256, and the shift makes the byte 1.
  for (int i = 0; i < 300000; ++i) data.push_back(static_cast<char>(i * 31 + (i >> 8)));
  Digest d;
  // MD5 works on 64-byte blocks and 4093 is 63 * 64 + 61, so pieces end inside a block and the
  // rest must be carried over. substr shortens the last piece to 1211 bytes.
  for (size_t at = 0; at < data.size(); at += 4093) d.update(std::string_view(data).substr(at, 4093));
  EXPECT_EQ(d.finishHex(), Digest::md5Hex(data));
  EXPECT_EQ(d.finishHex(), Digest::md5Hex("")) << "finishing starts over";

  char tmpl[] = "/tmp/digest_test_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string file = std::string(tmpl) + "/f";
  ASSERT_TRUE(engine::Files::shared().writeFile(file, data));
  EXPECT_EQ(Digest::md5FileHex(file), Digest::md5Hex(data));
  // The update list's form: the digest of the upper-case hexadecimal text of the bytes.
  EXPECT_EQ(Digest::md5FileHex(file, Digest::FileForm::UpperHexText),
            Digest::md5Hex(Digest::toHex(data, true)));
  EXPECT_EQ(Digest::toHex("\x01\xab\xff", true), "01ABFF");
  EXPECT_EQ(Digest::md5FileHex(file + ".missing"), std::nullopt);
  engine::Files::shared().removeDirectory(tmpl);
}

TEST(DigestTest, Base64StandardTableBothWays) {
  // The lengths cover each remainder modulo 3, which decides the padding: one byte left over gives
  // two '=', two give one, none gives none.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"{passport='p1',comefrom=2}", "e3Bhc3Nwb3J0PSdwMScsY29tZWZyb209Mn0="},
  };
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(Digest::base64Encode(plain), coded);
    EXPECT_EQ(Digest::base64Decode(coded), plain) << coded;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(Digest::base64Decode(Digest::base64Encode(all)), all);
}

TEST(DigestTest, Base64DecoderToleratesLayoutAndRefusesGarbage) {
  const std::pair<const char*, const char*> accepted[] = {
      {"Zm9vYg", "foob"},
      {"Zm9vYmE", "fooba"},
      {"Zm9v\r\nYmFy\n", "foobar"},
      {" Zm8= ", "fo"},
  };
  for (const auto& [coded, plain] : accepted) EXPECT_EQ(Digest::base64Decode(coded), plain) << coded;
  // A single character left over, as in "Zm9vY", holds 6 bits and cannot make a byte. Also refused
  // are data after padding, two padded texts joined together, the '-' and '_' of the URL alphabet,
  // and control characters that are not white space.
  for (const char* bad : {"Zm9v$", "Z", "Zm9vY", "Zg=a", "Z===", "=Zg=", "Zg==Zg==", "Zm-_", "Zg=\x01"}) {
    EXPECT_EQ(Digest::base64Decode(bad), std::nullopt) << bad;
  }
}

}  // namespace
