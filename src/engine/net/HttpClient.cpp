/*
 * Runs HTTP downloads on one curl multi handle, driven by the thread that calls poll. get sets up
 * a transfer and returns its id; poll lets curl move data, turns finished, failed and timed-out
 * transfers into events, and then runs the progress, completion and failure callbacks. Bodies
 * gather in memory or in a temporary file that finish renames to its final name on a 2xx status. A
 * transfer stays in the transfers map until its last event is dispatched or it is cancelled, and
 * release frees its handle, descriptor and temporary file.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/Logger.h"

namespace engine {

// State of one request. curl holds raw pointers to this object and its errorBuffer, so its address
// must not change until release has cleaned up the easy handle; moving the owning unique_ptr into
// the map does not move it.
struct HttpClient::Transfer {
  RequestId id = 0;
  Request request;
  CURL* easy = nullptr;
  bool inMulti = false;
  bool done = false;  // finished; waiting only for its event to be dispatched
  std::string body;
  int fd = -1;
  std::string tempPath;
  std::uint64_t received = 0;
  std::uint64_t reported = 0;
  bool reportedOnce = false;
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point lastActivity;
  const Clock* clock = nullptr;
  // A failure found by our own callbacks, which curl only sees as an aborted write.
  std::optional<Error> localError;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct HttpClient::Event {
  enum Kind { Progress, Complete, Failure } kind;
  RequestId id;
  std::uint64_t received = 0;
  std::optional<std::uint64_t> total;
  Response response;
  Error error;
};

namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string folderOf(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Loopback is never reached through a proxy, whatever the environment says; other hosts follow it.
std::string noProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  // CURLOPT_NOPROXY replaces the environment's list, so that list is appended here. The first
  // non-empty variable wins, the lowercase one being tried first.
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    if (const char* v = std::getenv(name); v && *v) {
      list += ",";
      list += v;
      break;
    }
  }
  return list;
}

HttpClient::Error makeError(HttpClient::RequestId id, HttpClient::ErrorKind kind, int code,
                            std::string message, int systemError = 0) {
  HttpClient::Error e;
  e.id = id;
  e.kind = kind;
  e.code = code;
  e.message = std::move(message);
  e.systemError = systemError;
  return e;
}

}  // namespace

size_t HttpClient::onHeaderData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  // Headers count as activity too, so a server that has answered but sent no body yet gets a fresh
  // idle period.
  t->lastActivity = (*t->clock)();
  return size * count;
}

// Body bytes arrive here, inside curl_multi_perform on the polling thread. No user callback runs here.
size_t HttpClient::onBodyData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  t->lastActivity = (*t->clock)();
  // Checked before storing, so a chunk that would cross the limit is dropped whole: with a limit
  // of 100 and 90 received, 20 more bytes end the transfer. Returning 0 makes curl abort, and
  // finish then reports localError rather than curl's own write error.
  if (t->received + n > t->request.maxBodyBytes) {
    t->localError = makeError(t->id, HttpClient::ErrorKind::TooLarge, CURLE_FILESIZE_EXCEEDED,
                              "body larger than " + std::to_string(t->request.maxBodyBytes) + " bytes");
    return 0;
  }
  if (t->fd >= 0) {
    size_t done = 0;
    while (done < n) {
      ssize_t w = ::write(t->fd, data + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        int err = errno;
        t->localError = makeError(t->id, HttpClient::ErrorKind::File, CURLE_WRITE_ERROR,
                                  "cannot write " + t->request.toFile + ": " + std::strerror(err), err);
        return 0;
      }
      done += static_cast<size_t>(w);
    }
  } else {
    t->body.append(data, n);
  }
  // Called while curl is still inside curl_multi_perform, after the bytes are stored. The view
  // points into curl's buffer and is valid for this call only, and curl's multi functions must not
  // be called from here, which rules out cancel.
  if (t->request.onBodyBytes) t->request.onBodyBytes(std::string_view(data, n));
  t->received += n;
  return n;
}

HttpClient::HttpClient(Clock clock) : clock(std::move(clock)) {
  if (!this->clock) this->clock = [] { return std::chrono::steady_clock::now(); };
  globalInit();
  multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Easy handles have to leave the multi handle before it is cleaned up. Unfinished downloads lose
  // their temporary files, and no callback runs.
  for (auto& [id, t] : transfers) release(*t, false);
  transfers.clear();
  if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
}

// Returns 0 when the request is refused or cannot be set up, and then no callback follows.
HttpClient::RequestId HttpClient::get(Request request) {
  if (!multi) return 0;
  if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
    ENGINE_LOG_WARN("http: refused address %s", request.url.c_str());
    return 0;
  }
  auto t = std::make_unique<Transfer>();
  t->id = nextId++;
  t->request = std::move(request);
  t->clock = &clock;
  t->started = t->lastActivity = clock();
  t->easy = curl_easy_init();
  if (!t->easy) return 0;

  CURL* e = t->easy;
  static const std::string noProxy = noProxyList();
  // Redirects are not followed, since curl leaves that off unless asked, so a 3xx status arrives
  // as a completed response.
  curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t->request.connectTimeout.count()));
  // Lets curl refuse early when the declared length is too large; onBodyData still counts, for
  // answers that declare none.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBodyData);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeaderData);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());

  RequestId id = t->id;
  if (!t->request.toFile.empty()) {
    // The temporary file sits in the target's folder so that rename stays within one file system.
    // For /data/a.pak, process 77 and id 3 it is /data/.a.pak.download-77-3.
    t->tempPath = folderOf(t->request.toFile) + "/." + baseOf(t->request.toFile) + ".download-" +
                  std::to_string(getpid()) + "-" + std::to_string(id);
    t->fd = ::open(t->tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (t->fd < 0) {
      // Reported like any other failure, from the next poll, so callers handle it in one place.
      int err = errno;
      t->localError = makeError(id, ErrorKind::File, CURLE_WRITE_ERROR,
                                "cannot create " + t->tempPath + ": " + std::strerror(err), err);
      release(*t, false);
      t->done = true;
      transfers.emplace(id, std::move(t));
      return id;
    }
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi), e) != CURLM_OK) {
    release(*t, false);
    return 0;
  }
  t->inMulti = true;
  transfers.emplace(id, std::move(t));
  return id;
}

// True only for a transfer still running. One that is done but not yet dispatched is dropped as
// well, so its event finds no entry in poll, yet the answer is false.
bool HttpClient::cancel(RequestId id) {
  auto it = transfers.find(id);
  if (it == transfers.end()) return false;
  bool wasRunning = !it->second->done;
  release(*it->second, false);
  transfers.erase(it);
  return wasRunning;
}

// Each resource is cleared once freed, so a second call, such as the destructor's after finish,
// does nothing. keepFile is for a temporary file already renamed.
void HttpClient::release(Transfer& t, bool keepFile) {
  if (t.easy) {
    if (t.inMulti) curl_multi_remove_handle(static_cast<CURLM*>(multi), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    t.inMulti = false;
  }
  if (t.fd >= 0) {
    ::close(t.fd);
    t.fd = -1;
  }
  if (!keepFile && !t.tempPath.empty()) ::unlink(t.tempPath.c_str());
  t.tempPath.clear();
}

// Turns an ended transfer into its last events and frees its resources, but leaves the map entry
// in place, because poll is iterating over the map when it calls this for a timeout.
void HttpClient::finish(Transfer& t, int result, std::vector<Event>& events) {
  Event ev{};
  ev.id = t.id;
  long status = 0;
  if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);

  std::optional<Error> error = t.localError;
  t.localError.reset();
  if (t.received != t.reported) {
    // The last bytes are reported before the completion, so a progress display reaches its end.
    Event progress{};
    progress.kind = Event::Progress;
    progress.id = t.id;
    progress.received = t.received;
    curl_off_t length = -1;
    if (t.easy) curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length >= 0) progress.total = static_cast<std::uint64_t>(length);
    t.reported = t.received;
    events.push_back(std::move(progress));
  }
  if (!error && result != CURLE_OK) {
    ErrorKind kind = ErrorKind::Network;
    if (result == CURLE_OPERATION_TIMEDOUT) kind = ErrorKind::Timeout;
    if (result == CURLE_FILESIZE_EXCEEDED) kind = ErrorKind::TooLarge;
    std::string message =
        t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(result));
    error = makeError(t.id, kind, result, message);
  }

  bool keepFile = false;
  // A status outside 2xx still completes, without a filePath, and release removes the temporary
  // file holding its body.
  if (!error && t.fd >= 0) {
    bool ok2xx = status >= 200 && status < 300;
    int rc = 0;
    // fsync comes before rename, so the final name does not appear before the data has been
    // flushed. Without flushFile, write-back is only started and its result ignored.
    if (ok2xx && t.request.flushFile) rc = ::fsync(t.fd);
    if (ok2xx && !t.request.flushFile) (void)::sync_file_range(t.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    int err = rc != 0 ? errno : 0;
    int closed = ::close(t.fd);
    if (closed != 0 && !err) err = errno;
    t.fd = -1;
    if (ok2xx) {
      if (!err && ::rename(t.tempPath.c_str(), t.request.toFile.c_str()) != 0) err = errno;
      if (err) {
        error = makeError(t.id, ErrorKind::File, CURLE_WRITE_ERROR,
                          "cannot store " + t.request.toFile + ": " + std::strerror(err), err);
      } else {
        keepFile = true;
        ev.response.filePath = t.request.toFile;
      }
    }
  }

  if (error) {
    ev.kind = Event::Failure;
    ev.error = *error;
  } else {
    ev.kind = Event::Complete;
    ev.response.id = t.id;
    ev.response.status = status;
    ev.response.body = std::move(t.body);
    ev.response.bytes = t.received;
  }
  release(t, keepFile);
  t.done = true;
  events.push_back(std::move(ev));
}

void HttpClient::poll() {
  if (dispatching || !multi) return;
  auto* m = static_cast<CURLM*>(multi);
  int running = 0;
  curl_multi_perform(m, &running);

  // Events are collected first because callbacks can add or erase transfers, which must not happen
  // while the loops below walk the map.
  std::vector<Event> events;
  // Failures found before the transfer started (its file could not be created).
  for (auto& [id, t] : transfers) {
    if (t->done && t->localError && !t->easy) {
      Event ev{};
      ev.kind = Event::Failure;
      ev.id = id;
      ev.error = *t->localError;
      events.push_back(std::move(ev));
      t->localError.reset();
    }
  }
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    // finish removes the handle, which invalidates msg; the result is passed by value and msg is
    // not touched afterwards.
    if (t) finish(*t, msg->data.result, events);
  }

  // Read after curl_multi_perform, so data that waited during a long gap between polls refreshes
  // lastActivity before the timeouts are judged.
  auto now = clock();
  for (auto& [id, t] : transfers) {
    if (t->done) continue;
    const Request& r = t->request;
    if (t->received != t->reported || !t->reportedOnce) {
      curl_off_t length = -1;
      curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      if (t->received > 0) {
        Event ev{};
        ev.kind = Event::Progress;
        ev.id = id;
        ev.received = t->received;
        if (length >= 0) ev.total = static_cast<std::uint64_t>(length);
        events.push_back(std::move(ev));
        t->reported = t->received;
        t->reportedOnce = true;
      }
    }
    // A timeout of 0 is switched off. With an idleTimeout of 5000 ms and last activity at 12000,
    // the transfer ends at the first poll from 17000 on.
    bool idle = r.idleTimeout.count() > 0 && now - t->lastActivity >= r.idleTimeout;
    bool total = r.totalTimeout.count() > 0 && now - t->started >= r.totalTimeout;
    if (idle || total) {
      t->localError =
          makeError(id, ErrorKind::Timeout, CURLE_OPERATION_TIMEDOUT,
                    idle ? "no data for " + std::to_string(r.idleTimeout.count()) + " ms"
                         : "not finished within " + std::to_string(r.totalTimeout.count()) + " ms");
      finish(*t, CURLE_OPERATION_TIMEDOUT, events);
    }
  }

  // Callbacks may start, cancel or look at requests; an event of a request cancelled meanwhile is
  // dropped, and a finished request is forgotten once its last event has run.
  dispatching = true;
  for (auto& ev : events) {
    auto it = transfers.find(ev.id);
    if (it == transfers.end()) continue;
    Request& r = it->second->request;
    if (ev.kind == Event::Progress) {
      if (r.onProgress) r.onProgress(ev.id, ev.received, ev.total);
      continue;
    }
    // The request is moved out and its entry erased first, so the callbacks stay alive while they
    // run and already find the id gone.
    auto callbacks = std::move(r);
    transfers.erase(it);
    if (ev.kind == Event::Complete && callbacks.onComplete) callbacks.onComplete(ev.response);
    if (ev.kind == Event::Failure && callbacks.onFailure) callbacks.onFailure(ev.error);
  }
  dispatching = false;
}

void HttpClient::waitForActivity(std::chrono::milliseconds maxWait) {
  if (!multi) return;
  int fds = 0;
  // Only waits; moving data is left to the next poll. With no transfers curl_multi_poll still
  // sleeps, so a loop around it does not spin.
  curl_multi_poll(static_cast<CURLM*>(multi), nullptr, 0, static_cast<int>(maxWait.count()), &fds);
}

std::size_t HttpClient::activeCount() const {
  std::size_t n = 0;
  for (const auto& [id, t] : transfers) n += t->done ? 0 : 1;
  return n;
}

}  // namespace engine
