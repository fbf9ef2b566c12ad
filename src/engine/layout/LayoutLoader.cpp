/*
 * Turns a layout file into a node tree whose root runs one Timeline holding the keyframes of the
 * entire tree. createNode() reads the file, createNodeFromBytes() decodes it, and build() checks
 * the document while creating the nodes, recursing through buildNode(). The timeline comes first,
 * because keys are checked against its duration and added to it as their nodes are made. Every
 * reader shares the error text in BuildState, and the first fault makes build() drop the
 * unfinished tree and return null. The two createNode functions log that and hand out an empty
 * node instead.
 */
#include "engine/layout/LayoutLoader.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/layout/JsonFields.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Positions, scales and rotations may reach these limits with either sign, while sizes and
// rectangles start at 0. The scale limit also bounds anchor points.
constexpr float kMaxCoordinate = 1e6f;
constexpr float kMaxScale = 1e3f;
constexpr float kMaxRotation = 1e5f;

// Shared by the whole recursion, so the node and key counts cover the document, not one branch.
// `timeline` is borrowed: build() holds the owning reference until the tree is done. `duration`
// stays 0 without a timeline section, which then allows keys at frame 0 only.
struct BuildState {
  std::string error;
  int nodes = 0;
  int keys = 0;
  int duration = 0;
  Timeline* timeline = nullptr;
};

// How a kind is made: `create` reads the kind's own fields before the common ones are applied (a
// widget must know whether it keeps its size before it is given one); `finish` runs after them.
struct Kind {
  std::function<Ref<Node>(JsonFields&)> create;
  std::function<void(Node&, JsonFields&)> finish;
};

BlendMode blendFrom(JsonFields& f) {
  std::string b = f.text("blend", "normal");
  if (b == "additive") return BlendMode::Additive;
  if (b != "normal") f.bad("blend", "is neither \"normal\" nor \"additive\"");
  return BlendMode::Normal;
}

// One of the given words, or the first when absent; anything else is a fault.
template <class E, std::size_t N>
E choice(JsonFields& f, const char* key, const std::pair<const char*, E> (&options)[N]) {
  // A field of the wrong type also comes back as the first word, so the loop matches it and the
  // fault already recorded by text() is the one reported.
  std::string v = f.text(key, options[0].first);
  for (const auto& [word, value] : options) {
    if (v == word) return value;
  }
  f.bad(key, "is not one of the known words");
  return options[0].second;
}

// One flag covers all the images of a node; a button cannot mix the two sources.
TextureResType resType(JsonFields& f) { return f.boolean("plist", false) ? TextureResType::PLIST : TextureResType::LOCAL; }

Color4B color4(JsonFields& f, const char* key, Color4B def) {
  const json* v = f.raw(key);
  if (!v) return def;
  float c[4] = {0, 0, 0, 255};
  // Three or four components are accepted. For [255, 0, 0] only three slots are written and the
  // preset alpha of 255 stays, giving an opaque colour. A list of any other length is read as
  // three and so refused by numbers().
  int n = v->is_array() && v->size() == 4 ? 4 : 3;
  if (!f.numbers(key, c, n, 0, 255)) return def;
  auto byte = [](float x) { return static_cast<std::uint8_t>(std::lround(x)); };
  return Color4B{byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3])};
}

// An absent field gives the zero rectangle, and so may a faulty one, so callers test has() first
// where the difference matters.
Rect rect(JsonFields& f, const char* key) {
  float r[4] = {0, 0, 0, 0};
  f.numbers(key, r, 4, 0, kMaxCoordinate);
  return Rect(r[0], r[1], r[2], r[3]);
}

// The first entry of such a table is what choice() falls back to, so reordering the rows changes
// the fallback.
const std::pair<const char*, TextHAlignment> kHAlign[] = {
    {"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}};
const std::pair<const char*, TextVAlignment> kVAlign[] = {
    {"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}};

// The fields every widget kind shares.
template <class W>
Ref<W> widget(Ref<W> w, JsonFields& f) {
  // The has() tests leave a widget's built-in setting alone when the file is silent. The default
  // given to the reader is then used only for a faulty field, and in that case the whole tree is
  // dropped anyway.
  if (f.has("touchEnabled")) w->setTouchEnabled(f.boolean("touchEnabled", false));
  if (f.has("enabled")) w->setEnabled(f.boolean("enabled", true));
  if (f.has("bright")) w->setBright(f.boolean("bright", true));
  if (f.has("swallowTouches")) w->setSwallowTouches(f.boolean("swallowTouches", true));
  if (f.has("clipping")) w->setClippingEnabled(f.boolean("clipping", false));
  if (f.has("ignoreSize")) w->ignoreContentAdaptWithSize(f.boolean("ignoreSize", true));
  w->setCallbackName(f.text("callbackName"));
  return w;
}

// Sets only the fields that are present, so each class keeps its own look for the rest. T needs
// just these setters, which lets Text and TextField share the code without a common base for them.
template <class T>
void textLook(T& t, JsonFields& f) {
  if (f.has("font")) t.setFontName(f.resourceName("font"));
  if (f.has("fontSize")) t.setFontSize(f.number("fontSize", 20, 1, 512));
  if (f.has("textColor")) t.setTextColor(color4(f, "textColor", Color4B{}));
  if (f.has("hAlign")) t.setTextHorizontalAlignment(choice(f, "hAlign", kHAlign));
  if (f.has("vAlign")) t.setTextVerticalAlignment(choice(f, "vAlign", kVAlign));
}

// An image that may be nine-sliced (image views, loading bars).
template <class W>
void slicedImage(W& w, JsonFields& f) {
  w.setScale9Enabled(f.boolean("scale9", false));
  if (f.has("capInsets")) w.setCapInsets(rect(f, "capInsets"));
  std::string image = f.resourceName("image");
  TextureResType type = resType(f);
  // Once a fault is recorded anywhere the tree will be discarded, so no image is loaded for it.
  if (f.ok() && !image.empty()) w.loadTexture(image, type);
}

void scrollFields(ScrollView& s, JsonFields& f) {
  static const std::pair<const char*, ScrollView::Direction> directions[] = {
      {"vertical", ScrollView::Direction::VERTICAL},
      {"horizontal", ScrollView::Direction::HORIZONTAL},
      {"both", ScrollView::Direction::BOTH},
      {"none", ScrollView::Direction::NONE}};
  // Set even when the field is absent, which makes the file's default vertical whatever the view
  // starts with; the three settings below keep the view's own value instead.
  s.setDirection(choice(f, "direction", directions));
  if (f.has("bounce")) s.setBounceEnabled(f.boolean("bounce", false));
  if (f.has("inertia")) s.setInertiaScrollEnabled(f.boolean("inertia", true));
  if (f.has("scrollBar")) s.setScrollBarEnabled(f.boolean("scrollBar", true));
}

// Used as a `finish` step, so it runs after applyCommon() has given the view its outer size.
void innerSize(Node& n, JsonFields& f) {
  if (!f.has("innerSize")) return;
  Vec2 inner = f.vec2("innerSize", Vec2(), 0, kMaxCoordinate);
  // The cast is unchecked. It holds because only the ScrollView kind registers this function;
  // another kind may use it only if its `create` returns a ScrollView or a class derived from it.
  static_cast<ScrollView&>(n).setInnerContainerSize(Size(inner.x, inner.y));
}

// The table is built on the first call and never changes. Its keys are the words of the "kind"
// field, so renaming one turns existing files' nodes into plain nodes. A `create` must return a
// node whenever it records no fault, because buildNode() dereferences the result after testing
// only the error text.
const std::map<std::string, Kind>& kinds() {
  static const std::map<std::string, Kind> table = {
      {"Node", {[](JsonFields&) { return Node::create(); }, nullptr}},
      {"Layer", {[](JsonFields&) -> Ref<Node> { return Layer::create(); }, nullptr}},
      {"LayerColor", {[](JsonFields&) -> Ref<Node> { return LayerColor::create(Color4B{255, 255, 255, 255}); }, nullptr}},
      {"Sprite",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<Sprite> s = Sprite::create();
          std::string image = f.resourceName("image");
          s->setFlippedX(f.boolean("flipX", false));
          s->setFlippedY(f.boolean("flipY", false));
          s->setBlendMode(blendFrom(f));
          s->setGrey(f.boolean("grey", false));
          // All the sprite's own fields have been read by now, so a fault in one of them, such as
          // an unknown blend word, also prevents the image from being loaded.
          if (f.ok() && !image.empty()) s->setImageName(image);
          return s;
        },
        nullptr}},
      {"Particle",
       {[](JsonFields& f) -> Ref<Node> {
          std::string file = f.resourceName("file");
          // The plain node only fills the return value; buildNode() sees the fault and discards
          // it.
          if (!f.ok()) return Node::create();
          return ParticleSystem::create(file);
        },
        nullptr}},
      {"Widget", {[](JsonFields& f) -> Ref<Node> { return widget(Widget::create(), f); }, nullptr}},
      {"Button",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<Button> b = widget(Button::create(), f);
          b->setScale9Enabled(f.boolean("scale9", false));
          if (f.has("capInsets")) b->setCapInsets(rect(f, "capInsets"));
          std::string normal = f.resourceName("normal"), pressed = f.resourceName("pressed"), disabled = f.resourceName("disabled");
          TextureResType type = resType(f);
          // The normal image decides: without it the pressed and disabled names load nothing, and
          // with it either of those may be passed on empty.
          if (f.ok() && !normal.empty()) b->loadTextures(normal, pressed, disabled, type);
          if (f.has("titleFont")) b->setTitleFontName(f.resourceName("titleFont"));
          if (f.has("titleSize")) b->setTitleFontSize(f.number("titleSize", 20, 1, 512));
          if (f.has("titleColor")) b->setTitleColor(f.color3("titleColor", Color3B{}));
          if (f.has("title")) b->setTitleText(f.text("title"));
          b->setPressedActionEnabled(f.boolean("pressedAction", false));
          if (f.has("zoomScale")) b->setZoomScale(f.number("zoomScale", 0.1f, -1, 10));
          return b;
        },
        nullptr}},
      {"ImageView",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<ImageView> v = widget(ImageView::create(), f);
          v->setGrey(f.boolean("grey", false));
          slicedImage(*v, f);
          return v;
        },
        nullptr}},
      {"Text",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<Text> t = widget(Text::create(), f);
          textLook(*t, f);
          if (f.has("area")) {
            Vec2 a = f.vec2("area", Vec2(), 0, kMaxCoordinate);
            t->setTextAreaSize(Size(a.x, a.y));
          }
          // The colour switches the outline on. A colour alone gives width 1, while a width
          // without a colour is neither applied nor checked.
          if (f.has("outlineColor")) {
            t->enableOutline(color4(f, "outlineColor", Color4B{0, 0, 0, 255}), f.integer("outlineWidth", 1, 0, 16));
          }
          t->setString(f.text("text"));
          return t;
        },
        nullptr}},
      {"TextBMFont",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<TextBMFont> t = widget(TextBMFont::create(), f);
          if (f.has("fnt")) t->setFntFile(f.resourceName("fnt"));
          t->setString(f.text("text"));
          return t;
        },
        nullptr}},
      {"LoadingBar",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<LoadingBar> bar = widget(LoadingBar::create(), f);
          static const std::pair<const char*, LoadingBar::Direction> directions[] = {
              {"left", LoadingBar::Direction::LEFT}, {"right", LoadingBar::Direction::RIGHT}};
          bar->setDirection(choice(f, "direction", directions));
          slicedImage(*bar, f);
          bar->setPercent(f.number("percent", 0, 0, 100));
          return bar;
        },
        nullptr}},
      {"ScrollView",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<ScrollView> s = widget(ScrollView::create(), f);
          scrollFields(*s, f);
          return s;
        },
        innerSize}},
      {"ListView",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<ListView> l = widget(ListView::create(), f);
          scrollFields(*l, f);
          l->setItemsMargin(f.number("itemsMargin", 0, 0, kMaxCoordinate));
          static const std::pair<const char*, ListView::Gravity> gravities[] = {
              {"centerHorizontal", ListView::Gravity::CENTER_HORIZONTAL},
              {"left", ListView::Gravity::LEFT},
              {"right", ListView::Gravity::RIGHT},
              {"top", ListView::Gravity::TOP},
              {"bottom", ListView::Gravity::BOTTOM},
              {"centerVertical", ListView::Gravity::CENTER_VERTICAL}};
          // Unlike the direction, an absent gravity is left to the list itself, so the first row
          // above serves only as the value returned with a fault.
          if (f.has("gravity")) l->setGravity(choice(f, "gravity", gravities));
          return l;
        },
        nullptr}},
      {"PageView", {[](JsonFields& f) -> Ref<Node> { return widget(PageView::create(), f); }, nullptr}},
      {"CheckBox",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<CheckBox> c = widget(CheckBox::create(), f);
          std::string bg = f.resourceName("background"), bgSelected = f.resourceName("backgroundSelected"), cross = f.resourceName("cross"),
                      bgDisabled = f.resourceName("backgroundDisabled"), crossDisabled = f.resourceName("crossDisabled");
          TextureResType type = resType(f);
          // Either the background or the cross is enough to load the set; the remaining names may
          // be empty.
          if (f.ok() && (!bg.empty() || !cross.empty())) {
            c->loadTextures(bg, bgSelected, cross, bgDisabled, crossDisabled, type);
          }
          c->setSelected(f.boolean("selected", false));
          return c;
        },
        nullptr}},
      {"TextField",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<TextField> t = widget(TextField::create(), f);
          textLook(*t, f);
          if (f.has("placeholderColor")) t->setPlaceHolderColor(color4(f, "placeholderColor", Color4B{}));
          t->setPlaceHolder(f.text("placeholder"));
          // Being present is what enables the limit, so an explicit 0 differs from leaving the
          // field out.
          if (f.has("maxLength")) {
            t->setMaxLengthEnabled(true);
            // The range starts at 0, so the conversion to an unsigned type cannot turn a negative
            // number into a huge length.
            t->setMaxLength(static_cast<std::size_t>(f.integer("maxLength", 0, 0, 100000)));
          }
          if (f.has("passwordStyle")) t->setPasswordStyleText(f.text("passwordStyle"));
          t->setPasswordEnabled(f.boolean("password", false));
          t->setString(f.text("text"));
          return t;
        },
        nullptr}},
      {"RichText",
       {[](JsonFields& f) -> Ref<Node> {
          Ref<RichText> r = widget(RichText::create(), f);
          r->setVerticalSpace(f.number("verticalSpace", 0, 0, kMaxCoordinate));
          return r;
        },
        nullptr}},
  };
  return table;
}

// Runs between a kind's `create` and `finish`. Fields behind has() keep what `create` set up when
// absent, such as the white of a LayerColor; the others are always written, so their defaults here
// apply to every kind. Faults do not stop it: the remaining setters run with fallbacks and
// buildNode() tests the error text afterwards.
void applyCommon(Node& node, JsonFields& f) {
  node.setName(f.text("name"));
  // The full int range is allowed, so only a number that does not fit is refused, for example
  // 2147483648.
  node.setTag(f.integer("tag", Node::kInvalidTag, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (f.has("size")) {
    Vec2 s = f.vec2("size", Vec2(), 0, kMaxCoordinate);
    node.setContentSize(Size(s.x, s.y));
  }
  if (f.has("anchor")) node.setAnchorPoint(f.vec2("anchor", Vec2(), -kMaxScale, kMaxScale));
  if (f.has("ignoreAnchor")) node.setIgnoreAnchorPointForPosition(f.boolean("ignoreAnchor", false));
  node.setPosition(f.vec2("position", Vec2(), -kMaxCoordinate, kMaxCoordinate));
  // 2 scales both axes, [2, 0.5] each on its own. Any other type falls to the list branch and is
  // reported there as not being a list of 2 numbers.
  if (const json* s = f.raw("scale")) {
    if (s->is_number()) {
      float v = f.number("scale", 1, -kMaxScale, kMaxScale);
      node.setScale(v);
    } else {
      Vec2 v = f.vec2("scale", Vec2(1, 1), -kMaxScale, kMaxScale);
      node.setScale(v.x, v.y);
    }
  }
  node.setRotation(f.number("rotation", 0, -kMaxRotation, kMaxRotation));
  node.setVisible(f.boolean("visible", true));
  // The range check makes the narrowing exact; 256 is refused rather than wrapping to 0.
  if (f.has("opacity")) node.setOpacity(static_cast<std::uint8_t>(f.integer("opacity", 255, 0, 255)));
  if (f.has("color")) node.setColor(f.color3("color", Color3B{}));
  node.setCascadeOpacityEnabled(f.boolean("cascadeOpacity", true));
  node.setCascadeColorEnabled(f.boolean("cascadeColor", true));
  node.setLocalZOrder(f.integer("z", 0, -1000000, 1000000));
}

// Adds one timeline track for each known property under "frames". A property's keys are collected
// first and handed over only when all of them are good, but tracks of earlier properties may
// already be in the timeline when a later one fails; build() then drops the timeline with the
// tree.
void readTracks(Node& node, JsonFields& f, BuildState& st) {
  const json* frames = f.raw("frames");
  if (!frames) return;
  if (!frames->is_object()) return f.bad("frames", "is not an object");
  struct PropertyInfo {
    const char* name;
    Timeline::Property property;
    int width;
    float lo, hi;
  };
  // `width` is how many numbers a key's value holds, and the bounds apply to each of them. The
  // bounds of "visible" are not consulted, because its keys must be true or false.
  static const PropertyInfo props[] = {
      {"position", Timeline::Property::Position, 2, -kMaxCoordinate, kMaxCoordinate},
      {"scale", Timeline::Property::Scale, 2, -kMaxScale, kMaxScale},
      {"rotation", Timeline::Property::Rotation, 1, -kMaxRotation, kMaxRotation},
      {"opacity", Timeline::Property::Opacity, 1, 0, 255},
      {"color", Timeline::Property::Color, 3, 0, 255},
      {"visible", Timeline::Property::Visible, 1, 0, 1},
  };
  for (const auto& [name, list] : frames->items()) {
    const PropertyInfo* info = nullptr;
    for (const auto& p : props) {
      if (name == p.name) info = &p;
    }
    if (!info) continue;  // a property this engine does not animate
    if (!list.is_array()) return f.bad(info->name, "frames are not a list");
    std::vector<Timeline::Key> keys;
    for (const json& k : list) {
      if (!k.is_object()) return f.bad(info->name, "has a key that is not an object");
      // Counted across all nodes and properties and before the key is read, so the key that passes
      // the limit is never stored. Keys of skipped properties are not counted.
      if (++st.keys > LayoutLoader::kMaxKeys) return f.bad(info->name, "makes too many keys in the file");
      // Shares the document's error text, so a fault in a key is also visible through the node's
      // own reader `f`.
      JsonFields kf(k, st.error, "a key of " + std::string(info->name));
      Timeline::Key key;
      // Both ends are included: with a duration of 60, frame 60 is accepted and frame 61 refused.
      key.frame = kf.integer("frame", 0, 0, st.duration);
      key.tween = kf.boolean("tween", true);
      const json* v = kf.raw("value");
      if (!v) {
        kf.bad("value", "is missing");
      } else if (info->property == Timeline::Property::Visible) {
        if (!v->is_boolean()) kf.bad("value", "is not true or false");
        else key.value[0] = v->get<bool>() ? 1.f : 0.f;
      } else if (info->width == 1) {
        if (auto x = kf.checkNumber("value", *v, info->lo, info->hi)) key.value[0] = *x;
      } else if (info->property == Timeline::Property::Scale && v->is_number()) {
        if (auto x = kf.checkNumber("value", *v, info->lo, info->hi)) key.value[0] = key.value[1] = *x;
      } else {
        kf.numbersOf("value", *v, key.value.data(), info->width, info->lo, info->hi);
      }
      // Also catches a fault that applyCommon() or `finish` recorded earlier, since buildNode()
      // calls this function without testing for one first.
      if (!st.error.empty()) return;
      keys.push_back(key);
    }
    // Keys are passed on in the order of the file, and an empty list still adds a track.
    st.timeline->addTrack(&node, info->property, std::move(keys));
  }
}

// Builds one node with everything below it, or returns null with the reason in st.error. The text
// is empty on entry, because callers stop at the first fault; that is why the limits below can
// assign it directly. A null result is passed up level by level, and each level releases what it
// had built.
Ref<Node> buildNode(const json& j, int depth, BuildState& st) {
  if (!j.is_object()) {
    st.error = "a node is not an object";
    return nullptr;
  }
  // The root has depth 1, so a node at exactly kMaxDepth is still built. The test comes before any
  // other work on the node and bounds the recursion.
  if (depth > LayoutLoader::kMaxDepth) {
    st.error = "nodes nested deeper than " + std::to_string(LayoutLoader::kMaxDepth);
    return nullptr;
  }
  if (++st.nodes > LayoutLoader::kMaxNodes) {
    st.error = "more than " + std::to_string(LayoutLoader::kMaxNodes) + " nodes";
    return nullptr;
  }
  // Nodes are numbered from 1 in the order they are met, parents before children: the root is
  // "node 1", its first child "node 2", and that child's first child "node 3".
  JsonFields f(j, st.error, "node " + std::to_string(st.nodes));
  std::string kind = f.text("kind", "Node");
  // Without this stop a kind of the wrong type would go on as the default "Node".
  if (!f.ok()) return nullptr;
  auto it = kinds().find(kind);
  Ref<Node> node;
  if (it == kinds().end()) {
    // A kind from a newer layout: keep its place, tag and children so lookups still work.
    ENGINE_LOG_WARN("LayoutLoader: unknown node kind \"%.40s\" built as a plain node", kind.c_str());
    // Only the common fields, the frames and the children of such a node are read. Fields
    // belonging to the unknown kind go unchecked, but a fault in a common field still refuses the
    // document.
    node = Node::create();
  } else {
    node = it->second.create(f);
  }
  if (!f.ok()) return nullptr;
  applyCommon(*node, f);
  if (it != kinds().end() && it->second.finish) it->second.finish(*node, f);
  readTracks(*node, f, st);
  // One test covers the common fields, the `finish` step and the tracks, before time is spent on
  // children.
  if (!f.ok()) return nullptr;
  if (const json* children = f.raw("children")) {
    if (!children->is_array()) {
      f.bad("children", "is not a list");
      return nullptr;
    }
    // A child is complete, with its own descendants, before it is attached. Children are added in
    // file order, and the local reference keeps each one alive until addChild() has run.
    for (const json& c : *children) {
      Ref<Node> child = buildNode(c, depth + 1, st);
      if (!child) return nullptr;
      node->addChild(child.get());
    }
  }
  return node;
}

// The result for a refused or missing file. It runs a timeline like a real layout does, so callers
// get a node of the same form and need no null test.
Ref<Node> emptyNode() {
  Ref<Node> node = Node::create();
  node->runAction(Timeline::create());
  return node;
}

}  // namespace

Ref<Node> LayoutLoader::build(const json& document, std::string* error) {
  BuildState st;
  auto fail = [&](std::string why) -> Ref<Node> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (!document.is_object()) return fail("the document is not an object");
  const json* root = nullptr;
  if (auto it = document.find("node"); it != document.end()) root = &*it;
  if (!root) return fail("the document has no \"node\"");

  Ref<Timeline> timeline;
  if (auto it = document.find("timeline"); it != document.end()) {
    // The reader only stores references, so it may be made before the type test on the next line.
    JsonFields tf(*it, st.error, "timeline");
    if (!it->is_object()) return fail("\"timeline\" is not an object");
    st.duration = tf.integer("duration", 0, 0, kMaxFrames);
    timeline = Timeline::create(st.duration);
    if (const json* list = tf.raw("animations")) {
      if (!list->is_array()) tf.bad("animations", "is not a list");
      // `af` records into the same text that tf.ok() reads, so a fault in one animation ends the
      // loop before the next entry.
      for (std::size_t i = 0; tf.ok() && list->is_array() && i < list->size(); ++i) {
        const json& a = (*list)[i];
        if (!a.is_object()) {
          tf.bad("animations", "has an entry that is not an object");
          break;
        }
        JsonFields af(a, st.error, "animation " + std::to_string(i + 1));
        Timeline::Animation anim;
        anim.name = af.text("name");
        anim.start = af.integer("start", 0, 0, st.duration);
        // A missing end means the last frame: with a duration of 60, an animation that gives only
        // start 10 runs from 10 to 60. Equal start and end are allowed; start 10 with end 5 is a
        // fault.
        anim.end = af.integer("end", st.duration, 0, st.duration);
        if (af.ok() && anim.end < anim.start) af.bad("end", "comes before its start");
        if (af.ok()) timeline->addAnimation(std::move(anim));
      }
    }
    // Timeline faults are refused before any node is created, which also gives buildNode() its
    // empty error text.
    if (!st.error.empty()) return fail(st.error);
  } else {
    timeline = Timeline::create();
  }
  // Has to be set before buildNode(), since readTracks() uses the pointer without testing it.
  st.timeline = timeline.get();

  Ref<Node> node = buildNode(*root, 1, st);
  if (!node) return fail(st.error.empty() ? "unusable node" : st.error);
  // Started only once every track has been added, so a refused document never leaves a running
  // timeline behind.
  node->runAction(timeline);
  return node;
}

// `source` serves only to name the layout in the log. Decoding and building can each refuse the
// bytes, and both cases end in the same message and an empty node.
Ref<Node> LayoutLoader::createNodeFromBytes(std::string_view bytes, const std::string& source) {
  std::string error;
  std::optional<json> document = LayoutFile::decode(bytes, &error);
  if (!document) {
    ENGINE_LOG_ERROR("LayoutLoader: refused %s: %s", source.c_str(), error.c_str());
    return emptyNode();
  }
  Ref<Node> node = build(*document, &error);
  if (!node) {
    ENGINE_LOG_ERROR("LayoutLoader: refused %s: %s", source.c_str(), error.c_str());
    return emptyNode();
  }
  return node;
}

Ref<Node> LayoutLoader::createNode(const std::string& path) {
  Files& files = Files::shared();
  std::string full = files.fullPathFor(path);
  if (full.empty()) {
    ENGINE_LOG_ERROR("LayoutLoader: can't find layout %s", path.c_str());
    return emptyNode();
  }
  Files::ReadOptions options;
  // The same bound that decode() applies, 4194304 bytes, is given to the file reader as well.
  options.maxBytes = LayoutFile::kMaxFileBytes;
  std::optional<std::string> bytes = files.readFile(full, options);
  if (!bytes) {
    ENGINE_LOG_ERROR("LayoutLoader: can't read layout %s", full.c_str());
    return emptyNode();
  }
  // Passes the path as the caller wrote it, so later messages name that and not the resolved
  // location.
  return createNodeFromBytes(*bytes, path);
}

}  // namespace engine
