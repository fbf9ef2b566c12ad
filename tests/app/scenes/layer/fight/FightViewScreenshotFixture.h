// The fixture of the fight view's screenshot tests: the world screenshot fixture with the combatant
// cards stood in for by framed panels with the name, own cards on the left and enemy cards on the
// right, placed by the view like the real ones.
#pragma once

#include <string>

#include "../../WorldScreenshotFixture.h"
#include "app/common/moduleRegistry.h"
#include "app/scenes/layer/fight/fightCard.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace worldshot {

// A card standing in for the combatant card: a framed panel with the name, own cards on the left and
// enemy cards on the right, placed by the view like the real one.
class shotCard : public engine::Node, public fightCard {
 public:
  explicit shotCard(const combatant& who) : who(who) {
    auto frame = engine::ImageView::create("ui/tiplayer/panel.png");
    frame->setScale9Enabled(true);
    frame->setCapInsets(engine::Rect(24, 24, 48, 48));
    frame->setContentSize(engine::Size(300, 100));
    frame->setPosition(who.camp == 1 ? -420.0f : 420.0f, 300);
    auto name = engine::Text::create(who.name + "  LV." + std::to_string(who.level), "font/huakang.ttf", 26);
    name->setPosition(150, 50);
    frame->addChild(name.get());
    addChild(frame.get());
    panel = frame.get();
  }
  void setPanelPosY(float y) override { panel->setPosition(panel->getPosition().x, y); }
  const Value& getId() const override { return who.id; }
  int getCamp() const override { return who.camp; }

  combatant who;
  engine::Node* panel = nullptr;
};

class FightViewScreenshotFixture : public WorldScreenshotFixture {
 protected:
  void SetUp() override {
    WorldScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    moduleRegistry::getInstance().registerModule(
        "app/scenes/layer/fight/peopleLayer", cardFactory([](const combatant& who, fightLayer*) {
          return engine::Ref<engine::Node>(engine::make<shotCard>(who));
        }));
  }
};

}  // namespace worldshot
