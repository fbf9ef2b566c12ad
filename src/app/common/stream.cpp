#include "app/common/stream.h"

#include <cstring>

#include "app/common/Frame.h"
#include "app/common/byteBuffer.h"
#include "engine/core/Logger.h"

std::optional<stream::packet> stream::getData() {
  for (;;) {
    const std::size_t unread = buf.size() - position;
    if (unread < Frame::HEADER_SIZE) {
      ResetPosition();
      return std::nullopt;
    }
    const char* p = buf.data() + position;
    if (static_cast<unsigned char>(p[0]) != Frame::MARKER_FIRST) {
      // Skip the whole run of bytes that cannot start a frame, up to the next possible marker.
      const void* next = std::memchr(p + 1, Frame::MARKER_FIRST, unread - 1);
      const std::size_t run = next ? static_cast<const char*>(next) - p : unread;
      position += run;
      skipped += run;
      ENGINE_LOG_WARN("error 3, no symbol find in data!");
      continue;
    }
    if (static_cast<unsigned char>(p[1]) != Frame::MARKER_SECOND) {
      // Past the 0xAA only: the next byte may itself start a frame.
      ++position;
      ++skipped;
      ENGINE_LOG_WARN("error 2, no symbol find in data!");
      continue;
    }
    const std::size_t length = byteBuffer::getShort(p + 2);
    if (length < Frame::MIN_LENGTH) {
      // Such a header describes no frame: resynchronise past its marker as for garbage.
      ++position;
      ++skipped;
      ENGINE_LOG_WARN("error 4, bad length %zu in protocol head!", length);
      continue;
    }
    if (8 + length > unread) {
      ENGINE_LOG_DEBUG("error 1, not enough for one protocol!");
      // The incomplete frame stays whole; only what lies before it is dropped.
      ResetPosition();
      return std::nullopt;
    }
    return parsePacket(position + 8 + length);
  }
}

stream::packet stream::parsePacket(std::size_t end) {
  const char* p = buf.data() + position;
  packet out;
  out.msg = byteBuffer::getInt(p + 8);
  // The body is cut by the 16-bit length alone; the 32-bit body length, the fixed words and the last
  // byte are not checked, as the servers have never been held to them.
  out.data.assign(p + Frame::HEADER_SIZE, end - position - Frame::HEADER_SIZE - 1);
  position = end;
  return out;
}

void stream::ResetPosition() {
  if (position == 0) return;
  buf.erase(0, position);
  position = 0;
}
