// A growable byte sequence with little-endian reads and writes of 1, 2 and 4 bytes and of byte strings.
// The frame writer builds its frames with it; readers of raw buffers use the static getters. Reads past
// the end fail (nothing is returned and the read position stays), so bad input never reads outside
// the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class byteBuffer {
 public:
  byteBuffer() = default;
  explicit byteBuffer(std::string bytes) : buf(std::move(bytes)) {}

  void writeByte(std::uint8_t value) { buf.push_back(static_cast<char>(value)); }
  void writeShort(std::uint16_t value);
  void writeInt(std::uint32_t value);
  void writeBytes(std::string_view bytes) { buf.append(bytes); }

  std::optional<std::uint8_t> readByte();
  std::optional<std::uint16_t> readShort();
  std::optional<std::uint32_t> readInt();
  std::optional<std::string> readBytes(std::size_t count);
  std::string readAll();

  // Bytes not read yet.
  std::size_t available() const { return buf.size() - position; }
  const std::string& bytes() const { return buf; }
  std::string take() { position = 0; return std::move(buf); }
  void reserve(std::size_t count) { buf.reserve(count); }

  // Unsigned little-endian values at p; the caller has checked that the bytes are there.
  static std::uint16_t getShort(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  static std::uint32_t getInt(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  }

 private:
  std::string buf;
  std::size_t position = 0;
};
