// The special skills and the heal of the fight view: the buttons, their cooldowns and the fight
// state. The view calls these at its construction and on the messages named below.
//
// The cooldowns are countdowns of the player data under the slot number (1 to 3 the skills by kind,
// 4 the heal), so they run on while no fight view exists; a new view hears them at once and shows
// the seconds left. A skill is usable only during a fight, with more than 10 inner power, and once
// its countdown has run out; the heal every 6 seconds, fight or not.
#include <algorithm>
#include <cmath>

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/net.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/performEffect.h"
#include "app/ui/screenKit.h"
#include "engine/audio/Audio.h"
#include "engine/core/Logger.h"
#include "engine/scene/ProgressFromTo.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// How the sweep darkens the button under it.
constexpr engine::Color3B SWEEP_SHADE{60, 60, 60};
constexpr std::uint8_t SWEEP_OPACITY = 200;

std::string picturePath(const std::string& name) {
  return "button/" + name + ".png";
}

// A skill's cooldown number as whole seconds, never below 0; 0 for anything that is not a number.
int delayOf(const Value& v) {
  const std::optional<double> d = numberOf(v);
  if (!d || *d <= 0) return 0;
  return static_cast<int>(std::min(std::floor(*d), 86400.0));
}

}  // namespace

fightLayer::tickListeners::~tickListeners() {
  for (engine::ListenerId id : ids) playerData::getInstance().removeEventListener(id);
}

engine::Button* fightLayer::getSkillButton(int kind) const {
  return kind >= 1 && kind <= 3 ? skillButtons[kind - 1] : nullptr;
}

engine::Text* fightLayer::getSkillCount(int kind) const {
  return kind >= 1 && kind <= 3 ? skillCounts[kind - 1] : nullptr;
}

int fightLayer::getCooldown(int slot) const {
  return slot >= 1 && slot <= HEAL_SLOT ? cooldowns[slot] : 0;
}

engine::Node* fightLayer::getSweep(int slot) const {
  if (slot < 1 || slot > HEAL_SLOT) return nullptr;
  engine::Node* sweep = sweeps[slot].get();
  return sweep && sweep->getParent() ? sweep : nullptr;
}

// Construction: the heal button's cooldown and its greyed behaviour.
void fightLayer::setupHeal() {
  if (panel) {
    healButton = engine::findByTag<engine::Button>(panel, TAG_HEAL);
    if (healButton) healCount = engine::findByTag<engine::Text>(healButton, TAG_HEAL_COUNT);
  }
  cooldowns[HEAL_SLOT] = HEAL_DELAY;
  if (healButton) enableButton::attach(healButton);
}

// Construction: the skill buttons, the countdown labels and listeners, the running countdowns.
void fightLayer::setupSkills() {
  for (int i = 0; i < 3; ++i) {
    skillButtons[i] = engine::findByTag<engine::Button>(layout, TAG_SKILLS[i]);
    skillCounts[i] = engine::findByTag<engine::Text>(layout, TAG_SKILL_COUNTS[i]);
  }
  // 2. Hidden until the list names them; the skill use as their action.
  for (engine::Button* button : skillButtons) {
    if (!button) continue;
    button->setVisible(false);
    enableButton::attach(button);
    touchButton::attach(button, [this](engine::Widget* b, int) { useSkill(b); });
  }
  // 3. The labels above the sweeps.
  for (engine::Text* label : {skillCounts[0], skillCounts[1], skillCounts[2], healCount}) {
    if (!label) continue;
    label->setVisible(false);
    label->setLocalZOrder(ZORDER_EFFECT);
  }
  // 4. One listener a slot. The view is held weakly: an event after it went changes nothing.
  playerData& data = playerData::getInstance();
  engine::WeakRef<fightLayer> self(this);
  for (int slot = 1; slot <= HEAL_SLOT; ++slot) {
    ticks.ids.push_back(
        data.addEventListener(TICK_EVENTS[slot - 1], [self, slot](const playerData::timeEvent& e) {
          if (fightLayer* view = self.get()) view->onTickEvent(slot, e.val);
        }));
  }
  // 5. What is still running shows at once.
  data.broadcastEventAll();
  // 6. The heal.
  if (healButton) touchButton::attach(healButton, [this](engine::Widget*, int) { useHeal(); });
}

// CMD_PERFORM_ATTACK: attackTable holds the new list.
void fightLayer::setupSkillButtons() {
  for (const Value::Field& f : attackTable.fields()) {
    const Value& r = f.value;
    if (!r.isTable()) continue;
    const std::optional<long long> kind = wholeNumberOf(r["kind"]);
    if (!kind || *kind < 1 || *kind > 3) continue;
    const int k = static_cast<int>(*kind);
    engine::Button* button = skillButtons[k - 1];
    if (!button) continue;
    // 1. The pictures, when the name can only be a picture of the button folder.
    if (const auto image = plainFileName(r["image"])) {
      button->loadTextureNormal(picturePath(*image));
      button->loadTexturePressed(picturePath(*image));
    } else {
      ENGINE_LOG_WARN("fightLayer: skill %d keeps its picture: the name is no plain file name", k);
    }
    // 2. The kind as tag, for the skill use and the tutorial.
    button->setTag(k);
    // 3. The cooldown.
    cooldowns[k] = delayOf(r["delay"]);
    // 4. Shown, and usable only from the next start or the end of its countdown.
    button->setVisible(true);
    enableButton::setEnabledEx(button, false);
    // 5. A countdown already running goes on sweeping.
    if (const auto image = plainFileName(r["image"])) onCountdownEffect(k, *image, skillCounts[k - 1]);
  }
}

// The fight-state form of CMD_FIGHT_ATTRIB: fightState holds the new state.
void fightLayer::onFightStateChanged() {
  for (int i = 0; i < 3; ++i) {
    engine::Button* button = skillButtons[i];
    if (!button) continue;
    if (fightState == COMBAT_END) {
      enableButton::setEnabledEx(button, false);
    } else if (fightState == COMBAT_START && !(skillCounts[i] && skillCounts[i]->isVisible())) {
      enableButton::setEnabledEx(button, true);
    }
  }
}

void fightLayer::useSkill(engine::Widget* button) {
  const int k = button ? button->getTag() : 0;
  if (k < 1 || k > 3) return;
  // A kind the last list did not name has nothing to use.
  const Value& skill = attackTable["perform" + std::to_string(k)];
  if (!skill.isTable()) return;
  if (playerData::getInstance().soundPlay) engine::Audio::shared().playEffect(SKILL_SOUNDS[k - 1]);
  if (realmp <= LOW_MP) {
    showTip(LOW_MP_TIP);
    return;
  }
  enableButton::setEnabledEx(button, false);
  sendPerformAttack(k);
  if (const auto image = plainFileName(skill["image"])) onCountdownEffect(k, *image, nullptr);
  playerData::getInstance().setTimesList(k, cooldowns[k] + 1, TICK_EVENTS[k - 1]);
  if (engine::Node* old = skillFlash.get(); old && old->getParent()) old->removeFromParent();
  auto flash = engine::make<performEffect>(skill["desc"].asString());
  addChild(flash.get());
  skillFlash = flash;
}

void fightLayer::useHeal() {
  if (healButton) enableButton::setEnabledEx(healButton, false);
  sendPerformHeal();
  onCountdownEffect(HEAL_SLOT, HEAL_PICTURE, nullptr);
  playerData::getInstance().setTimesList(HEAL_SLOT, cooldowns[HEAL_SLOT] + 1, TICK_EVENTS[HEAL_SLOT - 1]);
}

void fightLayer::onTickEvent(int slot, int val) {
  if (slot < 1 || slot > HEAL_SLOT) return;
  remaining[slot] = std::max(val, 0);
  const bool heal = slot == HEAL_SLOT;
  engine::Widget* button = heal ? static_cast<engine::Widget*>(healButton) : skillButtons[slot - 1];
  engine::Text* label = heal ? healCount : skillCounts[slot - 1];
  if (val <= 0) {
    // A skill comes back only during a fight; the heal always.
    if (button && (heal || fightState == COMBAT_START)) enableButton::setEnabledEx(button, true);
    if (label) label->setVisible(false);
    return;
  }
  if (button) enableButton::setEnabledEx(button, false);
  if (label) {
    label->setString(std::to_string(val));
    label->setVisible(true);
  }
}

void fightLayer::onCountdownEffect(int slot, const std::string& picture, engine::Text* label) {
  if (slot < 1 || slot > HEAL_SLOT) return;
  engine::Widget* button =
      slot == HEAL_SLOT ? static_cast<engine::Widget*>(healButton) : skillButtons[slot - 1];
  if (!button) return;
  const double total = cooldowns[slot] + 1;
  double from = 0;
  double seconds = total;
  if (label) {
    if (!label->isVisible()) return;
    const int r = remaining[slot];
    from = std::clamp(100 - r * 100 / total, 0.0, 100.0);
    seconds = std::min<double>(r, total);
  }
  // One sweep a button: a new one takes the place of the one before.
  if (engine::Node* old = sweeps[slot].get(); old && old->getParent()) old->removeFromParent();
  auto timer = engine::ProgressTimer::create(engine::Sprite::create(picturePath(picture)));
  timer->setType(engine::ProgressTimer::Type::Radial);
  timer->setAnchorPoint(engine::Vec2(0, 0));
  timer->setPosition(0, 0);
  timer->setColor(SWEEP_SHADE);
  timer->setOpacity(SWEEP_OPACITY);
  timer->setPercentage(static_cast<float>(from));
  button->addChild(timer.get());
  timer->runAction(engine::ProgressFromTo::create(seconds, static_cast<float>(from), 100, true));
  sweeps[slot] = timer;
}
