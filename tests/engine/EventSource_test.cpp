/*
 * Checks how events reach their listeners and what happens when a listener misbehaves. Listeners
 * are called in the order they were added, may change the list or destroy the source while a
 * dispatch is going on, and may throw without stopping the others. The last test looks at the
 * error barrier by itself, through the log lines it writes.
 */
#include "engine/core/EventSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"

namespace {

using engine::Event;
using engine::EventSource;
using engine::ListenerId;

TEST(EventSourceTest, ListenersHearTheirEventInOrderWithData) {
  EventSource src;
  std::vector<std::string> got;
  src.addEventListener("a", [&](const Event& e) { got.push_back("1:" + std::any_cast<std::string>(e.data)); });
  src.addEventListener("b", [&](const Event&) { got.push_back("b"); });
  src.addEventListener("a", [&](const Event& e) { got.push_back("2:" + e.name); });
  // The data must be a std::string, since the listener's any_cast to that type would throw for a
  // plain literal.
  src.dispatchEvent(Event{"a", std::string("x")});
  EXPECT_EQ(got, (std::vector<std::string>{"1:x", "2:a"}));
}

TEST(EventSourceTest, ChangesDuringADispatch) {
  struct Case {
    const char* what;
    int action;  // 0 remove self, 1 remove the next, 2 remove all, 3 add a new one
    std::vector<std::string> firstDispatch, secondDispatch;
  };
  // A removal counts at once, so B is skipped if A removes it first, while an added listener waits
  // for the next dispatch. In the last case the second dispatch adds another N, which is not heard
  // yet either.
  const Case cases[] = {
      {"remove itself", 0, {"A", "B"}, {"B"}},
      {"remove the next", 1, {"A"}, {"A"}},
      {"remove all", 2, {"A"}, {}},
      {"add one", 3, {"A", "B"}, {"A", "B", "N"}},
  };
  for (const auto& c : cases) {
    EventSource src;
    std::vector<std::string> got;
    // Declared ahead of the listeners, which hold them by reference and read them only during a
    // dispatch, when both are set.
    ListenerId a, b;
    a = src.addEventListener("e", [&](const Event&) {
      got.push_back("A");
      if (c.action == 0) src.removeEventListener(a);
      if (c.action == 1) src.removeEventListener(b);
      if (c.action == 2) src.removeAllEventListeners();
      if (c.action == 3 && got.size() == 1) src.addEventListener("e", [&](const Event&) { got.push_back("N"); });
    });
    b = src.addEventListener("e", [&](const Event&) { got.push_back("B"); });
    src.dispatchEvent("e");
    EXPECT_EQ(got, c.firstDispatch) << c.what;
    got.clear();
    src.dispatchEvent("e");
    EXPECT_EQ(got, c.secondDispatch) << c.what;
  }
}

TEST(EventSourceTest, ListenerMayDestroyTheSourceAndFailuresAreTrapped) {
  int trapped = 0;
  engine::ErrorTrap::setHandler([&](const std::string&, const std::string&) { ++trapped; });
  auto src = std::make_unique<EventSource>();
  int after = 0;
  src->addEventListener("e", [](const Event&) { throw std::runtime_error("bad listener"); });
  src->addEventListener("e", [&](const Event&) { src.reset(); });
  src->addEventListener("e", [&](const Event&) { ++after; });
  // The first listener's exception is trapped and the second still runs; it destroys the source,
  // so the third is not called.
  src->dispatchEvent("e");
  EXPECT_EQ(trapped, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(src, nullptr);
  // The handler refers to the local counter, so it has to go before the test returns.
  engine::ErrorTrap::setHandler({});
}

TEST(ErrorTrapTest, DefaultHandlerLogsAndNestedBarriersNameTheirChain) {
  std::vector<std::string> lines;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
  bool inner = true;
  bool outer = engine::guarded("outer", [&] {
    // An int is no std::exception, so the log can only call it unknown. The inner barrier stops it
    // and returns false; the outer one sees a normal return and gives true.
    inner = engine::guarded("inner", [] { throw 42; });
  });
  engine::Logger::setSink({});
  EXPECT_TRUE(outer);
  EXPECT_FALSE(inner);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("unknown exception"), std::string::npos);
  EXPECT_NE(lines[0].find("in inner\nin outer\n"), std::string::npos) << lines[0];
}

}  // namespace
