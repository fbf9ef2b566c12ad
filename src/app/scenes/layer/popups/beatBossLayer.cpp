/*
 * Runs the result popup of a boss fight, as a one-way sequence on a victory. The constructor picks
 * the layout from the status, and a defeat only waits to be closed. On a victory chooseChest
 * records the choice and asks for the prizes, then onGetGift accepts one reply, stores the prizes
 * and queues timed actions that cover and open the chests and finally close the popup. The fields
 * chosen, busy and prize are never reset, so neither the request nor the sequence can happen
 * twice.
 */
#include "app/scenes/layer/popups/beatBossLayer.h"

#include "app/common/cmd.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/itemCell.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Actions.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace {

// Only 1 is a victory: any other outcome (0, a missing or a strange value) shows the defeat panel,
// which closes by itself, so the player is never left without a way out.
bool beaten(const Value& status) {
  return status["success"].isNumber() && status["success"].asNumber(0) == 1;
}

// Where `node` stands, in the space of `target`.
engine::Vec2 placeIn(engine::Node* target, engine::Node* node) {
  // A node directly under target, or one without a parent, already has the wanted coordinates;
  // others go through world space.
  if (!node->getParent() || node->getParent() == target) return node->getPosition();
  return target->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

}  // namespace

// The outcome is worked out twice because the base class needs its layout before the member
// victory is initialised.
beatBossLayer::beatBossLayer(const Value& status)
    : popupLayer("beatBossLayer", beaten(status) ? SUCCESS_LAYOUT : FAILURE_LAYOUT, {},
                 screenForm::fixedPopup),
      victory(beaten(status)) {
  // A defeat registers no reply and wires no chests; the button or the timer closes it, whichever
  // comes first.
  if (!victory) {
    closeOnTap(widget<engine::Widget>(TAG_FAILURE_CLOSE), this);
    scheduleOnce([this](double) { close(); }, FAILURE_SECONDS);
    return;
  }
  onReply(CMD_TOLLGATE_GET_GIFT, &beatBossLayer::onGetGift);
  if (auto* text = widget<engine::Text>(TAG_MESSAGE)) text->setString(status["message"].asString(""));
  for (std::size_t i = 0; i < TAG_CHESTS.size(); ++i) {
    // Positions count from 1 while the arrays count from 0: the chest with tag 446 is index 0 and
    // asks for position 1.
    const int position = static_cast<int>(i) + 1;
    touchButton::attach(widget<engine::Widget>(TAG_CHESTS[i]),
                        [this, position](engine::Widget*, int) { chooseChest(position); });
    if (engine::Node* opened = widget<engine::Node>(TAG_OPENED[i])) opened->setVisible(false);
    if (engine::Node* cell = widget<engine::Node>(TAG_CELLS[i])) cell->setVisible(false);
  }
  // The button is wired now but hidden, so the popup offers it only after showClose.
  if (engine::Node* button = widget<engine::Widget>(TAG_CLOSE)) {
    button->setVisible(false);
    closeOnTap(button, this);
  }
}

engine::Node* beatBossLayer::panel() const {
  engine::Node* p = widget<engine::Node>(TAG_PANEL);
  return p ? p : layout;
}

void beatBossLayer::chooseChest(int position) {
  // A nonzero chosen makes the first touch final. The range check matters because the position is
  // sent to the server.
  if (!victory || chosen != 0 || position < 1 || position > 3) return;
  chosen = position;
  if (engine::Node* hint = widget<engine::Node>(TAG_HINT)) hint->setVisible(false);
  sendTollgateGetGift(position);
  // A server that never answers must not keep the player here.
  scheduleOnce(
      [this](double) {
        // With busy set, onGetGift has already shown the button. If the prizes come after this
        // point they are still accepted, because busy is still false.
        if (!busy) showClose();
      },
      ANSWER_SECONDS);
}

void beatBossLayer::showClose() {
  if (engine::Node* button = widget<engine::Widget>(TAG_CLOSE)) button->setVisible(true);
}

void beatBossLayer::onGetGift(const Value& reply) {
  // The prizes answer this popup's own request only: another result popup's answer, or one that
  // comes before any chest was touched, is not the player's pick here.
  if (!victory || chosen == 0 || busy) return;
  // Set before the reply is read, so a second reply can neither overwrite the prizes nor start
  // another sequence.
  busy = true;
  for (const numberedEntry& e : numberedEntries(reply, numberedKey::of("Item", 1, 1, 3))) {
    // Entry numbers count from 1, so number 2 goes into prizes[1].
    prizes[static_cast<std::size_t>(e.number - 1)] = *e.value;
    // The first entry marked with 1 wins. From here on the sequence follows prize, which may
    // differ from the chest touched.
    if (prize == 0 && (*e.value)["select"].isNumber() && (*e.value)["select"].asNumber(0) == 1)
      prize = static_cast<int>(e.number);
  }
  // Without a marked prize no sequence runs and nothing closes the popup by itself, so the close
  // button is the way out.
  if (prize == 0) {
    ENGINE_LOG_WARN("beatBossLayer: the prizes mark none as the player's");
    showClose();
    return;
  }
  showClose();
  std::vector<engine::Ref<engine::FiniteTimeAction>> steps;
  const int p = prize;
  // Counted from the start, the player's chest is covered at 0 seconds and opens at 0.75, the
  // others are covered at 1.35 and open at 2.1, and the popup closes at 5.1. With prize 2 the
  // others are 1 and 3.
  steps.push_back(engine::CallFunc::create([this, p] { coverChest(p); }));
  steps.push_back(engine::DelayTime::create(CHEST_SECONDS));
  steps.push_back(engine::CallFunc::create([this, p] { openChest(p, true); }));
  steps.push_back(engine::DelayTime::create(PRIZE_SECONDS));
  steps.push_back(engine::CallFunc::create([this, p] {
    for (int other = 1; other <= 3; ++other)
      if (other != p) coverChest(other);
  }));
  steps.push_back(engine::DelayTime::create(CHEST_SECONDS));
  steps.push_back(engine::CallFunc::create([this, p] {
    for (int other = 1; other <= 3; ++other)
      if (other != p) openChest(other, false);
    placePrizeEffect();
  }));
  steps.push_back(engine::DelayTime::create(LINGER_SECONDS));
  steps.push_back(engine::CallFunc::create([this] { close(); }));
  runAction(engine::Sequence::create(std::move(steps)));
}

void beatBossLayer::coverChest(int position) {
  const std::size_t i = static_cast<std::size_t>(position - 1);
  engine::Node* chest = widget<engine::Widget>(TAG_CHESTS[i]);
  if (!chest) return;
  chest->setVisible(false);
  engine::Ref<engine::Node> effect = engine::LayoutLoader::createNode(CHEST_EFFECT);
  effect->setPosition(placeIn(panel(), chest));
  // Each position gets its own tag, 7101 to 7103, by which openChest finds the effect again; 7104
  // is left for the prize effect.
  panel()->addChild(effect.get(), 1, TAG_CHEST_EFFECT + position - 1);
  if (engine::Timeline* timeline = engine::Timeline::of(effect.get())) timeline->gotoFrameAndPlay(0, false);
}

void beatBossLayer::openChest(int position, bool burst) {
  const std::size_t i = static_cast<std::size_t>(position - 1);
  panel()->removeChildByTag(TAG_CHEST_EFFECT + position - 1);
  engine::Node* opened = widget<engine::Node>(TAG_OPENED[i]);
  if (opened) {
    opened->setVisible(true);
    if (burst) {
      engine::Ref<engine::ParticleSystem> spark = engine::ParticleSystem::create(BURST);
      // The burst lasts as long as the pause before the other chests are covered.
      spark->setDuration(static_cast<float>(PRIZE_SECONDS));
      spark->setAutoRemoveOnFinish(true);
      spark->setPosition(placeIn(panel(), opened));
      panel()->addChild(spark.get(), 2);
    }
  }
  if (engine::Node* cell = widget<engine::Node>(TAG_CELLS[i])) {
    cell->setVisible(true);
    itemCell::fillReward(cell, prizes[i]);
    // Growing and rising run together for half a second, and the rise is relative to where the
    // layout put the cell.
    cell->runAction(engine::Spawn::create(engine::ScaleTo::create(GROW_SECONDS, 1.0f),
                                          engine::MoveBy::create(GROW_SECONDS, engine::Vec2{0, RISE})));
  }
}

void beatBossLayer::placePrizeEffect() {
  const std::size_t i = static_cast<std::size_t>(prize - 1);
  engine::Node* cell = widget<engine::Node>(TAG_CELLS[i]);
  if (!cell) return;
  engine::Ref<engine::Node> effect = engine::LayoutLoader::createNode(ITEM_EFFECT);
  // The position is read after the cell has finished rising: it opened at 0.75 seconds, stopped at
  // 1.25 and this runs at 2.1.
  effect->setPosition(placeIn(panel(), cell));
  panel()->addChild(effect.get(), 3, TAG_PRIZE_EFFECT);
  if (engine::Node* inner = engine::findByTag(effect.get(), TAG_EFFECT_CELL))
    itemCell::fillReward(inner, prizes[i]);
  if (engine::Timeline* timeline = engine::Timeline::of(effect.get())) timeline->gotoFrameAndPlay(0, true);
  // The effect carries its own cell with the same prize, so the original is hidden to avoid
  // showing it twice.
  cell->setVisible(false);
}
