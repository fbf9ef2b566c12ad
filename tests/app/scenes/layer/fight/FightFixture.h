// The fight view's tests: the screen fixture with the view opened on the stage scene, and stand-ins
// for the screens the view opens by module name (cards, map view, list of characters, dialog card,
// chooser, gains panel, world map), registered for the test; the registry is put back afterwards. Each
// stand-in is a plain base layer of the screen's name and form that remembers what it was made with.
#pragma once

#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../../ScreenFixture.h"
#include "app/common/cmd.h"
#include "app/common/functions.h"
#include "app/common/moduleRegistry.h"
#include "app/common/myLayer.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/fight/fightCard.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/mainScene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"

namespace fighttest {

// A combatant card: a panel node that the view moves for the own side.
class standInCard : public myLayer, public fightCard {
 public:
  explicit standInCard(const combatant& who) : myLayer("peopleLayer"), who(who) {
    auto p = engine::Node::create();
    addChild(p.get());
    panel = p.get();
  }
  void setPanelPosY(float y) override { panel->setPosition(panel->getPosition().x, y); }
  const Value& getId() const override { return who.id; }
  int getCamp() const override { return who.camp; }

  combatant who;
  engine::Node* panel = nullptr;
};

// A sub-view: its name, the record it was made with and, for the dialog card, the close message.
class standInScreen : public myLayer {
 public:
  standInScreen(std::string name, screenForm form, const Value& record, int kind = 0)
      : myLayer(std::move(name), form), record(record), kind(kind) {
    onReply(CMD_CLOSE_DIALOG, &standInScreen::onClose);
    onReply(CMD_POP_WINDOW, &standInScreen::onPage);
  }
  void onClose(const Value&) {
    if (getParent()) removeFromParent();
  }
  void onPage(const Value&) { ++pages; }

  Value record;
  int kind = 0;
  int pages = 0;  // CMD_POP_WINDOW messages heard (the opening one comes again in its walk)
};

class FightFixture : public screentest::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    saved = moduleRegistry::getInstance().snapshotForTesting();
    standIn("app/scenes/layer/fight/peopleLayer", cardFactory([this](const combatant& who, fightLayer*) {
              auto card = engine::make<standInCard>(who);
              cards.emplace_back(card.get());
              return engine::Ref<engine::Node>(card);
            }));
    screen("app/scenes/layer/fight/mapViewLayer", "mapViewLayer", screenForm::screen);
    screen("app/scenes/layer/fight/npcListLayer", "npcListLayer", screenForm::screen);
    screen("app/scenes/layer/fight/npcLookLayer", "npcLookLayer", screenForm::popup);
    screen("app/scenes/layer/changeMapLayer", "changeMapLayer", screenForm::popup);
    screen("app/scenes/layer/foundLayer", "foundLayer", screenForm::screen);
    standIn("app/scenes/layer/profitLayer", mainScene::profitFactory([this](int kind, const Value& record) {
              auto panel = engine::make<standInScreen>("profitLayer", screenForm::popup, record, kind);
              made["profitLayer"].emplace_back(panel.get());
              return engine::Ref<engine::Node>(panel);
            }));
    enterStage();
    connect();
  }
  void TearDown() override {
    moduleRegistry::getInstance().restoreForTesting(std::move(saved));
    ScreenFixture::TearDown();
  }

  // Registers `factory` at `path` for this test (TearDown puts the registry back as it was).
  void standIn(const std::string& path, std::any factory) {
    moduleRegistry::getInstance().registerModule(path, std::move(factory));
  }
  void screen(const std::string& path, const std::string& name, screenForm form) {
    standIn(path, screenFactory([this, name, form](const Value& record) {
              auto s = engine::make<standInScreen>(name, form, record);
              made[name].emplace_back(s.get());
              return engine::Ref<engine::Node>(s);
            }));
  }
  // Takes a stand-in out, as a build without that screen would be.
  void without(const std::string& path) { moduleRegistry::getInstance().unregisterModule(path); }

  // The fight view on the stage, its page request taken off the wire.
  fightLayer* openFight() {
    fightLayer* view = open<fightLayer>();
    EXPECT_EQ(sentBody(area, CMD_FIGHT_PAGE), "{}");
    return view;
  }

  // The stand-ins of `name` still open (alive and attached).
  std::vector<standInScreen*> openOf(const std::string& name) {
    std::vector<standInScreen*> out;
    for (auto& w : made[name])
      if (standInScreen* s = dynamic_cast<standInScreen*>(w.get()); s && s->getParent()) out.push_back(s);
    return out;
  }
  std::vector<standInCard*> attachedCards() {
    std::vector<standInCard*> out;
    for (auto& w : cards)
      if (auto* c = dynamic_cast<standInCard*>(w.get()); c && c->getParent()) out.push_back(c);
    return out;
  }

  // The text of a log row.
  static std::string rowText(engine::Node* row) {
    std::string text;
    for (const auto& child : row->getChildren()) {
      if (auto* rich = dynamic_cast<engine::RichText*>(child.get()))
        for (const auto& e : rich->getElements()) text += e->text;
    }
    return text;
  }
  static std::vector<std::string> logRows(fightLayer* view) {
    std::vector<std::string> rows;
    for (const auto& item : view->getLog()->getItems()) rows.push_back(rowText(item.get()));
    return rows;
  }

  std::vector<moduleRegistry::Entry> saved;
  std::map<std::string, std::vector<engine::WeakRef<engine::Node>>> made;
  std::vector<engine::WeakRef<engine::Node>> cards;
};

}  // namespace fighttest
