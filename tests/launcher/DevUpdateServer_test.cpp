// The HTTP server under the development update server: many small files from one server, over fresh
// connections and over one kept connection, without the server keeping a thread per request.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/net/HttpClient.h"
#include "support/HttpTestServer.h"

namespace {

using testsupport::HttpTestServer;

// Fetches `count` files one after another and checks every body.
void fetchAll(HttpTestServer& server, int count) {
  engine::HttpClient http;
  int good = 0;
  for (int i = 0; i < count; ++i) {
    bool finished = false;
    engine::HttpClient::Request r;
    r.url = server.url("/udp/f" + std::to_string(i % 50));
    r.onComplete = [&, i](const engine::HttpClient::Response& response) {
      finished = true;
      good += response.status == 200 && response.body == "content " + std::to_string(i % 50);
    };
    r.onFailure = [&](const engine::HttpClient::Error&) { finished = true; };
    ASSERT_NE(http.get(std::move(r)), 0u);
    while (!finished) {
      http.waitForActivity(std::chrono::milliseconds(50));
      http.poll();
    }
  }
  EXPECT_EQ(good, count);
}

TEST(DevUpdateServer, ManySmallFilesLeaveNoThreadsBehind) {
  for (bool keepAlive : {false, true}) {
    SCOPED_TRACE(keepAlive ? "kept connection" : "fresh connections");
    HttpTestServer server;
    server.setKeepAlive(keepAlive);
    for (int i = 0; i < 50; ++i)
      server.setRoute("/udp/f" + std::to_string(i),
                      HttpTestServer::Route::ok("content " + std::to_string(i)));
    ASSERT_TRUE(server.start());
    // A fresh connection costs about a millisecond here; bench/updater_bench makes 50,000.
    const int kRequests = keepAlive ? 2000 : 500;
    fetchAll(server, kRequests);
    EXPECT_EQ(server.totalRequests(), kRequests);
    // Threads of ended connections are joined as new ones come: only the last few remain.
    EXPECT_LE(server.connectionThreads(), 3u);
    if (keepAlive) {
      EXPECT_EQ(server.connectionThreads(), 1u);  // every request went over the one connection
    }
    server.stop();
    EXPECT_EQ(server.connectionThreads(), 0u);
  }
}

}  // namespace
