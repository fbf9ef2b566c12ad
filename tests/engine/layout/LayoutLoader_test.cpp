/*
 * Builds layout documents as JSON, encodes them to bytes with LayoutFile and checks the node trees
 * that LayoutLoader makes from them. screen() is the shared sample: one test compares its nodes
 * with the loaded tree, and the refusal test breaks it in one place per case. withHeader() and
 * nested() make inputs that the sample can't give. A refused file must yield an empty node and one
 * log line, never a partly built tree.
 */
#include "engine/layout/LayoutLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../scene/RunningSceneFixture.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;
using json = nlohmann::json;

class LayoutLoaderTest : public enginetest::RunningSceneFixture {
 protected:
  void SetUp() override {
    RunningSceneFixture::SetUp();
    // Stands in for image loading: whatever the name, the sprite gets a 40 by 20 texture. The
    // sample's image therefore needn't exist, and its expected content size is known.
    Sprite::setResolver([](Sprite& s, const std::string&) {
      s.setTexture(std::make_shared<Texture>(40, 20));
      return true;
    });
  }
  static Ref<Node> load(const json& document) {
    // The name passed here is only a label for messages; expectRefused() looks for it in the log.
    return LayoutLoader::createNodeFromBytes(LayoutFile::encode(document), "test.csb");
  }
  // A node that was refused: an empty plain node with its (empty) timeline, and one line saying why.
  void expectRefused(const Ref<Node>& node, const std::string& why) {
    // The checks below use the node, so a null one has to stop this helper. The assertion returns
    // from the helper only, and a caller in a loop goes on to its next case.
    ASSERT_TRUE(node) << why;
    EXPECT_EQ(node->getChildrenCount(), 0u) << why;
    EXPECT_EQ(node->getTag(), Node::kInvalidTag) << why;
    EXPECT_NE(Timeline::of(node.get()), nullptr) << why;
    // Counts all collected lines, so the caller has to clear logLines before each load.
    ASSERT_EQ(logLines.size(), 1u) << why;
    EXPECT_NE(logLines[0].find("refused test.csb"), std::string::npos) << logLines[0];
  }
};

// Tag 4184 appears twice on purpose, on the icon in the panel and on a node under the mask, so
// that a search has to choose. The panel is listed before the mask but has the higher z, which
// separates file order from drawing order. Gadget is a kind the loader has no class for.
json screen() {
  return json::parse(R"({
    "node": {"kind": "Layer", "name": "root", "tag": 10, "children": [
      {"kind": "Node", "name": "panel", "tag": 20, "position": [100, 50], "anchor": [0.5, 0.5], "size": [300, 200],
       "scale": [2, 0.5], "rotation": 30, "z": 2, "children": [
         {"kind": "Sprite", "name": "icon", "tag": 4184, "image": "item/3.png", "position": [10, 20],
          "opacity": 128, "color": [255, 0, 0], "flipX": true, "grey": true, "blend": "additive"},
         {"kind": "Node", "name": "hidden", "tag": 4435, "visible": false}
      ]},
      {"kind": "LayerColor", "name": "mask", "tag": 30, "z": -1, "color": [0, 0, 0], "opacity": 100,
       "size": [1280, 720], "children": [{"kind": "Node", "tag": 4184, "name": "underMask"}]},
      {"kind": "Gadget", "name": "future", "tag": 40, "children": [{"kind": "Node", "tag": 41}]}
    ]}
  })");
}

TEST_F(LayoutLoaderTest, RoundTripKeepsKindsTagsNamesAndPlacement) {
  Ref<Node> root = load(screen());
  // The root must be a real Layer; a plain Node with the same tag and name would fail the cast.
  ASSERT_NE(dynamic_cast<Layer*>(root.get()), nullptr);
  EXPECT_EQ(root->getName(), "root");
  EXPECT_EQ(root->getTag(), 10);

  Node* panel = root->getChildByName("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getTag(), 20);
  EXPECT_EQ(panel->getPosition(), Vec2(100, 50));
  EXPECT_EQ(panel->getAnchorPoint(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(panel->getContentSize(), Size(300, 200));
  EXPECT_FLOAT_EQ(panel->getScaleX(), 2);
  EXPECT_FLOAT_EQ(panel->getScaleY(), 0.5f);
  EXPECT_FLOAT_EQ(panel->getRotation(), 30);
  EXPECT_EQ(panel->getLocalZOrder(), 2);

  auto* icon = dynamic_cast<Sprite*>(panel->getChildByTag(4184));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getImageName(), "item/3.png");
  EXPECT_EQ(icon->getContentSize(), Size(40, 20));  // the image's size
  EXPECT_EQ(icon->getOpacity(), 128);
  EXPECT_EQ(icon->getColor(), (Color3B{255, 0, 0}));
  EXPECT_TRUE(icon->isFlippedX());
  EXPECT_TRUE(icon->isGrey());
  EXPECT_EQ(icon->getBlendMode(), BlendMode::Additive);
  EXPECT_FALSE(findByTag(root.get(), 4435)->isVisible());

  auto* mask = dynamic_cast<LayerColor*>(root->getChildByTag(30));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getOpacity(), 100);
  // Lookup is depth first in drawing order: the mask (z -1) comes before the panel (z 2).
  EXPECT_EQ(findByTag(root.get(), 4184)->getName(), "underMask");
  // Starting at the panel leaves the mask's subtree out of the search, so the same tag now gives
  // the icon.
  EXPECT_EQ(findByTag(panel, 4184), icon);
  // A kind this engine does not know keeps its place, tag and children.
  ASSERT_NE(root->getChildByTag(40), nullptr);
  EXPECT_NE(findByTag(root->getChildByTag(40), 41), nullptr);
  // An unknown kind is reported but doesn't make the loader refuse the file, unlike the malformed
  // values tested further down.
  EXPECT_TRUE(logged("unknown node kind \"Gadget\""));
}

TEST_F(LayoutLoaderTest, LoadsTheExportedFileFromTheResources) {
  // Written by the build from res/ui/tiplayer/layer.layout.json.
  Ref<Node> root = LayoutLoader::createNode("ui/tiplayer/layer.csb");
  EXPECT_EQ(root->getName(), "tipLayer");
  // The tip's looks belong to the tip; the loader only has to bring its background.
  ASSERT_NE(root->getChildByName("bg"), nullptr);
  // An empty log means that nothing in this file was refused or unknown to the loader.
  EXPECT_TRUE(logLines.empty());

  Ref<Node> arrow = LayoutLoader::createNode("game_scene/guide/guideArrow.csb");
  Timeline* timeline = Timeline::of(arrow.get());
  ASSERT_NE(timeline, nullptr);
  EXPECT_EQ(timeline->getDuration(), 40);
  EXPECT_EQ(timeline->trackCount(), 1u);
}

TEST_F(LayoutLoaderTest, MissingFileGivesAnEmptyNodeAndALine) {
  Ref<Node> node = LayoutLoader::createNode("ui/nothing/here.csb");
  // Even a failed load returns a node, so callers can attach the result without testing for null.
  ASSERT_TRUE(node);
  EXPECT_EQ(node->getChildrenCount(), 0u);
  EXPECT_NE(Timeline::of(node.get()), nullptr);
  EXPECT_TRUE(logged("can't find layout ui/nothing/here.csb"));
}

// Wraps any payload in a valid header, so that a bad payload is refused for its own content and
// not for a wrong length. The header is taken from an encoded empty object and only its length
// field is replaced.
std::string withHeader(const std::string& payload) {
  std::string bytes = LayoutFile::encode(json::object());
  bytes.resize(LayoutFile::kHeaderSize);
  std::uint32_t n = static_cast<std::uint32_t>(payload.size());
  // Writes the length into bytes 8 to 11, lowest byte first. A payload of 300 bytes, 0x12C, gives
  // 2C 01 00 00.
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return bytes + payload;
}

json nested(int depth) {
  json node = {{"kind", "Node"}};
  // Builds from the inside out, each round wrapping the node so far as the only child of a new
  // one. The loop starts at 1 because the innermost node already counts: depth 3 takes two rounds.
  for (int i = 1; i < depth; ++i) node = {{"kind", "Node"}, {"children", json::array({node})}};
  return {{"node", node}};
}

TEST_F(LayoutLoaderTest, MalformedFilesAreRefusedWhole) {
  const std::string good = LayoutFile::encode(screen());
  // The document is taken by value, so each case changes a fresh copy. Indexing with the pointer
  // adds a key that is absent, which the cases for opacity, visible and frames on the panel rely
  // on.
  auto patched = [](json doc, const json::json_pointer& at, json value) {
    doc[at] = std::move(value);
    return LayoutFile::encode(doc);
  };
  json many = {{"node", {{"kind", "Node"}, {"children", json::array()}}}};
  // These children and the root together make one node more than the limit.
  for (int i = 0; i < LayoutLoader::kMaxNodes; ++i) many["node"]["children"].push_back({{"kind", "Node"}});

  json padded = {{"node", {{"kind", "Node"}}}, {"pad", json::array()}};
  // The zeros alone reach the limit and the values around them pass it. The node tree stays tiny,
  // so the node count can't be what refuses this file.
  padded["pad"].get_ref<json::array_t&>().resize(LayoutFile::kMaxValues, 0);

  struct Case {
    const char* what;
    std::string bytes;
  };
  // Points at the panel; paths that add /children/0 reach the icon inside it.
  const std::string panel = "/node/children/0";
  // Most rows change one thing in a good file, so the refusal can be traced to it. The version
  // text is given a length of 2 because it holds a zero byte, where a plain literal would end. The
  // large tag, 1 << 40, has 32 zero low bits: cut down to 32 bits it would pass as tag 0, so it
  // has to be refused before narrowing.
  const Case cases[] = {
      {"empty file", ""},
      {"truncated header", good.substr(0, 7)},
      {"truncated payload", good.substr(0, good.size() - 5)},
      {"trailing bytes", good + "x"},
      {"wrong magic", "JUNK" + good.substr(4)},
      {"newer version", good.substr(0, 4) + std::string("\x02\x00", 2) + good.substr(6)},
      {"garbage payload", withHeader("\xff\xff\xff\x1c")},
      {"payload is JSON text", withHeader(screen().dump())},
      {"document not an object", LayoutFile::encode(json::array({1, 2}))},
      {"no root node", LayoutFile::encode(json{{"timeline", json::object()}})},
      {"tag is a text", patched(screen(), json::json_pointer(panel + "/tag"), "20")},
      {"tag beyond 32 bits", patched(screen(), json::json_pointer(panel + "/tag"), 1ll << 40)},
      {"position has three numbers", patched(screen(), json::json_pointer(panel + "/position"), {1, 2, 3})},
      {"position not finite", patched(screen(), json::json_pointer(panel + "/position"),
                                      {std::numeric_limits<double>::quiet_NaN(), 0})},
      {"opacity above 255", patched(screen(), json::json_pointer(panel + "/opacity"), 300)},
      {"negative size", patched(screen(), json::json_pointer(panel + "/size"), {-1, 5})},
      {"visible is a number", patched(screen(), json::json_pointer(panel + "/visible"), 1)},
      {"children not a list", patched(screen(), json::json_pointer(panel + "/children"), json::object())},
      {"child not an object", patched(screen(), json::json_pointer(panel + "/children/0"), 7)},
      {"kind is a number", patched(screen(), json::json_pointer(panel + "/kind"), 3)},
      {"image outside the resources", patched(screen(), json::json_pointer(panel + "/children/0/image"),
                                              "item/../../../etc/shadow.png")},
      {"image by absolute path", patched(screen(), json::json_pointer(panel + "/children/0/image"), "/etc/x.png")},
      {"unknown blend", patched(screen(), json::json_pointer(panel + "/children/0/blend"), "multiply")},
      {"key frame after the end", patched(screen(), json::json_pointer(panel + "/frames"),
                                          {{"opacity", {{{"frame", 5}, {"value", 10}}}}})},
      {"nodes nested too deeply", LayoutFile::encode(nested(LayoutLoader::kMaxDepth + 1))},
      {"too many nodes", LayoutFile::encode(many)},
      {"too many values", LayoutFile::encode(padded)},
      {"values nested too deeply", withHeader(std::string(200000, '\x81') + '\x01')},
  };
  for (const auto& c : cases) {
    // Each case must produce exactly one line of its own.
    logLines.clear();
    expectRefused(LayoutLoader::createNodeFromBytes(c.bytes, "test.csb"), c.what);
  }
  // The limits themselves are allowed.
  logLines.clear();
  // Exactly kMaxDepth loads without a message, while one level more is refused in the table above;
  // together they fix the boundary.
  Ref<Node> deepest = load(nested(LayoutLoader::kMaxDepth));
  EXPECT_EQ(deepest->getChildrenCount(), 1u);
  EXPECT_TRUE(logLines.empty());
}

TEST_F(LayoutLoaderTest, ParticleNodesComeFromTheirFiles) {
  Ref<Node> root = load(json::parse(R"({"node": {"kind": "Node", "children": [
      {"kind": "Particle", "tag": 88, "file": "particle/level3.plist", "position": [56, 56]}]}})"));
  // The cast fails if the loader fell back to a plain node for this kind.
  auto* glow = dynamic_cast<ParticleSystem*>(root->getChildByTag(88));
  ASSERT_NE(glow, nullptr);
  // The system is already active after loading; nothing here starts it.
  EXPECT_TRUE(glow->isActive());
  EXPECT_GT(glow->getTotalParticles(), 0);
  // The position given in the layout is the one the node ends up with.
  EXPECT_EQ(glow->getPosition(), Vec2(56, 56));
}

}  // namespace
