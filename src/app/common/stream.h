// The receive buffer of one connection: it collects the bytes as they arrive and cuts frames out of
// them, one per getData() call.
//
// The reading contract: after every push, call getData() until it returns nothing. Nothing means that
// no complete frame is left in the buffer; garbage in front of a frame (bytes that cannot start one,
// or a header whose length describes no frame) is skipped inside the same call, so frames behind it
// are handed out in the same loop and never wait for the next arrival. A frame that is not complete
// yet stays buffered whole and is examined again after the next push.
//
// Consumed bytes are dropped each time a call returns nothing, so the buffer never holds more than the
// unread rest of the latest arrivals, however long the session.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class stream {
 public:
  struct packet {
    std::uint32_t msg = 0;  // the command id
    std::string data;       // the body
  };

  stream() = default;

  // Appends the bytes after the last buffered byte, whatever has been read so far.
  void push(std::string_view bytes) { buf.append(bytes); }

  // The next complete frame, or nothing when none is left (see the reading contract above).
  std::optional<packet> getData();

  // Drops the consumed bytes: the unread rest becomes the whole buffer.
  void ResetPosition();

  // Bytes not consumed yet.
  std::size_t size() const { return buf.size() - position; }
  // Bytes held, consumed ones included.
  std::size_t bufferedBytes() const { return buf.size(); }
  // Bytes skipped as garbage since the buffer was made.
  std::size_t skippedBytes() const { return skipped; }

 private:
  packet parsePacket(std::size_t end);

  std::string buf;
  std::size_t position = 0;  // index of the first byte not consumed
  std::size_t skipped = 0;
};
