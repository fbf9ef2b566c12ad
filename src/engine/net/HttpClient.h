// HTTP GET for the main loop. Requests run side by side without blocking: the loop calls poll() once
// a frame, and every callback runs inside poll(), on the polling thread, never inside get().
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpClient {
 public:
  using RequestId = std::uint64_t;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  enum class ErrorKind {
    Network,   // could not connect, connection reset, truncated body, protocol error
    Timeout,   // the idle or total time-out passed
    TooLarge,  // the body is larger than the request allows
    File,      // the body could not be written to its file
  };

  struct Response {
    RequestId id = 0;
    long status = 0;          // the HTTP status code; every status counts as completed
    std::string body;         // in memory requests
    std::string filePath;     // file requests with a 2xx status: where the body now is
    std::uint64_t bytes = 0;  // body bytes received
  };

  struct Error {
    RequestId id = 0;
    ErrorKind kind = ErrorKind::Network;
    int code = 0;  // the transfer library's error number (28 time-out, 63 too large, ...)
    std::string message;
    // File errors: the system's error number (ENOSPC for a full disk, ...); 0 otherwise.
    int systemError = 0;
  };

  struct Request {
    std::string url;  // http:// or https:// only
    std::chrono::milliseconds connectTimeout{10000};
    // Fails the request when no byte arrives for this long (0: never). Measured on the client's clock.
    std::chrono::milliseconds idleTimeout{30000};
    // Fails the request when it takes longer than this in all (0: never). Measured on the client's clock.
    std::chrono::milliseconds totalTimeout{0};
    // When set, the body goes to this file: it is streamed into a temporary file beside it and moved
    // into place only once complete with a 2xx status, so the old file stays on any failure.
    std::string toFile;
    std::uint64_t maxBodyBytes = 256ull << 20;
    // File requests: flush the file to disk before it is moved into place. A caller that flushes
    // many files in one pass later (and checks them before trusting them) turns this off; the
    // writing to disk is then started without waiting for it, so that the pass finds little left.
    bool flushFile = true;

    // Every piece of the body as it arrives, in order, before it is stored. It runs inside poll() on
    // the polling thread and must not call the client. A request that is repeated starts over.
    std::function<void(std::string_view piece)> onBodyBytes;

    // Bytes of the body so far and the announced total (nothing when the server did not say).
    std::function<void(RequestId, std::uint64_t received, std::optional<std::uint64_t> total)> onProgress;
    std::function<void(const Response&)> onComplete;
    std::function<void(const Error&)> onFailure;
  };

  // The clock measures the idle and total time-outs; tests pass a manual one.
  explicit HttpClient(Clock clock = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a request. 0 when no request can be made of it (empty or non-HTTP address); a request
  // that starts and then fails reports through onFailure from a later poll().
  RequestId get(Request request);
  // Stops a request; its callbacks are not called afterwards. False when it is unknown or finished.
  bool cancel(RequestId id);
  // Moves every transfer along without blocking and runs the callbacks that are due.
  void poll();
  // Blocks for at most `maxWait` until a transfer has something to do. For tools and tests that
  // have no frame loop; the main loop does not call it.
  void waitForActivity(std::chrono::milliseconds maxWait);

  std::size_t activeCount() const;

 private:
  struct Transfer;
  struct Event;

  static size_t onBodyData(char* data, size_t size, size_t count, void* user);
  static size_t onHeaderData(char* data, size_t size, size_t count, void* user);
  void finish(Transfer& t, int result, std::vector<Event>& events);
  void release(Transfer& t, bool keepFile);

  Clock clock;
  void* multi = nullptr;
  RequestId nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers;
  bool dispatching = false;
};

}  // namespace engine
