#include "app/scenes/layer/fight/mapViewLayer.h"

#include <algorithm>
#include <cmath>

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/serverCommandId.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/worldRequests.h"
#include "engine/core/Logger.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/actions/MoveTo.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"

namespace {

// The tags of the two walks, on the marker and on the scroll view's content.
constexpr int WALK_TAG = 0x3a11;
constexpr int SCROLL_TAG = 0x3a12;
// The most exits a place can have: "Button" and one digit.
constexpr int MOST_EXITS = 10;

}  // namespace

mapViewLayer::mapViewLayer() : myLayer(NAME) {
  onReply(CMD_MAP_INFO, &mapViewLayer::onMapInfo);
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(LAYOUT);
  const engine::Size visible = engine::Director::instance().getVisibleSize();
  root->setPosition(visible.width / 2 + OFFSET_X, visible.height / 2 + OFFSET_Y);
  addChild(root.get());
  layout = root.get();
  scroll = engine::findByTag<engine::ScrollView>(layout, TAG_SCROLL);
  picture = scroll ? engine::findByTag<engine::ImageView>(scroll, TAG_PICTURE) : nullptr;
  title = engine::findByTag<engine::Sprite>(layout, TAG_TITLE);
  onUpdateMap();
}

void mapViewLayer::onMapInfo(const Value& t) {
  // A place without a map closes the panel (the fight view does it).
  if (t.has("minimap")) onUpdateMap();
}

void mapViewLayer::onUpdateMap() {
  // Read now and not kept: the player data's record changes with the next place.
  const Value& place = playerData::getInstance().sceneList;
  const std::optional<std::string> minimap = plainFileName(place["minimap"]);
  if (!minimap) {
    if (place.has("minimap")) ENGINE_LOG_WARN("mapViewLayer: the place's map is not a plain file name");
    return;
  }
  // A position the place leaves out stays where the marker is.
  const std::optional<double> x = numberOf(place["x"]);
  const std::optional<double> y = numberOf(place["y"]);
  const engine::Vec2 before = last.value_or(engine::Vec2(0, 0));
  const engine::Vec2 position(x ? static_cast<float>(*x) : before.x, y ? static_cast<float>(*y) : before.y);

  // 1-2. A new picture: shown from its top-left corner, the marker put at the position at once.
  const std::string name = "city/" + *minimap + ".png";
  if (name != pictureName && picture && scroll) {
    pictureName = name;
    picture->loadTexture(name);
    const std::string titleFrame = "city/name_" + *minimap + ".png";
    if (title && engine::SpriteFrameCache::shared().hasFrame(titleFrame)) title->setImageName(titleFrame);
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(0, 0);
    scroll->getInnerContainer()->stopActionByTag(SCROLL_TAG);
    scroll->setInnerContainerSize(picture->getContentSize());
    scroll->jumpToTop();
    scroll->jumpToLeft();
    last = position;
    if (marker) {
      marker->stopActionByTag(WALK_TAG);
      marker->setPosition(position);
    }
  }
  // 3. The marker, once per panel, pulsing for as long as it lives.
  if (!marker && picture) {
    marker = engine::LayoutLoader::createNode(MARKER_LAYOUT);
    marker->setPosition(position);
    picture->addChild(marker.get(), MARKER_Z);
    engine::Timeline::of(marker.get())->gotoFrameAndPlay(0, true);
  }
  // 4. Centre on the position.
  if (scroll) myLocation2Center(position);
  // 5. The exits, made anew each time.
  remakeExits(place["where"]);
}

void mapViewLayer::myLocation2Center(engine::Vec2 position) {
  // The content position that puts the position at the middle of the view, held inside the range the
  // picture's edges allow. Worked out from the position alone, so a clamped step near an edge leaves
  // nothing behind for the next one.
  const engine::Size view = scroll->getContentSize();
  const engine::Vec2 low = scroll->minOffset();
  const engine::Vec2 high = scroll->maxOffset();
  const engine::Vec2 target(std::clamp(view.width / 2 - position.x, low.x, high.x),
                            std::clamp(view.height / 2 - position.y, low.y, high.y));
  engine::Node* content = scroll->getInnerContainer();
  content->stopActionByTag(SCROLL_TAG);
  if (!last) {
    content->setPosition(target);
    last = position;
    return;
  }
  const engine::Vec2 from = *last;
  const float distance = std::hypot(position.x - from.x, position.y - from.y);
  const double seconds = distance / WALK_SPEED;
  if (seconds > 0) {
    engine::Ref<engine::MoveTo> scrolling = engine::MoveTo::create(seconds, target);
    scrolling->setTag(SCROLL_TAG);
    content->runAction(scrolling);
  } else {
    content->setPosition(target);
  }
  if (position.x == from.x && position.y == from.y) return;
  if (marker) {
    // A walk still going is cut short at its end, and the new one starts from there.
    marker->stopActionByTag(WALK_TAG);
    marker->setPosition(from);
    engine::Ref<engine::MoveTo> walk = engine::MoveTo::create(seconds, position);
    walk->setTag(WALK_TAG);
    marker->runAction(walk);
  }
  last = position;
}

void mapViewLayer::remakeExits(const Value& where) {
  for (engine::Ref<engine::Button>& b : exits)
    if (b->getParent()) b->removeFromParent();
  exits.clear();
  for (int n = 0; n < MOST_EXITS; ++n) {
    const Value& exit = where.get(static_cast<double>(n));
    if (!exit.isTable()) continue;
    engine::Ref<engine::Button> button = engine::Button::create(EXIT_PICTURE, EXIT_PICTURE);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(EXIT_WIDTH, EXIT_HEIGHT));
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setPosition(EXIT_STEP * static_cast<float>(exits.size()), 0);
    button->setTitleFontName(EXIT_FONT);
    button->setTitleFontSize(EXIT_FONT_SIZE);
    button->setTitleText(exit["caption"].asString());
    // An exit whose command or value the client cannot send back is shown greyed.
    std::optional<int> cmd = serverCommandId(exit["cmd"]);
    const Value value = exit["value"];
    if (cmd && !Body().bare("value", value).ok()) cmd.reset();
    touchButton::attach(button.get(), [cmd, value](engine::Widget*, int) {
      // The new place comes with the next CMD_MAP_INFO.
      if (cmd) sendPlaceMove(*cmd, value);
    });
    enableButton::attach(button.get());
    enableButton::setEnabledEx(button.get(), cmd.has_value());
    layout->addChild(button.get());
    exits.push_back(button);
  }
}
