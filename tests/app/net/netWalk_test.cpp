// The dispatch walk over real frames: the current scene first, then the registered layers in
// registration order, with layers that stop the walk, vanish, unregister, register others or fail
// while the walk is on.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "NetFixture.h"
#include "app/common/cmd.h"
#include "engine/core/ReleasePool.h"

namespace nettest {
namespace {

constexpr std::uint32_t kReply = 4242;  // an id no layer treats specially

// A layer is written "label" or "label:behaviour": stop (returns true), gone (destroyed before the
// message), leave (unregisters itself), drop=X (unregisters X), open=X (makes and registers X, which
// does nothing more), openStop=X (X stops the walk), throw (its handler fails).
struct walkCase {
  const char* name;
  std::vector<const char*> layers;
  const char* visits;        // the walk, "scene" first
  const char* after;         // the live layers left in the list after the walk, in order
  std::size_t entriesAfter;  // entries left in the list, destroyed ones the walk did not reach included
};

void PrintTo(const walkCase& c, std::ostream* os) {
  *os << c.name;
}

class WalkTest : public NetFixture, public ::testing::WithParamInterface<walkCase> {
 protected:
  using behaviour = std::function<bool(probeLayer&, int, const std::string&)>;

  void build(const std::vector<const char*>& specs) {
    std::vector<std::string> doomed;
    for (const std::string spec : specs) {
      const std::size_t colon = spec.find(':');
      const std::string label = spec.substr(0, colon);
      const std::string how = colon == std::string::npos ? "" : spec.substr(colon + 1);
      const std::string other = how.find('=') == std::string::npos ? "" : how.substr(how.find('=') + 1);
      probeLayer* l = layers.count(label) ? layers[label].get() : layer(label, false);
      conn().addLayerEventListener(l);
      if (how == "stop") l->behave = [](probeLayer&, int, const std::string&) { return true; };
      if (how == "gone") doomed.push_back(label);
      if (how == "leave")
        l->behave = [](probeLayer& self, int, const std::string&) {
          net::getInstance().removeLayerEventListener(&self);
          return false;
        };
      if (how.starts_with("drop="))
        l->behave = [this, other](probeLayer&, int, const std::string&) {
          conn().removeLayerEventListener(layers.at(other).get());
          return false;
        };
      if (how.starts_with("open")) {
        const bool stops = how.starts_with("openStop=");
        l->behave = [this, other, stops](probeLayer&, int, const std::string&) {
          probeLayer* made = layer(other);  // registers itself as it is made, as screens do
          if (stops) made->behave = [](probeLayer&, int, const std::string&) { return true; };
          return false;
        };
      }
      if (how == "throw")
        l->behave = [](probeLayer&, int, const std::string&) -> bool {
          throw std::runtime_error("handler failed");
        };
    }
    for (const auto& label : doomed) layers.erase(label);
    engine::ReleasePool::drain();
  }
};

TEST_P(WalkTest, FollowsTheWalkRules) {
  useFlags(false);
  connectToServer();
  const walkCase& c = GetParam();
  build(c.layers);

  server.send(kReply, "{n=1}");
  deliver();
  EXPECT_EQ(visited(), c.visits);
  EXPECT_EQ(scene->messages, (std::vector<Msg>{{kReply, "{n=1}"}}));
  EXPECT_EQ(conn().layerCount(), c.entriesAfter);

  // What the walk left: every remaining layer sees the next message once, in order.
  for (auto& [label, l] : layers) l->behave = nullptr;
  visits.clear();
  server.send(kReply, "{n=2}");
  deliver();
  EXPECT_EQ(visited(), std::string("scene") + (*c.after ? " " : "") + c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkTest,
    ::testing::Values(
        walkCase{"InRegistrationOrder", {"A", "B", "C"}, "scene A B C", "A B C", 3},
        walkCase{"TheSameLayerTwice", {"A", "B", "A"}, "scene A B A", "A B A", 3},
        walkCase{"TrueEndsTheWalk", {"A", "B:stop", "C"}, "scene A B", "A B C", 3},
        walkCase{"DestroyedLayersArePassedAndPruned", {"A", "X:gone", "B", "Y:gone"}, "scene A B", "A B", 2},
        walkCase{
            "AStopStillPrunesTheDestroyedPassedSoFar", {"X:gone", "A:stop", "Y:gone"}, "scene A", "A", 2},
        walkCase{
            "ALayerOpenedDuringTheWalkGetsTheSameMessageLast", {"A:open=N", "B"}, "scene A B N", "A B N", 3},
        walkCase{
            "AnOpenedLayerThatStopsEndsTheWalkAtItsTurn", {"A:openStop=N", "B"}, "scene A B N", "A B N", 3},
        walkCase{"TwoOpenedLayersComeInTheOrderTheyWereMade",
                 {"A:open=N", "B:open=M"},
                 "scene A B N M",
                 "A B N M",
                 4},
        walkCase{"ALayerThatLeavesSkipsNobody", {"A", "B:leave", "C"}, "scene A B C", "A C", 2},
        walkCase{"ALayerRemovedAheadIsNotVisited", {"A:drop=C", "B", "C", "D"}, "scene A B D", "A B D", 3},
        walkCase{"ALayerRemovedBehindChangesNothingAhead", {"A", "B:drop=A", "C"}, "scene A B C", "B C", 2},
        walkCase{
            "OnlyTheFirstEntryOfATwiceRegisteredLayerGoes", {"A", "B:drop=A", "A"}, "scene A B A", "B A", 2},
        walkCase{"AFailingHandlerEndsOnlyItself", {"A:throw", "B"}, "scene A B", "A B", 2}),
    [](const ::testing::TestParamInfo<walkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nettest
