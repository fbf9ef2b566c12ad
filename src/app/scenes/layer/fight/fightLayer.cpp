#include "app/scenes/layer/fight/fightLayer.h"

#include <functional>

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/onInsertItem.h"
#include "app/common/richText.h"
#include "app/common/screenFactory.h"
#include "app/common/serverCommandId.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/isOpen.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// The non-empty lines of `text`, at most the last `limit` of them, joined again by line breaks.
std::string lastLines(std::string_view text, std::size_t limit) {
  std::vector<std::string_view> lines;
  for (std::string_view line : richText::splitLines(text))
    if (!line.empty()) lines.push_back(line);
  const std::size_t first = lines.size() > limit ? lines.size() - limit : 0;
  std::string out;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (!out.empty()) out += '\n';
    out += lines[i];
  }
  return out;
}

combatant combatantOf(const Value& r, int camp) {
  combatant c;
  c.id = r["id"];
  c.camp = camp;
  c.name = r["name"].asString();
  c.hp = numberOf(r["hp"]).value_or(0);
  c.mp = numberOf(r["mp"]).value_or(0);
  c.max_hp = numberOf(r["max_hp"]).value_or(0);
  c.max_mp = numberOf(r["max_mp"]).value_or(0);
  c.level = static_cast<int>(wholeNumberOf(r["level"]).value_or(0));
  c.image = static_cast<int>(wholeNumberOf(r["image"]).value_or(0));
  return c;
}

int campOf(const engine::Node* card) {
  const auto* side = dynamic_cast<const fightCard*>(card);
  return side ? side->getCamp() : 0;
}

}  // namespace

fightLayer::fightLayer() : myLayer(NAME) {
  onReply(CMD_MSG_FIGHT, &fightLayer::onMsgFight);
  onReply(CMD_TOLLGATE_LIST, &fightLayer::onTollgateList);
  onReply(CMD_PERFORM_ATTACK, &fightLayer::onPerformAttack);
  onReply(CMD_FIGHT_PAGE, &fightLayer::onFightPage);
  onReply(CMD_MAP_INFO, &fightLayer::onMapInfo);
  onReply(CMD_FIGHT_REPORT, &fightLayer::onFightReport);
  onReply(CMD_FIGHT_ATTRIB, &fightLayer::onFightAttrib);
  onReply(CMD_RED_POINTS, &fightLayer::onRedPoints);
  onReply(CMD_POP_WINDOW, &fightLayer::onPopWindow);

  // 1. The page first: the rest comes as messages of their own.
  sendFightPage();
  // 2. The layout and its widgets.
  layout = addCentredLayout(this, LAYOUT);
  title = engine::findByTag<engine::Text>(layout, TAG_TITLE);
  log = engine::findByTag<engine::ListView>(layout, TAG_LOG);
  statistics = engine::findByTag<engine::Widget>(layout, TAG_STATISTICS);
  panel = engine::findByTag<engine::Widget>(layout, TAG_PANEL);
  if (engine::Node* pause = engine::findByTag(layout, TAG_PAUSE))
    pauseState = engine::findByTag<engine::Sprite>(pause, TAG_PAUSE_STATE);
  for (int i = 0; i < DIRECTIONS; ++i)
    directions[i].button =
        panel ? engine::findByTag<engine::Button>(panel, TAG_DIRECTION_FIRST + i) : nullptr;
  // 3. A page closed with its return flag comes back here.
  playerData::getInstance().prelayer = PRE_LAYER_FIGHT;
  // 4. The fight view is the one page without the settings button.
  if (mainScene* main = mainScene::current(); main && main->getSetupButton())
    main->getSetupButton()->setVisible(false);
  // 5. The heal's cooldown and greyed behaviour.
  setupHeal();
  // 6. The direction buttons: the move as their action, greyed while the place gives them nothing.
  for (int i = 0; i < DIRECTIONS; ++i) {
    engine::Button* button = directions[i].button;
    if (!button) continue;
    const int slot = i + 1;
    touchButton::attach(button, [this, slot](engine::Widget*, int) { moveTo(slot); });
    enableButton::attach(button);
  }
  // 7. The special skills and the countdowns still running.
  setupSkills();
  // 8. The title waits for the place.
  if (title) title->setVisible(false);
  // 9. The map chooser's red point.
  if (engine::Node* chooserButton = engine::findByTag(layout, TAG_CHOOSER))
    redpoint[RED_POINT] = engine::findByTag(chooserButton, TAG_CHOOSER_MARKER);
  onRefreshRedpoint();
  // 10. The buttons.
  wireButtons();
}

fightLayer::~fightLayer() = default;

void fightLayer::wireButtons() {
  touchButton::attach(engine::findByTag(layout, TAG_CHOOSER), [this](engine::Widget*, int) {
    closeMapScene();
    closeNpcScene();
    sendTollgateList();
  });
  touchButton::attach(statistics, [this](engine::Widget*, int) {
    closeMapScene();
    closeNpcScene();
    sendFightReport();
  });
  touchButton::attach(engine::findByTag(layout, TAG_EXPLORE), [this](engine::Widget*, int) {
    closeMapScene();
    closeNpcScene();
    openFound();
  });
  if (panel) {
    touchButton::attach(engine::findByTag(panel, TAG_MAP_TOGGLE), [this](engine::Widget*, int) {
      if (isMapSceneOpen()) {
        closeMapScene();
      } else {
        openMapScene();
      }
    });
    touchButton::attach(engine::findByTag(panel, TAG_LIST_TOGGLE), [this](engine::Widget*, int) {
      if (isNpcSceneOpen()) {
        closeNpcScene();
      } else {
        openNpcScene();
      }
    });
  }
  // The pause button takes a plain touch: no tint, no click, no tutorial event.
  onTapped(engine::findByTag(layout, TAG_PAUSE), [this] { togglePause(); });
}

engine::Button* fightLayer::getDirection(int slot) const {
  if (slot < 1 || slot > DIRECTIONS) return nullptr;
  return directions[slot - 1].button;
}

// ---- Messages

void fightLayer::onMsgFight(const Value& t) {
  const Value& message = t["message"];
  if (message.isString()) showTextEx(message.textView());
}

void fightLayer::onTollgateList(const Value& t) {
  // Without fight_kind the reply is for an open chooser, which handles it itself.
  if (!t.has("fight_kind") || isOpen(chooser)) return;
  chooser = openScreen("changeMapLayer", this, t);
}

void fightLayer::onPerformAttack(const Value& t) {
  attackTable = t;
  setupSkillButtons();
}

void fightLayer::onFightPage(const Value& t) {
  removeCards(false);
  const cardFactory* make = reloadModule<cardFactory>("peopleLayer");
  if (!make || !*make) return;
  int own = 0;
  int enemies = 0;
  auto place = [&](const Value& r) {
    if (!r.isTable()) return;
    const std::optional<long long> camp = wholeNumberOf(r["camp"]);
    // Cards of any other camp would not be shown; none is made.
    if (camp != 1 && camp != 2) return;
    int& placed = *camp == 1 ? own : enemies;
    if (placed >= CARDS_PER_CAMP) return;
    engine::Ref<engine::Node> card = (*make)(combatantOf(r, static_cast<int>(*camp)), this);
    if (!card) return;
    if (*camp == 1) {
      if (auto* side = dynamic_cast<fightCard*>(card.get())) side->setPanelPosY(OWN_TOP - CARD_STEP * placed);
    } else {
      card->setPosition(0, ENEMY_TOP - CARD_STEP * placed);
    }
    ++placed;
    layout->addChild(card.get());
    itemTable.push_back(card);
  };
  for (const Value& r : t.entries()) place(r);
  for (const Value::Field& f : t.fields()) place(f.value);
}

void fightLayer::onMapInfo(const Value& t) {
  playerData::getInstance().setSceneList(t);
  modeSwitch();
}

void fightLayer::onFightReport(const Value& t) {
  if (isOpen(profit)) return;
  const auto* make = reloadModule<mainScene::profitFactory>("profitLayer");
  if (!make || !*make) return;
  engine::Ref<engine::Node> panelNode = (*make)(PROFIT_HOURLY, t);
  if (!panelNode) return;
  addChild(panelNode.get());
  profit = panelNode;
}

void fightLayer::onFightAttrib(const Value& t) {
  // Only the fight-state form: the one field `combat`. The other form is the cards'.
  if (t.fieldCount() != 1 || !t.entries().empty()) return;
  const std::string_view combat = t["combat"].textView();
  if (combat == "start") {
    fightState = COMBAT_START;
  } else if (combat == "end") {
    fightState = COMBAT_END;
  } else {
    return;
  }
  onFightStateChanged();
}

void fightLayer::onRedPoints(const Value&) {
  onRefreshRedpoint();
}

void fightLayer::onPopWindow(const Value& t) {
  // An open card rebuilds from the message itself.
  if (isPopWindow()) return;
  popWindow = openScreen("npcLookLayer", this, t);
}

// ---- The log

void fightLayer::showTextEx(std::string_view text) {
  if (stop || !log) return;
  const std::string lines = lastLines(text, MESSAGE_LINES);
  if (lines.empty()) return;
  onInsertItem(log, lines, LOG_WIDTH);
  log->scrollToBottom(LOG_SCROLL);
}

void fightLayer::togglePause() {
  stop = !stop;
  if (pauseState) pauseState->setImageName(stop ? PICTURE_PAUSED : PICTURE_RUNNING);
}

// ---- Modes and moves

void fightLayer::modeSwitch() {
  // Read now and not kept: the player data's record changes with the next place.
  const Value& place = playerData::getInstance().sceneList;
  if (title) {
    title->setString(place["short"].asString());
    title->setVisible(true);
  }
  if (!place.has("minimap")) {
    closeMapScene();
    closeNpcScene();
    if (statistics) statistics->setVisible(true);
    if (panel) panel->setVisible(false);
    return;
  }
  removeCards(true);
  if (statistics) statistics->setVisible(false);
  if (panel) panel->setVisible(true);
  const Value& given = place["direction"];
  for (int i = 0; i < DIRECTIONS; ++i) {
    directionSlot& slot = directions[i];
    const Value& d = given.get(static_cast<double>(i + 1));
    slot.cmd = d.isTable() ? serverCommandId(d["cmd"]) : std::nullopt;
    slot.value = d.isTable() ? d["value"] : Value();
    // A value the body writer would refuse makes the slot as unusable as a missing command.
    if (slot.cmd && !Body().bare("value", slot.value).ok()) slot.cmd.reset();
    if (slot.button) enableButton::setEnabledEx(slot.button, slot.cmd.has_value());
  }
  if (isMapSceneOpen()) return;
  openMapScene();
  if (!isNpcSceneOpen()) openNpcScene();
}

void fightLayer::moveTo(int slot) {
  if (slot < 1 || slot > DIRECTIONS) return;
  const directionSlot& d = directions[slot - 1];
  if (!d.cmd) return;
  // The new place comes with the next CMD_MAP_INFO; an open list redraws from the answer to this.
  if (sendPlaceMove(*d.cmd, d.value)) sendMapNpcs();
}

void fightLayer::removeCards(bool keepOwn) {
  std::vector<engine::Ref<engine::Node>> kept;
  for (engine::Ref<engine::Node>& card : itemTable) {
    if (keepOwn && campOf(card.get()) == 1) {
      kept.push_back(card);
    } else if (card->getParent()) {
      card->removeFromParent();
    }
  }
  itemTable = std::move(kept);
}

// ---- Sub-views

void fightLayer::openMapScene() {
  mapScene = openScreen("mapViewLayer", this, Value());
}

void fightLayer::openNpcScene() {
  npcScene = openScreen("npcListLayer", this, Value());
}

void fightLayer::openFound() {
  const int level = static_cast<int>(wholeNumberOf(playerData::getInstance().propData["level"]).value_or(0));
  if (level < OPEN_FOUND) {
    showTip(std::to_string(OPEN_FOUND) + FOUND_TIP);
    return;
  }
  // Without the flag: choosing a city there only closes the world map.
  openScreen("foundLayer", this, Value());
}

void fightLayer::closeMapScene() {
  if (engine::Node* map = mapScene.get(); map && map->getParent()) map->removeFromParent();
  mapScene = {};
}

void fightLayer::closeNpcScene() {
  if (engine::Node* list = npcScene.get(); list && list->getParent()) list->removeFromParent();
  npcScene = {};
}

bool fightLayer::isPopWindow() const {
  return isOpen(popWindow);
}

bool fightLayer::isMapSceneOpen() const {
  return isOpen(mapScene);
}

bool fightLayer::isNpcSceneOpen() const {
  return isOpen(npcScene);
}
