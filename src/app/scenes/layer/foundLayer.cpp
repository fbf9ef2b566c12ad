/*
 * Requests the world map on construction and turns the reply into one button per city on the map
 * panel. The constructor registers the reply handler, looks up the panel and sends the request;
 * the reply then passes through onWorldMap to addMapFlagButton. A released button hands its city's
 * identifier to chooseCity, which sends the choice and then either switches the main scene's page
 * or removes the map, depending on the flag kept at construction.
 */
#include "app/scenes/layer/foundLayer.h"

#include <algorithm>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

foundLayer::foundLayer(const Value& flag) : myLayer(NAME), toFight(flag.isBool() ? flag.asBool() : flag.flag()) {
  onReply(CMD_WORLD_MAP, &foundLayer::onWorldMap);
  layout = addCentredLayout(this, LAYOUT);
  if (layout) {
    map = engine::findByTag(layout, TAG_MAP);
    closeOnTap(engine::findByTag(layout, TAG_CLOSE), this);
  }
  // Sent last, once the handler is registered and the panel looked up.
  sendWorldMap();
}

void foundLayer::onWorldMap(const Value& reply) {
  addMapFlagButton(reply);
}

// Gives nullptr when the panel is missing, when no child has that name, or when the child is not a
// button.
engine::Button* foundLayer::cityButton(const std::string& id) const {
  if (!map) return nullptr;
  return dynamic_cast<engine::Button*>(map->getChildByName(CITY_PREFIX + id));
}

void foundLayer::addMapFlagButton(const Value& reply) {
  if (!map || !reply.isTable()) return;
  // Non-table values in the reply are skipped silently, so plain fields beside the cities do no
  // harm.
  auto place = [this](const Value& city) {
    if (!city.isTable()) return;
    // Without a place the city cannot be put on the map.
    if (!city["x"].isNumber() || !city["y"].isNumber()) {
      ENGINE_LOG_WARN("foundLayer: a city without x or y is left off the map");
      return;
    }
    // A city without an identifier is still drawn, but its button is disabled and unnamed.
    const bool hasId = city["short"].isString() || city["short"].isNumber();
    const std::string id = city["short"].asString("");
    const bool open = hasId && city["enable"].asInt(0) == 1;
    engine::Ref<engine::Text> label =
        engine::Text::create(city["long"].asString(""), CITY_FONT, CITY_FONT_SIZE);
    label->setTextAreaSize(engine::Size(CITY_WRAP, 0));
    label->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
    label->enableOutline(COLOR_BLACK_4B, CITY_OUTLINE);
    label->setTextColor(city["enable"].asInt(0) == 1 ? COLOR_WHITE_4B : COLOR_GRAY_4B);
    // The label is as wide as its text; a long name wraps and the button grows with it.
    const engine::Size text = label->getTextSize();
    // A name measuring 120 gets an area 120 wide; one measuring 340 stays at 300.
    label->setTextAreaSize(engine::Size(std::min(CITY_WRAP, text.width), 0));
    const engine::Size size = label->getContentSize();

    engine::Ref<engine::Button> button = engine::Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(size);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(static_cast<float>(city["x"].asNumber(0)), static_cast<float>(city["y"].asNumber(0)));
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label.get());
    if (hasId) {
      // A later reply's city of the same identifier takes the place of the one on the map.
      if (engine::Node* old = map->getChildByName(CITY_PREFIX + id)) old->removeFromParent();
      button->setName(CITY_PREFIX + id);
    }
    enableButton::setEnabledEx(button.get(), open);
    // The raw pointer is enough: the label is a child of the button that holds this listener.
    engine::Text* shown = label.get();
    engine::WeakRef<foundLayer> self(this);
    button->addTouchEventListener([shown, id, self](engine::Widget*, engine::TouchEventType type) {
      switch (type) {
        case engine::TouchEventType::BEGAN:
          shown->setTextColor(COLOR_RED_4B);
          break;
        case engine::TouchEventType::CANCELED:
          shown->setTextColor(COLOR_WHITE_4B);
          break;
        case engine::TouchEventType::ENDED:
          // The colour is restored before chooseCity, which may take the map and this button away.
          shown->setTextColor(COLOR_WHITE_4B);
          if (foundLayer* map = self.get()) map->chooseCity(id);
          break;
        default:
          break;
      }
    });
    map->addChild(button.get());
  };
  // Cities may come as list entries or as keyed fields, so both are walked.
  for (const Value& city : reply.entries()) place(city);
  for (const Value::Field& f : reply.fields()) place(f.value);
}

void foundLayer::chooseCity(const std::string& id) {
  // If sending fails, the map stays open for another choice.
  if (!sendEnterCity(id)) return;
  if (toFight) {
    // The new page removes the opener, and the map with it.
    engine::Ref<foundLayer> keep(this);
    for (engine::Node* up = getParent(); up; up = up->getParent()) {
      if (auto* main = dynamic_cast<mainScene*>(up)) {
        main->showFightPage();
        // The climb stops here, as the page change may have detached the nodes it was following.
        break;
      }
    }
    return;
  }
  removeFromParent();
}
