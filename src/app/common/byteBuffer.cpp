/*
 * Integers go out byte by byte, lowest first, and come back through the static getters. Each
 * fixed-size read checks available() before it touches the bytes, because the getters check
 * nothing, and moves the position only on success.
 */
#include "app/common/byteBuffer.h"

void byteBuffer::writeShort(std::uint16_t value) {
  writeByte(static_cast<std::uint8_t>(value & 0xFF));
  // 0x1234 is stored as 34 12, the order getShort puts together again.
  writeByte(static_cast<std::uint8_t>(value >> 8));
}

void byteBuffer::writeInt(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) writeByte(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

std::optional<std::uint8_t> byteBuffer::readByte() {
  if (available() < 1) return std::nullopt;
  return static_cast<std::uint8_t>(buf[position++]);
}

std::optional<std::uint16_t> byteBuffer::readShort() {
  if (available() < 2) return std::nullopt;
  const std::uint16_t v = getShort(buf.data() + position);
  position += 2;
  return v;
}

std::optional<std::uint32_t> byteBuffer::readInt() {
  if (available() < 4) return std::nullopt;
  const std::uint32_t v = getInt(buf.data() + position);
  position += 4;
  return v;
}

std::optional<std::string> byteBuffer::readBytes(std::size_t count) {
  if (available() < count) return std::nullopt;
  std::string out = buf.substr(position, count);
  position += count;
  return out;
}

std::string byteBuffer::readAll() {
  // With everything already read, position equals the size and substr gives an empty string.
  std::string out = buf.substr(position);
  position = buf.size();
  return out;
}
