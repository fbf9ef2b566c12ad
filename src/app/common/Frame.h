// The unit on the game's TCP connection: a 16-byte little-endian header, the body, one zero byte.
//
//   offset  width  field
//   0       2      marker 0x55AA (bytes AA 55)
//   2       2      length: bytes from offset 8 to the end of the frame = body + 9
//   4       2      fixed word 2
//   6       2      fixed word 3
//   8       4      command id
//   12      4      body length
//   16      n      body (payload text, UTF-8)
//   16 + n  1      0
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Frame {
 public:
  static constexpr std::uint8_t MARKER_FIRST = 0xAA;
  static constexpr std::uint8_t MARKER_SECOND = 0x55;
  static constexpr std::size_t HEADER_SIZE = 16;
  // The length field of a frame with an empty body: command id, body length and the zero byte.
  static constexpr std::size_t MIN_LENGTH = 9;
  // The 16-bit length field bounds the body.
  static constexpr std::size_t MAX_BODY = 0xFFFF - MIN_LENGTH;

  // The bytes of one frame for a command and its body. A body longer than MAX_BODY cannot be framed:
  // its length would wrap and the server would cut the stream at the wrong place, so it is refused
  // (nothing is returned and a line is logged) and the caller sends nothing.
  static std::optional<std::string> write(std::uint32_t msg, std::string_view body);
};
