/*
 * Draws the world boss event from server messages and sends the player's presses back as requests,
 * without working out any result of the fight itself. The join reply sets whether the event runs,
 * which the buttons then depend on. Status messages deliver the two combatants' records, and these
 * are kept because later messages carry too little: a change holds an id and the new life, a
 * ranking only damage, so both are measured against the stored max_hp. Until the records are
 * there, changes and rankings draw nothing.
 */
#include "app/scenes/layer/worldLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/onInsertItem.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/helpLayer.h"
#include "app/ui/labelClock.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

// The values follow the field order of side: card, picture, name, level, bar, life, then the
// picture prefix. Both sides share the drawing code and differ only in this table.
const worldLayer::side worldLayer::PLAYER{TAG_PLAYER_CARD, TAG_PLAYER_PICTURE, TAG_PLAYER_NAME,
                                          TAG_PLAYER_LEVEL, TAG_PLAYER_BAR,    TAG_PLAYER_LIFE,
                                          "head/head_"};
const worldLayer::side worldLayer::BOSS{TAG_BOSS_CARD, TAG_BOSS_PICTURE, TAG_BOSS_NAME,
                                        TAG_BOSS_LEVEL, TAG_BOSS_BAR,    TAG_BOSS_LIFE,
                                        "head/pic"};

worldLayer::worldLayer() : myLayer(NAME) {
  onReply(CMD_WORLD_BOSS_JOIN, &worldLayer::onJoin);
  onReply(CMD_WORLD_BOSS_STATUS, &worldLayer::updataDetail);
  onReply(CMD_WORLD_BOSS_RANK, &worldLayer::changeRank);
  onReply(CMD_WORLD_BOSS_CHG, &worldLayer::onChange);
  onReply(CMD_WORLD_BOSS_MSG, &worldLayer::onMessage);
  onReply(CMD_BASE_CHANGED, &worldLayer::onBaseChanged);

  layout = addCentredLayout(this, LAYOUT);
  revive = enableButton::attach(engine::findByTag<engine::Widget>(layout, TAG_REVIVE));
  attack = enableButton::attach(engine::findByTag<engine::Widget>(layout, TAG_ATTACK));
  quickRelive = engine::findByTag<engine::CheckBox>(layout, TAG_QUICK_RELIVE);
  autoAttack = engine::findByTag<engine::CheckBox>(layout, TAG_AUTO_ATTACK);

  touchButton::attach(revive, [this](engine::Widget*, int) {
    // One request per death: the button stays off until the next status says how things stand.
    if (revive) enableButton::setEnabledEx(revive, false);
    sendWorldBossRelive();
  });
  touchButton::attach(attack, [](engine::Widget*, int) { sendWorldBossAttack(); });
  // Only a change by the player sends: a status message sets the boxes with setSelected, which
  // raises no event.
  if (quickRelive)
    quickRelive->addEventListener([](engine::CheckBox*, engine::CheckBox::EventType t) {
      sendWorldBossQuickRelive(t == engine::CheckBox::EventType::SELECTED);
    });
  if (autoAttack)
    autoAttack->addEventListener([](engine::CheckBox*, engine::CheckBox::EventType t) {
      sendWorldBossAutoAttack(t == engine::CheckBox::EventType::SELECTED);
    });
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  touchButton::attach(engine::findByTag(layout, TAG_HELP), [](engine::Widget*, int) {
    if (engine::Scene* scene = currentScene())
      scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
  });

  writeGold();
  setShown(TAG_REVIVE_PANEL, false);
}

// Written as !(max > 0) so that a NaN maximum is refused along with zero and negative ones. Damage
// above the maximum counts as 1 and a negative value as 0, so 30 of 120 gives 0.25 and 150 of 120
// gives 1.
double worldLayer::ratio(double value, double max) {
  if (!(max > 0) || !std::isfinite(value) || !std::isfinite(max)) return 0;
  return std::clamp(value / max, 0.0, 1.0);
}

// 250 of 1000 gives "(25.00%)". The ratio is clamped, so the longest number is 100.00 and the
// buffer always suffices; the percent sign is added afterwards and needs no escaping in the
// format.
std::string worldLayer::shareText(double damage, double max) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%0.2f", ratio(damage, max) * 100);
  return std::string(buf) + "%)";
}

void worldLayer::setShown(int tag, bool on) {
  if (engine::Node* n = engine::findByTag(layout, tag)) n->setVisible(on);
}

void worldLayer::setText(int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(layout, tag)) label->setString(text);
}

void worldLayer::writeGold() {
  setText(TAG_GOLD, "(" + playerData::getInstance().propData["gold"].asString("0") + ")");
}

// Replaces a countdown: the old clock leaves the tree first, so two never run in one holder.
// Callers must store the result over their old pointer, also when it is nullptr for a missing
// holder, or they would keep pointing at the removed clock. Zero, negative or non-numeric seconds
// start the clock at 0.
labelClock* worldLayer::restartClock(labelClock* old, int holderTag, const Value& seconds) {
  if (old) old->removeFromParent();
  engine::Node* holder = engine::findByTag(layout, holderTag);
  if (!holder) return nullptr;
  const double s = seconds.asNumber(0);
  auto clock = engine::make<labelClock>(s > 0 ? seconds : Value(0), 0, holder->getContentSize().height / 2);
  clock->setString(labelClock::format(clock->getRemaining()));
  holder->addChild(clock.get());
  return clock.get();
}

// Attacking needs a running event and a living player. This call also turns revive back on after a
// press has switched it off, provided the event is running.
void worldLayer::setButtons(bool dead) {
  if (revive) enableButton::setEnabledEx(revive, state == 1);
  if (attack) enableButton::setEnabledEx(attack, state == 1 && !dead);
}

void worldLayer::onJoin(const Value& reply) {
  // The countdown is taken over before the status is checked, so a reply with another status still
  // restarts the clock but leaves the state, buttons and caption as they were.
  if (reply.has("delay")) eventTime = restartClock(eventTime, TAG_COUNTDOWN, reply["delay"]);
  const std::string status = reply["status"].asString("");
  if (status != "standby" && status != "start") return;
  state = status == "start" ? 1 : 0;
  setShown(TAG_RANKING, state == 1);
  if (revive) enableButton::setEnabledEx(revive, state == 1);
  if (attack) enableButton::setEnabledEx(attack, state == 1);
  setShown(TAG_REVIVE_PANEL, state == 1);
  setText(TAG_CAPTION, state == 1 ? CAPTION_RUNNING : CAPTION_STANDBY);
}

// The life comes in separately from the record because onChange() has a newer value than the
// stored one. The text is rounded down: 999 of 1000 reads 99% while the bar stands at 99.9, so
// 100% appears only at full life.
void worldLayer::drawLife(const side& s, const Value& record, double hp) {
  const double r = ratio(hp, record["max_hp"].asNumber(0));
  if (auto* bar = engine::findByTag<engine::LoadingBar>(layout, s.bar)) bar->setPercent(static_cast<float>(r * 100));
  setText(s.life, std::to_string(static_cast<int>(std::floor(r * 100))) + "%");
}

void worldLayer::drawCombatant(const side& s, const Value& record) {
  if (auto* picture = engine::findByTag<engine::ImageView>(layout, s.picture)) {
    // The picture is named from the server's text only when that is a plain file name.
    if (std::optional<std::string> image = plainFileName(record["image"]))
      picture->loadTexture(s.picturePrefix + *image + ".png", engine::TextureResType::PLIST);
  }
  setText(s.name, record["name"].asString(""));
  setText(s.level, "Lv." + record["level"].asString(""));
  drawLife(s, record, record["hp"].asNumber(0));
}

// Goes through the fields that came, so a partial status changes only what it names and the rest
// of the screen stays. Combatants are told apart by camp, 1 for the player and 2 for the boss, not
// by the number in their key; other camps are passed over.
void worldLayer::updataDetail(const Value& reply) {
  for (const Value::Field& f : reply.fields()) {
    const std::string_view key = f.key.textView();
    const Value& v = f.value;
    if (key.find("item") != std::string_view::npos) {
      if (!v.isTable()) continue;
      const int camp = v["camp"].asInt(0);
      if (camp == 1) {
        player = v;
        drawCombatant(PLAYER, v);
      } else if (camp == 2) {
        boss = v;
        drawCombatant(BOSS, v);
      }
    } else if (key == "reLiveTime") {
      // One number carries both facts: zero means alive, anything else means dead and is also the
      // seconds for the revive clock.
      const bool dead = v.asNumber(0) != 0;
      if (engine::Node* card = engine::findByTag(layout, TAG_PLAYER_CARD))
        card->setColor(dead ? COLOR_DISABLE : COLOR_NORMAL);
      setShown(TAG_REVIVE_PANEL, dead);
      if (dead) reviveTime = restartClock(reviveTime, TAG_REVIVE_COUNTDOWN, v);
      setButtons(dead);
    } else if (key == "quickRelive") {
      if (quickRelive) quickRelive->setSelected(v.asNumber(0) == 1);
    } else if (key == "autoAttack") {
      if (autoAttack) autoAttack->setSelected(v.asNumber(0) == 1);
    } else if (key == "sumdamage") {
      sumdamage = v.asNumber(0);
    }
  }
}

void worldLayer::changeRank(const Value& reply) {
  // Shares are parts of the boss's full life, so there is nothing to measure against before a
  // status has brought its record.
  if (boss.isNil()) return;
  const double max = boss["max_hp"].asNumber(0);
  for (int n = 1; n <= PLACES; ++n) {
    const Value& place = reply["item" + std::to_string(n)];
    // A place missing from the reply keeps the text it had. With a max_hp of 1000, a damage of 250
    // reads "250 (25.00%)".
    if (!place.isTable()) continue;
    const std::size_t i = static_cast<std::size_t>(n - 1);
    setText(TAG_PLACE_NAMES[i], std::to_string(n) + "." + place["name"].asString(""));
    setText(TAG_PLACE_DAMAGES[i], place["damage"].asString("0") + " " + shareText(place["damage"].asNumber(0), max));
  }
  // Empty until a status has reported a sum, which keeps "not known yet" apart from a real 0.
  if (sumdamage) {
    char whole[32];
    std::snprintf(whole, sizeof whole, "%.0f", *sumdamage);
    setText(TAG_OWN_DAMAGE, OWN_DAMAGE + std::string(whole) + " " + shareText(*sumdamage, max));
  }
}

// The id decides whose life changed, and an id matching neither record is ignored. The new life is
// only drawn; the stored records keep the values of the last status.
void worldLayer::onChange(const Value& reply) {
  const Value& id = reply["id"];
  if (id.isNil()) return;
  const double hp = reply["hp"].asNumber(0);
  if (!player.isNil() && player["id"] == id) {
    if (hp < player["max_hp"].asNumber(0)) {
      if (engine::Node* card = engine::findByTag(layout, TAG_PLAYER_CARD))
        card->addChild(engine::make<damageEffect>("playerdamage").get());
    }
    drawLife(PLAYER, player, hp);
  } else if (!boss.isNil() && boss["id"] == id) {
    // Only one boss flash runs at a time, however fast the changes come. The flag is set only once
    // an effect has been added, because it is the effect's end that clears it through clean();
    // without a card it would stay set for good.
    if (hp < boss["max_hp"].asNumber(0) && !bossFlash) {
      if (engine::Node* card = engine::findByTag(layout, TAG_BOSS_CARD)) {
        card->addChild(engine::make<damageEffect>("npcdamage", this).get());
        bossFlash = true;
      }
    }
    drawLife(BOSS, boss, hp);
  }
}

void worldLayer::clean() {
  bossFlash = false;
}

void worldLayer::onMessage(const Value& reply) {
  showTextEx(reply["message"].asString(""));
}

void worldLayer::showTextEx(const std::string& message) {
  auto* list = engine::findByTag<engine::ListView>(layout, TAG_LOG);
  if (!list) return;
  onInsertItem(list, message, LOG_WIDTH);
  // Scrolls after the insertion so that the newest message is the one in view.
  list->scrollToBottom(LOG_SCROLL, true);
}

// The message serves only as a signal; the amount is read from playerData.
void worldLayer::onBaseChanged(const Value&) {
  writeGold();
}
