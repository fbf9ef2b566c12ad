// Feeds random bytes to the receive buffer in random chunks and checks what must always hold: every
// pushed byte is cut into a frame, skipped as garbage or still buffered; every frame handed out is
// well formed; the loop over one arrival leaves no complete frame behind; the buffer holds no consumed
// bytes between arrivals.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/common/Frame.h"
#include "app/common/byteBuffer.h"
#include "app/common/stream.h"
#include "engine/core/Logger.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Logger::setSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;

  stream s;
  std::string all;  // every byte pushed so far, to look at what the buffer kept
  std::size_t pushed = 0;
  std::size_t cut = 0;
  std::size_t at = 0;
  // The first byte of each chunk tells how many of the following bytes make the chunk.
  while (at < size) {
    const std::size_t want = static_cast<std::size_t>(data[at]) + 1;
    ++at;
    const std::size_t n = std::min(want, size - at);
    s.push(std::string_view(reinterpret_cast<const char*>(data + at), n));
    pushed += n;
    all.append(reinterpret_cast<const char*>(data + at), n);
    at += n;
    while (auto p = s.getData()) {
      check(p->data.size() <= Frame::MAX_BODY);
      cut += Frame::HEADER_SIZE + p->data.size() + 1;
    }
    check(s.bufferedBytes() == s.size());
    check(cut + s.skippedBytes() + s.size() == pushed);
    // What is left is less than a header, or starts with a marker and a valid length whose frame is
    // not complete yet.
    if (s.size() >= Frame::HEADER_SIZE) {
      const char* rest = all.data() + all.size() - s.size();
      check(static_cast<unsigned char>(rest[0]) == Frame::MARKER_FIRST);
      check(static_cast<unsigned char>(rest[1]) == Frame::MARKER_SECOND);
      const std::size_t length = byteBuffer::getShort(rest + 2);
      check(length >= Frame::MIN_LENGTH && 8 + length > s.size());
    }
  }

  // A body written by the writer and read back by the reader is the same body.
  const std::string_view body(reinterpret_cast<const char*>(data), std::min<size_t>(size, Frame::MAX_BODY));
  auto frame = Frame::write(static_cast<std::uint32_t>(size), body);
  check(frame.has_value());
  stream back;
  back.push(*frame);
  auto p = back.getData();
  check(p && p->msg == static_cast<std::uint32_t>(size) && p->data == body);
  check(!back.getData() && back.size() == 0);
  return 0;
}
