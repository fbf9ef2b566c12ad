/*
 * Runs HttpClient against a local HttpTestServer and checks what reaches the caller. A test sets a
 * route, builds a request whose callbacks write into an Outcome, starts it with get() and then
 * polls until the Outcome is finished. The sockets run in real time, but the client reads its time
 * from a field of the fixture, so time-outs fire only when a test moves that field. Tests that
 * write to disk also list the temporary folder, to show that no stray file stays behind.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "support/HttpTestServer.h"

namespace {

using engine::HttpClient;
using Route = testsupport::HttpTestServer::Route;
using namespace std::chrono_literals;

// Collects what the callbacks of one request report. The callbacks hold a reference to it, so it
// must outlive the request.
struct Outcome {
  std::optional<HttpClient::Response> response;
  std::optional<HttpClient::Error> error;
  // Pairs of bytes received so far and the expected total, which is empty when no total is given.
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> progress;
  // Counts completions and failures together but not progress, so a request that ends properly
  // leaves exactly 1 here.
  int callbacks = 0;
  bool finished() const { return response || error; }
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.start());
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // picked.
    char tmpl[] = "/tmp/http_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder = tmpl;
  }
  void TearDown() override {
    server.stop();
    engine::Files::shared().removeDirectory(folder);
  }

  HttpClient::Request request(const std::string& path, Outcome& out) {
    HttpClient::Request r;
    r.url = server.url(path);
    // Measured on the client's clock, so it can't expire in a test that leaves `now` alone,
    // however slow the machine is.
    r.idleTimeout = 1000ms;
    r.onProgress = [&out](HttpClient::RequestId, std::uint64_t got, std::optional<std::uint64_t> total) {
      out.progress.emplace_back(got, total);
    };
    r.onComplete = [&out](const HttpClient::Response& resp) {
      out.response = resp;
      ++out.callbacks;
    };
    r.onFailure = [&out](const HttpClient::Error& err) {
      out.error = err;
      ++out.callbacks;
    };
    return r;
  }

  // Polls until the condition holds, waiting on the sockets in between (a bounded real wait for
  // readiness; the client's own clock only moves when a test moves it).
  template <typename Pred>
  bool pollUntil(Pred done) {
    // The real clock on purpose: `now` stands still while polling, so a deadline based on it would
    // never pass and a lost callback would hang the test.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      client.waitForActivity(20ms);
      client.poll();
    }
    return true;
  }

  // Lists the whole folder rather than looking for one name, so a temporary file under any name
  // shows up in the comparison.
  std::vector<std::string> leftovers() const { return engine::Files::shared().listDirectory(folder); }

  testsupport::HttpTestServer server;
  // Declared before the client, whose clock function reads it. That function goes through `this`,
  // so adding to `now` takes effect at the client's next look at the clock.
  std::chrono::steady_clock::time_point now{};
  HttpClient client{[this] { return now; }};
  std::string folder;
};

TEST_F(HttpClientTest, SeveralRequestsCompleteToMemoryWithProgress) {
  std::string big(300000, 'x');
  // Overwrites every seventh byte with the low byte of its index, for example 3 at index 259 (259
  // - 256). Index 0 becomes a zero byte, so a body handled as a C string would come out cut short.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
  server.setRoute("/flist", Route::ok("{version='1.0.1'}"));
  server.setRoute("/big", Route::ok(big));
  server.setRoute("/missing", Route::withStatus(404, "gone"));

  Outcome a, b, c;
  ASSERT_NE(client.get(request("/flist", a)), 0u);
  ASSERT_NE(client.get(request("/big", b)), 0u);
  ASSERT_NE(client.get(request("/missing", c)), 0u);
  // The requests are counted as active as soon as get() returns, before the first poll().
  EXPECT_EQ(client.activeCount(), 3u);
  EXPECT_EQ(a.callbacks + b.callbacks + c.callbacks, 0) << "callbacks run from poll() only";
  ASSERT_TRUE(pollUntil([&] { return a.finished() && b.finished() && c.finished(); }));

  ASSERT_TRUE(a.response);
  EXPECT_EQ(a.response->status, 200);
  EXPECT_EQ(a.response->body, "{version='1.0.1'}");
  ASSERT_TRUE(b.response);
  EXPECT_EQ(b.response->body, big);
  ASSERT_FALSE(b.progress.empty());
  EXPECT_EQ(b.progress.back().first, big.size());
  EXPECT_EQ(b.progress.back().second, big.size());
  // Strictly greater: a report that repeats the previous byte count fails too.
  for (size_t i = 1; i < b.progress.size(); ++i) EXPECT_GT(b.progress[i].first, b.progress[i - 1].first);
  // Any status is a completion; the caller judges it.
  ASSERT_TRUE(c.response);
  EXPECT_EQ(c.response->status, 404);
  EXPECT_EQ(c.response->body, "gone");
  EXPECT_EQ(a.callbacks + b.callbacks + c.callbacks, 3);
  EXPECT_EQ(client.activeCount(), 0u);
  EXPECT_EQ(server.requestCount("/big"), 1);
  EXPECT_EQ(server.totalRequests(), 3);
}

TEST_F(HttpClientTest, BodyToFileReplacesOnlyOnSuccess) {
  const std::string target = folder + "/res.udp";
  ASSERT_TRUE(engine::Files::shared().writeFile(target, "old"));
  server.setRoute("/file", Route::trickle("new content", 4, 1ms));
  server.setRoute("/nofile", Route::withStatus(404, "error page"));

  Outcome bad;
  auto req = request("/nofile", bad);
  // The target already holds "old", so a 404 page written over it would show. The 404 still
  // arrives as a response, not as an error, but with an empty filePath.
  req.toFile = target;
  client.get(req);
  ASSERT_TRUE(pollUntil([&] { return bad.finished(); }));
  ASSERT_TRUE(bad.response);
  EXPECT_EQ(bad.response->status, 404);
  EXPECT_TRUE(bad.response->filePath.empty());
  EXPECT_EQ(engine::Files::shared().readFile(target), "old");

  Outcome good;
  req = request("/file", good);
  req.toFile = target;
  client.get(req);
  ASSERT_TRUE(pollUntil([&] { return good.finished(); }));
  // The message may read `error` because finished() needs one of the two to be set, and the text
  // is only built when `response` is missing.
  ASSERT_TRUE(good.response) << good.error->message;
  EXPECT_EQ(good.response->status, 200);
  EXPECT_EQ(good.response->filePath, target);
  EXPECT_EQ(good.response->bytes, 11u);
  EXPECT_TRUE(good.response->body.empty());
  EXPECT_EQ(engine::Files::shared().readFile(target), "new content");
  // With the target as the only entry, nothing used during the download is left next to it.
  EXPECT_EQ(leftovers(), std::vector<std::string>{"res.udp"});
}

struct FailureCase {
  const char* name;
  Route route;
  bool toFile;
  // Becomes maxBodyBytes. The value 1 << 20 (1048576) is far above the bodies used here, so those
  // cases can't fail on size; 1000 is below the 5000 bytes of `big`.
  std::uint64_t cap;
  HttpClient::ErrorKind kind;
};

TEST_F(HttpClientTest, FailuresAreReportedAndLeaveNoPartialFile) {
  const std::string big(5000, 'b');
  const FailureCase cases[] = {
      {"reset", Route::reset(), false, 1 << 20, HttpClient::ErrorKind::Network},
      {"short body", Route::wrongLength("only ten b", 100), false, 1 << 20, HttpClient::ErrorKind::Network},
      {"short body to file", Route::wrongLength("only ten b", 100), true, 1 << 20,
       HttpClient::ErrorKind::Network},
      {"announced too large", Route::ok(big), false, 1000, HttpClient::ErrorKind::TooLarge},
      {"unannounced too large", Route::noLength(big), false, 1000, HttpClient::ErrorKind::TooLarge},
      {"too large to file", Route::noLength(big), true, 1000, HttpClient::ErrorKind::TooLarge},
  };
  const std::string target = folder + "/keep.bin";
  // The old content must survive each case, so one file written before the loop serves them all.
  ASSERT_TRUE(engine::Files::shared().writeFile(target, "old"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.setRoute("/x", c.route);
    Outcome out;
    auto req = request("/x", out);
    req.maxBodyBytes = c.cap;
    if (c.toFile) req.toFile = target;
    ASSERT_NE(client.get(req), 0u);
    ASSERT_TRUE(pollUntil([&] { return out.finished(); }));
    ASSERT_TRUE(out.error);
    EXPECT_FALSE(out.response);
    EXPECT_EQ(out.error->kind, c.kind);
    // The code's value is left open here; it only has to differ from 0.
    EXPECT_NE(out.error->code, 0);
    EXPECT_FALSE(out.error->message.empty());
    EXPECT_EQ(engine::Files::shared().readFile(target), "old");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"keep.bin"});
  }
}

TEST_F(HttpClientTest, FlakyRouteFailsItsFirstRequestsThenServes) {
  Route flaky = Route::ok("served");
  // The first two requests are reset and the third gets the body, which gives the expected false,
  // false, true.
  flaky.resetFirst = 2;
  server.setRoute("/flaky", flaky);
  std::vector<bool> succeeded;
  for (int attempt = 0; attempt < 3; ++attempt) {
    Outcome out;
    // The query differs on each attempt, yet the server matches and counts all three under /flaky.
    client.get(request("/flaky?attempt=" + std::to_string(attempt), out));
    ASSERT_TRUE(pollUntil([&] { return out.finished(); }));
    succeeded.push_back(out.response && out.response->body == "served");
  }
  EXPECT_EQ(succeeded, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(server.requestCount("/flaky"), 3);
}

TEST_F(HttpClientTest, RefusedConnectionAndBadDestinationsFail) {
  testsupport::HttpTestServer closed;
  ASSERT_TRUE(closed.start());
  const std::string deadUrl = closed.url("/flist");
  // Starting and then stopping a server yields a well-formed address on which nothing listens any
  // more, without hard-coding a port.
  closed.stop();

  Outcome refused;
  auto req = request("/", refused);
  req.url = deadUrl;
  client.get(req);
  ASSERT_TRUE(pollUntil([&] { return refused.finished(); }));
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->kind, HttpClient::ErrorKind::Network);
  EXPECT_EQ(refused.error->code, 7);  // could not connect

  // A file that cannot be created fails through the callback, like every other failure.
  server.setRoute("/f", Route::ok("data"));
  Outcome noFolder;
  req = request("/f", noFolder);
  req.toFile = folder + "/no/such/folder/f";
  // The request gets a normal id although its file can't be created; the failure waits for the
  // next poll(), so no callback runs inside get().
  EXPECT_NE(client.get(req), 0u);
  EXPECT_EQ(noFolder.callbacks, 0);
  client.poll();
  ASSERT_TRUE(noFolder.error);
  EXPECT_EQ(noFolder.error->kind, HttpClient::ErrorKind::File);

  // These are turned down by get() itself, which returns 0 instead of an id: an empty address, two
  // schemes other than HTTP, and an address with no scheme.
  for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "127.0.0.1/flist"}) {
    Outcome none;
    req = request("/", none);
    req.url = url;
    EXPECT_EQ(client.get(req), 0u) << url;
  }
}

TEST_F(HttpClientTest, StalledTransferHitsIdleTimeoutOnTheClientClock) {
  server.setRoute("/stall", Route::stallAfterHeaders(1000, "first"));
  Outcome out;
  auto req = request("/stall", out);
  req.idleTimeout = 500ms;
  client.get(req);
  // Waits for the five bytes of "first" before touching the clock, so the idle time is counted on
  // a transfer that has begun and then gone quiet.
  ASSERT_TRUE(pollUntil([&] { return !out.progress.empty(); }));
  EXPECT_EQ(out.progress.back().first, 5u);
  EXPECT_EQ(out.progress.back().second, 1000u);

  // Tests the exact edge of the 500 ms limit: at 499 ms the request is still running, and one more
  // millisecond ends it.
  now += 499ms;
  client.poll();
  EXPECT_FALSE(out.finished());
  now += 1ms;
  client.poll();
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->kind, HttpClient::ErrorKind::Timeout);
  EXPECT_EQ(out.error->code, 28);
  EXPECT_EQ(client.activeCount(), 0u);
}

TEST_F(HttpClientTest, SlowTrickleThatKeepsComingCompletesButTotalTimeoutStopsIt) {
  // The client clock stands still, so however slowly the bytes come, no time-out fires.
  server.setRoute("/slow", Route::trickle("0123456789", 1, 5ms));
  Outcome slow;
  client.get(request("/slow", slow));
  ASSERT_TRUE(pollUntil([&] { return slow.finished(); }));
  ASSERT_TRUE(slow.response);
  EXPECT_EQ(slow.response->body, "0123456789");

  server.setRoute("/stall", Route::stallAfterHeaders(10, "1"));
  Outcome capped;
  auto req = request("/stall", capped);
  // Zero switches the idle limit off. Left at the 1000 ms that request() sets, it would also have
  // run out after the 10 s step, and the test couldn't tell which limit fired.
  req.idleTimeout = 0ms;
  req.totalTimeout = 2000ms;
  client.get(req);
  ASSERT_TRUE(pollUntil([&] { return !capped.progress.empty(); }));
  now += 10s;  // idle time-out off: only the total one can fire
  client.poll();
  ASSERT_TRUE(capped.error);
  EXPECT_EQ(capped.error->kind, HttpClient::ErrorKind::Timeout);
}

TEST_F(HttpClientTest, CancelStopsCallbacksAndRemovesThePartialFile) {
  server.setRoute("/stall", Route::stallAfterHeaders(100, "partial"));
  const std::string target = folder + "/big.bin";
  Outcome out;
  auto req = request("/stall", out);
  req.toFile = target;
  // Cancelling from inside its own progress callback is allowed.
  HttpClient::RequestId id = 0;
  // Replaces the callback from request(). It cancels by the id it is handed, and cancel() returns
  // true here because the request is still active; the second cancel, after polling, returns
  // false.
  req.onProgress = [&](HttpClient::RequestId rid, std::uint64_t got, std::optional<std::uint64_t>) {
    out.progress.emplace_back(got, std::nullopt);
    EXPECT_TRUE(client.cancel(rid));
  };
  id = client.get(req);
  ASSERT_TRUE(pollUntil([&] { return !out.progress.empty(); }));
  EXPECT_FALSE(client.cancel(id)) << "already cancelled";
  // Far beyond the 1000 ms idle limit, so a request that was still alive would now report a
  // time-out and raise `callbacks` above 0.
  now += 1h;
  client.poll();
  EXPECT_EQ(out.callbacks, 0);
  EXPECT_EQ(out.progress.size(), 1u);
  EXPECT_EQ(client.activeCount(), 0u);
  // The target did not exist beforehand, so after the cancel the folder must be completely empty.
  EXPECT_TRUE(leftovers().empty());
}

}  // namespace
