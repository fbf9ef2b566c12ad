// A non-blocking TCP client socket over POSIX sockets. Every call returns at once: the game's single
// thread polls it from timers, so nothing here may ever wait for the network.
//
// One TcpSocket is one connection attempt and, when it succeeds, one connection. After close() it
// stays closed; a new attempt takes a new TcpSocket. The descriptor is released by close() (or the
// destructor) and never touched again, so a descriptor number that the system hands to a later socket
// cannot be read or written through this object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/socket.h>

namespace engine {

class TcpSocket {
 public:
  // The outcome of one call. The client layer above tells exactly these cases apart.
  enum class Status {
    Ok,                // connect: the connection is established now; send: every byte was written;
                       // receive: bytes were read
    InProgress,        // connect: the attempt is still under way
    AlreadyConnected,  // connect asked again on an established connection
    WouldBlock,        // receive: nothing more to read now; send: the system buffer is full (part written)
    Closed,            // the peer ended the stream, the link broke, or close() was called here
    NotConnected,      // no established connection to read from or write to
    Failed,            // connect: every address refused or could not be reached, or the host is unknown
  };

  struct Readiness {
    bool readable = false;  // bytes, or the end of the stream, can be read without waiting
    bool writable = false;  // a connect has finished (either way), or bytes can be written
    bool error = false;     // the socket reports an error or a hang-up
  };

  // Bytes read by one receive call at most; the caller reads again for more.
  static constexpr std::size_t kReadChunk = 64 * 1024;

  TcpSocket() = default;
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // The first call resolves the host (a numeric IPv4 or IPv6 address is used as it stands, without a
  // name lookup), opens a non-blocking socket and starts connecting; later calls only tell how that
  // attempt stands. When an address fails, the next address of the same host is tried.
  Status connect(const std::string& host, std::uint16_t port);

  // Writes as many of the bytes as the system takes now; `written` tells how many. Never raises
  // SIGPIPE: a broken link is reported as Closed.
  Status send(std::string_view bytes, std::size_t& written);

  // Appends up to maxBytes that are available to `out`. When bytes were read and the stream then
  // ended, Ok is returned with the bytes and the end is reported by the next call, so the last bytes a
  // peer sends before closing are never lost.
  Status receive(std::string& out, std::size_t maxBytes = kReadChunk);

  // Readiness by poll(2) for reading, writing or both; waits at most timeoutMs (0, the default, does not
  // wait at all). A socket without a descriptor reads as not ready.
  enum class Interest { Read, Write, Both };
  Readiness poll(int timeoutMs = 0, Interest interest = Interest::Both) const;

  // Ends both directions of an established connection; the descriptor stays open until close().
  void shutdown();
  // Releases the descriptor. Safe to call more than once; afterwards every call reports Closed.
  void close();

  bool isOpen() const { return fd >= 0; }
  bool isConnected() const { return state == State::Connected; }
  // The system's text for the last failure ("Connection refused", ...), empty when there was none.
  const std::string& error() const { return lastError; }

  // Short fixed names for log lines.
  static const char* statusText(Status status);

 private:
  enum class State { Idle, Connecting, Connected, Failed, Closed };

  bool resolve(const std::string& host, std::uint16_t port);
  Status startNextAddress();
  Status checkConnecting();
  void releaseDescriptor();
  void setError(int err);

  int fd = -1;
  State state = State::Idle;
  bool ended = false;     // the peer's end of stream (or a broken link) was seen by receive
  int endError = 0;       // the errno that ended the stream, 0 for an orderly end
  std::vector<sockaddr_storage> addresses;
  std::vector<socklen_t> addressLengths;
  std::size_t nextAddress = 0;
  std::string lastError;
};

}  // namespace engine
