/*
 * Builds a whole frame in one buffer, after turning away a body too long for the 16-bit length.
 */
#include "app/common/Frame.h"

#include "app/common/byteBuffer.h"
#include "engine/core/Logger.h"

std::optional<std::string> Frame::write(std::uint32_t msg, std::string_view body) {
  if (body.size() > MAX_BODY) {
    ENGINE_LOG_ERROR("frame refused: body of %zu bytes for command %u is longer than %zu", body.size(),
                     msg, MAX_BODY);
    return std::nullopt;
  }
  byteBuffer out;
  out.reserve(HEADER_SIZE + body.size() + 1);
  out.writeByte(MARKER_FIRST);
  out.writeByte(MARKER_SECOND);
  // The check above keeps this cast exact: a 5-byte body gives 14, and the longest, 65526 bytes,
  // gives 65535.
  out.writeShort(static_cast<std::uint16_t>(body.size() + MIN_LENGTH));
  out.writeShort(2);
  out.writeShort(3);
  out.writeInt(msg);
  out.writeInt(static_cast<std::uint32_t>(body.size()));
  out.writeBytes(body);
  out.writeByte(0);
  return out.take();
}
