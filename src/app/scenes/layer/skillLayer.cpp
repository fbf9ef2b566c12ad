/*
 * Shows the player's skills as a row of cards that can be selected, turned over and upgraded. The
 * skills live in the player data's skillList; cards holds one widget per skill in the same order,
 * so an index means the same skill in both. buildCards makes the widgets and carries the selection
 * over, drawCards fills them from the list, and showSelected sets the controls for the selected
 * skill. After a change in which skills exist or their order, buildCards has to run before
 * drawCards.
 */
#include "app/scenes/layer/skillLayer.h"

#include <algorithm>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/guideManager.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/itemRequests.h"
#include "app/scenes/mainScene.h"
#include "app/ui/helpLayer.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

// Six blanks before the description, as the card's back has always shown it.
constexpr const char* DESC_INDENT = "      ";

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

void setShown(engine::Node* root, int tag, bool shown) {
  if (engine::Node* n = engine::findByTag(root, tag)) n->setVisible(shown);
}

}  // namespace

skillLayer::skillLayer(engine::Node* parent) : myLayer(NAME), parent(parent) {
  onReply(CMD_SKILL_LIST, &skillLayer::onSkillList);
  onReply(CMD_CLEAN_SKILLS, &skillLayer::onCleanSkills);
  onReply(CMD_SKILL_CHG, &skillLayer::onSkillChg);
  onReply(CMD_SKILL_ADD, &skillLayer::onSkillAdd);
  onReply(CMD_SKILL_DEL, &skillLayer::onSkillDel);

  // Skills from an earlier visit are dropped, so nothing old is drawn before the list reply.
  playerData::getInstance().skillList.clear();
  layout = addCentredLayout(this, LAYOUT);
  list = engine::findByTag<engine::ListView>(layout, TAG_LIST);
  // The template leaves the layout: only the cards carry its tag, so the tutorial finds a card.
  if (auto* t = engine::findByTag<engine::Widget>(layout, TAG_CARD)) {
    // The reference is taken before the list is emptied, since the list may hold the last one and
    // buildCards still has to clone the template.
    templ = engine::Ref<engine::Widget>(t);
    if (list) list->removeAllItems();
    if (t->getParent()) t->removeFromParent();
  }
  touchButton::attach(engine::findByTag(layout, TAG_LEFT),
                      [this](engine::Widget*, int) { scrollBy(-SCROLL_STEP_PERCENT); });
  touchButton::attach(engine::findByTag(layout, TAG_RIGHT),
                      [this](engine::Widget*, int) { scrollBy(SCROLL_STEP_PERCENT); });
  touchButton::attach(engine::findByTag(layout, TAG_EXIT), [this](engine::Widget*, int) { onExitPressed(); });
  touchButton::attach(engine::findByTag(layout, TAG_HELP), [this](engine::Widget*, int) { onHelp(); });
  touchButton::attach(engine::findByTag(layout, TAG_UPGRADE), [this](engine::Widget*, int) { onUpgrade(); });
  // The activate button has the click and the tutorial's touch only.
  touchButton::attach(engine::findByTag(layout, TAG_ACTIVATE));
  if (list) {
    list->addEventListener([this](engine::ListView* sender, engine::ListView::EventType type) {
      // Only the end of a touch counts as a selection; reacting to its start as well would handle
      // one touch twice and turn the card at once.
      if (type == engine::ListView::EventType::ON_SELECTED_ITEM_END)
        onCardTouched(sender->getCurSelectedIndex());
    });
  }
  for (int tag : {TAG_ACTIVATE, TAG_COST, TAG_UPGRADE}) setShown(layout, tag, false);
  setArrows(false);

  // Sent once the handlers, the list and the template are in place, as onSkillList uses them all.
  sendSkillList();
  guideManager::getInstance().init(2);
}

// Takes the unbroken run of records numbered from 1. Entries arriving as 1, 2, 2, 4 give two
// skills: the second 2 is passed over, and 4 ends the run because 3 was expected. A value that is
// no table ends it too.
std::vector<Value> skillLayer::skillsOf(const Value& reply) {
  std::vector<Value> skills;
  long next = 1;
  for (const numberedEntry& e : numberedEntries(reply, numberedKey::after(4, 2, 1, 99))) {
    if (e.number < next) continue;  // a second entry under a number already taken
    if (e.number != next || !e.value->isTable()) break;
    skills.push_back(*e.value);
    ++next;
  }
  return skills;
}

std::optional<std::string> skillLayer::iconPath(const Value& skill) {
  const Value& image = skill["image"];
  if (!image.isString()) return std::nullopt;
  std::optional<std::string> name = plainFileName(image.textView());
  // The name comes from the reply, so one that is no plain file name is refused before it becomes
  // part of a path. An image named fist gives common/fist.png.
  if (!name) return std::nullopt;
  return "common/" + *name + ".png";
}

engine::Widget* skillLayer::card(std::size_t index) const {
  return index < cards.size() ? cards[index].root.get() : nullptr;
}

bool skillLayer::cardTurning(std::size_t index) const {
  // turnCard tags its action with ACTION_TURN, so finding that tag means the turn is still
  // running.
  return index < cards.size() && cards[index].turner &&
         cards[index].turner->getActionByTag(ACTION_TURN) != nullptr;
}

void skillLayer::onSkillList(const Value& reply) {
  // Stored first, because both calls below read the player data and not the reply.
  playerData::getInstance().skillList = skillsOf(reply);
  buildCards();
  drawCards();
}

void skillLayer::onCleanSkills(const Value&) {
  // The cards stay as they are; with no skill behind the selection there is nothing to upgrade.
  playerData::getInstance().skillList.clear();
  // Called directly because drawCards returns early on an empty list and would leave the upgrade
  // controls showing.
  showSelected();
}

void skillLayer::onSkillChg(const Value&) {
  // The guard was taken in onUpgrade and is held until this reply.
  upgradeGuard.release();
  drawCards();
}

void skillLayer::onSkillAdd(const Value&) {
  drawCards();
}

void skillLayer::onSkillDel(const Value&) {
  // The main scene has taken the skill out of the list: the cards are made again so that each
  // stands for its skill.
  buildCards();
  drawCards();
}

void skillLayer::buildCards() {
  for (int tag : {TAG_ACTIVATE, TAG_COST, TAG_UPGRADE}) setShown(layout, tag, false);
  const std::vector<Value>& skills = playerData::getInstance().skillList;
  // The selection follows its skill by name; a selection whose skill went falls on the last card.
  std::optional<std::size_t> kept;
  // Before the first selection there is nothing to keep; drawCards then chooses a card.
  if (!firstSelection && selectitem >= 0) {
    for (std::size_t i = 0; i < skills.size() && !kept; ++i)
      if (!selectedName.isNil() && skills[i]["long"] == selectedName) kept = i;
    if (!kept && !skills.empty())
      kept = std::min<std::size_t>(static_cast<std::size_t>(selectitem), skills.size() - 1);
  }
  cards.clear();
  if (list) {
    list->setVisible(true);
    list->removeAllItems();
  }
  if (templ && list) {
    for (std::size_t i = 0; i < skills.size(); ++i) {
      engine::Ref<engine::Widget> copy = templ->clone();
      cardRecord record{copy, engine::findByName(copy.get(), TURNER)};
      // A card without a separate turning node turns as a whole.
      if (!record.turner) record.turner = copy.get();
      // A fresh copy starts on its front, with no marker or highlight; drawCards and highlight
      // show those again where they belong.
      for (int tag : {TAG_BACK, TAG_FRONT_MARKER, TAG_HIGHLIGHT}) setShown(copy.get(), tag, false);
      list->pushBackCustomItem(copy.get());
      cards.push_back(std::move(record));
    }
  }
  // Checked against cards and not skills, because no cards are made when the template or the list
  // is missing. The selection is then -1.
  selectitem = kept && *kept < cards.size() ? static_cast<long>(*kept) : -1;
  if (selectitem >= 0) highlight(static_cast<std::size_t>(selectitem), true);
  setArrows(false);
}

void skillLayer::drawCards() {
  const std::vector<Value>& skills = playerData::getInstance().skillList;
  // With no skills the page stays as it is; buildCards and onCleanSkills have already hidden the
  // upgrade controls.
  if (skills.empty()) return;
  for (int tag : {TAG_COST, TAG_UPGRADE}) setShown(layout, tag, false);
  // Both bounds are needed, as the skill list can change without the cards being made again.
  for (std::size_t i = 0; i < skills.size() && i < cards.size(); ++i) {
    const Value& s = skills[i];
    engine::Node* c = cards[i].root.get();
    setText(c, TAG_NAME, s["long"].asString());
    setText(c, TAG_BACK_NAME, s["long"].asString());
    setText(c, TAG_LEVEL, s["level"].asString());
    setText(c, TAG_PROFICIENCY, s["exp"].asString() + "/" + s["max_exp"].asString());
    setText(c, TAG_TYPE, s["sktype"].asString());
    setText(c, TAG_DESC, DESC_INDENT + s["desc"].asString());
    // A name that is no plain file name shows no icon rather than the template's.
    if (auto* image = engine::findByTag<engine::ImageView>(c, TAG_ICON)) {
      const std::optional<std::string> icon = iconPath(s);
      if (icon) image->loadTexture(*icon);
      image->setVisible(icon.has_value());
    }
    // A skill without a special move (no field, or "") shows neither the move nor its caption.
    const std::string perform = s["perform"].asString();
    setShown(c, TAG_PERFORM, !perform.empty());
    setShown(c, TAG_PERFORM_CAPTION, !perform.empty());
    if (!perform.empty()) setText(c, TAG_PERFORM, perform);
    const bool upgradable = s["can_upgrade"].flag();
    setShown(c, TAG_FRONT_MARKER, upgradable);
    setShown(c, TAG_BACK_MARKER, upgradable);
    // On the first drawing the first upgradable skill is selected. If indexes 2 and 3 can both be
    // upgraded, 2 is taken, and clearing firstSelection keeps 3 from being highlighted as well.
    if (upgradable && firstSelection) {
      selectitem = static_cast<long>(i);
      highlight(i, true);
      firstSelection = false;
    }
  }
  // No skill could be upgraded, so the first card is selected instead.
  if (firstSelection && !cards.empty()) {
    selectitem = 0;
    highlight(0, true);
    firstSelection = false;
  }
  // Must follow the hiding at the top of this method: it shows the cost and the upgrade button
  // again if the selected skill allows it.
  showSelected();
  setArrows(cards.size() > CARDS_IN_VIEW);
}

void skillLayer::showSelected() {
  const std::vector<Value>& skills = playerData::getInstance().skillList;
  // The index is checked against both lists, since onCleanSkills empties the skills while the
  // cards stay.
  const bool known = selectitem >= 0 && static_cast<std::size_t>(selectitem) < cards.size() &&
                     static_cast<std::size_t>(selectitem) < skills.size();
  if (!known) {
    for (int tag : {TAG_ACTIVATE, TAG_COST, TAG_UPGRADE}) setShown(layout, tag, false);
    return;
  }
  const Value& s = skills[static_cast<std::size_t>(selectitem)];
  engine::Node* c = cards[static_cast<std::size_t>(selectitem)].root.get();
  // Remembered so that buildCards can find the same skill after the list has changed.
  selectedName = s["long"];
  const bool upgradable = s["can_upgrade"].flag();
  for (int tag : {TAG_COST, TAG_UPGRADE}) setShown(layout, tag, upgradable);
  for (int tag : {TAG_FRONT_MARKER, TAG_BACK_MARKER}) setShown(c, tag, upgradable);
  if (upgradable)
    setText(layout, TAG_COST, std::string(COST_PREFIX) + s["need_silver"].asString() + COST_SUFFIX);
  const Value& select = s["select"];
  // A missing select field does not count as 0: the activate button shows only for a number that
  // equals 0.
  setShown(layout, TAG_ACTIVATE, select.isNumber() && select.asNumber() == 0);
}

// The first touch on a card selects it and a second touch on the same card turns it over. Touching
// 2, 2, 5 selects card 2, turns it, then moves the highlight to 5 and leaves card 2 on its back.
void skillLayer::onCardTouched(long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= cards.size()) return;
  const long before = selectitem;
  selectitem = index;
  if (before == index) {
    turnCard(static_cast<std::size_t>(index));
  } else {
    if (before >= 0) highlight(static_cast<std::size_t>(before), false);
    highlight(static_cast<std::size_t>(index), true);
  }
  showSelected();
  guideManager::getInstance().dispatchMessage(guideEvent::touch(TAG_CARD));
}

void skillLayer::turnCard(std::size_t index) {
  if (index >= cards.size() || cardTurning(index)) return;  // one turn at a time
  engine::Node* turner = cards[index].turner;
  engine::Node* front = engine::findByTag(turner, TAG_FRONT);
  engine::Node* back = engine::findByTag(turner, TAG_BACK);
  if (!front || !back) return;
  // The direction is read from the visible face and captured, so both halves of the turn and the
  // swap agree on it.
  const bool toBack = front->isVisible();
  // The faces are children of the turning node, which owns the action: both live while it runs.
  auto swap = engine::CallFunc::create([front, back, toBack] {
    front->setVisible(!toBack);
    back->setVisible(toBack);
  });
  // The faces change at 90 degrees, when the card is edge-on and the swap cannot be seen. Towards
  // the back the angles run 0 to 90, then 90 to 180; towards the front 180 to 90, then 90 to 0.
  auto turn =
      engine::Sequence::create(engine::OrbitY::create(TURN_HALF_SECONDS, toBack ? 0 : 180, 90, 1.0f), swap,
                               engine::OrbitY::create(TURN_HALF_SECONDS, 90, toBack ? 180 : 0, 1.0f));
  turn->setTag(ACTION_TURN);
  turner->runAction(turn);
}

void skillLayer::highlight(std::size_t index, bool on) {
  if (index >= cards.size()) return;
  engine::Node* h = engine::findByTag(cards[index].root.get(), TAG_HIGHLIGHT);
  if (!h) return;
  // The old pulse is stopped and the scale reset in either case. Otherwise a second call would run
  // two pulses on one node, and a pulse cut short would leave it at an odd size.
  h->stopActionByTag(ACTION_PULSE);
  h->setScale(1);
  h->setVisible(on);
  if (!on) return;
  auto pulse = engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(PULSE_SECONDS, PULSE_SCALE), engine::ScaleTo::create(PULSE_SECONDS, 1.0f)));
  pulse->setTag(ACTION_PULSE);
  h->runAction(pulse);
}

void skillLayer::scrollBy(float percent) {
  if (!list) return;
  // The offset as a share of the scrollable range (not of the view's width, which would step by
  // a different amount for every length of the row).
  const float range = -list->minOffset().x;
  // When the whole row fits the view there is nothing to scroll, and the division below would be
  // by zero.
  if (!(range > 0)) return;
  // With a range of 600 and the container at -150, the row stands at 25 percent. A step that would
  // pass either end is clamped, so 90 plus 30 scrolls to 100.
  const float at = -list->getInnerContainerPosition().x / range * 100;
  list->scrollToPercentHorizontal(std::clamp(at + percent, 0.0f, 100.0f), static_cast<float>(SCROLL_SECONDS),
                                  true);
}

void skillLayer::onUpgrade() {
  const std::vector<Value>& skills = playerData::getInstance().skillList;
  if (selectitem < 0 || static_cast<std::size_t>(selectitem) >= skills.size() ||
      static_cast<std::size_t>(selectitem) >= cards.size())
    return;
  // Taken only after the index checks, so a press with nothing selected does not hold the guard.
  if (!upgradeGuard.take()) return;
  // When nothing was sent there is no reply to wait for, so the guard is given back at once.
  if (!sendSkillUpgrade(skills[static_cast<std::size_t>(selectitem)]["long"])) upgradeGuard.release();
}

void skillLayer::onExitPressed() {
  // Does nothing unless the parent is a mainScene, which is what closes this page.
  if (auto* main = dynamic_cast<mainScene*>(parent.get())) main->returnToMainPage();
}

void skillLayer::onHelp() {
  // The help is added to the scene and not to this layer, so ZORDER_TIP ranks it among the scene's
  // own children.
  if (engine::Scene* scene = currentScene())
    scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
}

void skillLayer::setArrows(bool shown) {
  for (int tag : {TAG_LEFT, TAG_RIGHT}) setShown(layout, tag, shown);
}
