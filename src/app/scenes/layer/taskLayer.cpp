/*
 * Shows the quests of a server reply as rows with one shared detail panel for the selected quest.
 * The constructor prepares the layout and asks for the list; updateListItem then replaces all
 * quest state and ends by showing quest 1 through updateDetail. Positions count from 1 throughout,
 * while `rows` and `rewards` are indexed from 0. The reward handlers are attached once and read
 * `rewards` when released, so updateDetail has to refill it for each quest. Until the first list
 * reply sets `ready`, the buttons other than close do nothing.
 */
#include "app/scenes/layer/taskLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/numberedEntries.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/scenes/itemRequests.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/helpLayer.h"
#include "app/ui/itemCell.h"
#include "app/ui/itemParticle.h"
#include "app/ui/listFiller.h"
#include "app/ui/screenKit.h"
#include "app/ui/warnTip.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

void setShown(engine::Node* root, int tag, bool shown) {
  if (engine::Node* n = engine::findByTag(root, tag)) n->setVisible(shown);
}

// The records of `table` under keys holding `word`, by the number `form` reads in the key.
std::map<long, Value> placed(const Value& table, std::string_view word, const numberedKey& form) {
  std::map<long, Value> out;
  if (!table.isTable()) return out;
  for (const Value::Field& f : table.fields()) {
    if (!f.key.isString() || !f.value.isTable()) continue;
    if (f.key.asString().find(word) == std::string::npos) continue;
    // If two keys give the same number, the later field replaces the earlier one.
    if (std::optional<long> n = form.numberOf(f.key)) out[*n] = f.value;
  }
  return out;
}

// The text under the first key holding `word`.
std::string textUnder(const Value& table, std::string_view word) {
  if (!table.isTable()) return {};
  for (const Value::Field& f : table.fields()) {
    // The first matching key decides: if its value has no text, the result is empty and no further
    // key is tried.
    if (f.key.isString() && f.key.asString().find(word) != std::string::npos) return f.value.asString("");
  }
  return {};
}

}  // namespace

taskLayer::taskLayer(engine::Node* main) : myLayer(NAME), main(main) {
  // Registered before sendQuestList at the end, so the reply finds its handler and a finished
  // layout.
  onReply(CMD_QUEST_LIST, &taskLayer::updateListItem);
  onReply(CMD_QUEST_BUY, &taskLayer::onQuestBuy);

  layout = addCentredLayout(this, LAYOUT);
  list = engine::findByTag<engine::ListView>(layout, TAG_LIST);
  // The row template leaves the layout: only the rows carry its tags.
  if (auto* t = engine::findByTag<engine::Widget>(layout, TAG_ROW)) {
    // The reference must be taken before the list is emptied, because the template may be one of
    // its items and would be destroyed with them. The removal after that covers a template placed
    // elsewhere in the layout.
    rowTemplate = engine::Ref<engine::Widget>(t);
    if (list) list->removeAllItems();
    if (t->getParent()) t->removeFromParent();
  }
  touchButton::attach(engine::findByTag(layout, TAG_BUY), [this](engine::Widget*, int) { onBuy(); });
  touchButton::attach(engine::findByTag(layout, TAG_EXPLORE), [this](engine::Widget*, int) { onExplore(); });
  touchButton::attach(engine::findByTag(layout, TAG_HELP_BUTTON), [this](engine::Widget*, int) { onHelp(); });
  touchButton::attach(engine::findByTag(layout, TAG_CLOSE), [this](engine::Widget*, int) { onClose(); });
  // The reward cells take a plain release on their frame.
  for (std::size_t i = 0; i < REWARDS.size(); ++i) {
    // The handler keeps only the cell's index; which item it means is read from `rewards` at the
    // release.
    if (engine::Node* cell = engine::findByTag(layout, REWARDS[i]))
      onTapped(engine::findByTag(cell, itemCell::FRAME), [this, i] { onRewardReleased(i); });
  }
  sendQuestList();
}

std::map<long, Value> taskLayer::questsOf(const Value& reply) {
  std::map<long, Value> out;
  // Unlike in `placed`, the first entry with a given number is kept and later ones are ignored.
  for (const numberedEntry& e : numberedEntries(reply, numberedKey::after(4, 2)))
    if (e.value->isTable() && !out.count(e.number)) out[e.number] = *e.value;
  return out;
}

std::map<long, Value> taskLayer::targetsOf(const Value& quest) {
  return placed(quest, "target", numberedKey::after(6, 2, 1, 3));
}

std::map<long, Value> taskLayer::giftsOf(const Value& quest) {
  return placed(quest, "gift", numberedKey::after(4, 2, 1, 4));
}

std::string taskLayer::progressText(const Value& target) {
  // Example: a `finishcount` of 3 and a `count` of 5 give "3/5"; with both missing the text is
  // "0/0".
  return target["finishcount"].asString("0") + "/" + target["count"].asString("0");
}

bool taskLayer::targetDone(const Value& target) {
  // 3 of 5 is not done, 5 of 5 is. With both fields missing, 0 >= 0 counts as done.
  return target["finishcount"].asNumber(0) >= target["count"].asNumber(0);
}

engine::Widget* taskLayer::row(long position) const {
  // Position 0 gives nullptr, which lets `selectedRow` use 0 for no selection.
  if (position < 1 || static_cast<std::size_t>(position) > rows.size()) return nullptr;
  return rows[static_cast<std::size_t>(position - 1)];
}

engine::Node* taskLayer::rewardCell(long place) const {
  if (place < 1 || place > static_cast<long>(REWARDS.size())) return nullptr;
  return engine::findByTag(layout, REWARDS[static_cast<std::size_t>(place - 1)]);
}

void taskLayer::updateListItem(const Value& reply) {
  ready = true;
  // 1. The empty tab; nothing of an earlier reply stays.
  setShown(layout, TAG_HINT, true);
  setShown(layout, TAG_EXPLORE, true);
  if (list) list->setVisible(true);
  setShown(layout, TAG_DETAIL, false);
  quests = questsOf(reply);
  // The old row pointers and the selection are dropped together, so updateDetail cannot reach a
  // row of the earlier list.
  rows.clear();
  selectedRow = 0;
  rewards = {};
  // A reply without the field leaves the number on display unchanged.
  if (reply.has("quest_count")) setText(layout, TAG_COUNT, reply["quest_count"].asString(""));

  // 3. One row per quest from position 1 up to the first gap.
  std::vector<long> shown;
  // Example: quests 1, 2 and 4 give rows for 1 and 2 only. Stopping at the gap keeps position p at
  // rows[p - 1], which row() depends on.
  for (long p = 1; quests.count(p); ++p) shown.push_back(p);
  rows = fillList(list, rowTemplate.get(), shown, [this](engine::Widget* r, long position, std::size_t) {
    const Value& quest = quests[position];
    setText(r, TAG_ROW_NAME, quest["name"].asString(""));
    setShown(r, TAG_ROW_FINISHED, quest["finish"].asInt(0) == 1);
    setShown(r, TAG_ROW_SELECTED, false);
    touchButton::attach(engine::findByTag(r, TAG_ROW_BUTTON),
                        [this, position](engine::Widget*, int) { updateDetail(position); });
  });
  // 2 and 4. With a quest to show, the detail panel in place of the hint, and quest 1 shown.
  if (rows.empty()) return;
  setShown(layout, TAG_DETAIL, true);
  setShown(layout, TAG_HINT, false);
  setShown(layout, TAG_EXPLORE, false);
  // Only valid once `rows` is assigned, since updateDetail finds its row there.
  updateDetail(1);
}

void taskLayer::updateDetail(long position) {
  engine::Widget* target = row(position);
  // This also protects the lookup below: operator[] on the map would insert an empty quest for an
  // unknown position.
  if (!target) return;
  const Value& quest = quests[position];
  // 1.
  for (const auto& t : TARGETS) {
    // All places are hidden first, because a quest may have fewer targets or rewards than the one
    // shown before.
    setShown(layout, t[0], false);
    setShown(layout, t[1], false);
  }
  for (int tag : REWARDS) setShown(layout, tag, false);
  rewards = {};
  // 2. The targets.
  for (const auto& [place, rec] : targetsOf(quest)) {
    // The index is not checked here, so targetsOf must return only places from 1 to the size of
    // TARGETS.
    const auto& tags = TARGETS[static_cast<std::size_t>(place - 1)];
    setShown(layout, tags[0], true);
    setShown(layout, tags[1], true);
    setText(layout, tags[0], rec["name"].asString(""));
    if (auto* progress = engine::findByTag<engine::Text>(layout, tags[1])) {
      progress->setString(progressText(rec));
      const engine::Color3B c = targetDone(rec) ? COLOR_GREEN_3B : COLOR_RED_3B;
      progress->setTextColor(engine::Color4B{c.r, c.g, c.b, 255});
    }
  }
  // 3. The rewards: the count is shown for one as well.
  for (const auto& [place, rec] : giftsOf(quest)) {
    const std::size_t i = static_cast<std::size_t>(place - 1);
    engine::Node* cell = rewardCell(place);
    // rewardCell returns nullptr for a place outside REWARDS, so this skip also keeps such a place
    // from being written to `rewards`.
    if (!cell) continue;
    cell->setVisible(true);
    itemCell::setFrameAndIcon(cell, rec);
    if (auto* count = engine::findByTag<engine::Text>(cell, itemCell::COUNT)) {
      count->setVisible(true);
      count->setString("x" + rec["Count"].asString(""));
    }
    // The cells are reused from quest to quest, so the effect is set in both cases and not left
    // from the previous reward.
    if (rec.has("level"))
      itemParticle(cell, rec["level"].asInt(0), true);
    else
      itemParticle(cell, 0, false);
    rewards[i] = reward{rec["ItemID"], rec["Count"]};
  }
  // 4.
  setText(layout, TAG_NPC, textUnder(quest, "npc"));
  setText(layout, TAG_DESC, textUnder(quest, "desc"));
  // 5.
  if (engine::Widget* before = row(selectedRow)) setShown(before, TAG_ROW_SELECTED, false);
  setShown(target, TAG_ROW_SELECTED, true);
  selectedRow = position;
}

void taskLayer::onQuestBuy(const Value& reply) {
  // Only the count changes; the quests, the rows and the selection stay as they are.
  if (reply.has("quest_count")) setText(layout, TAG_COUNT, reply["quest_count"].asString(""));
}

void taskLayer::onRewardReleased(std::size_t index) {
  // A place the current quest does not fill is empty in `rewards` and asks for nothing.
  if (!ready || index >= rewards.size() || !rewards[index]) return;
  // A reward without a usable id or count asks for nothing.
  askItemDetail(rewards[index]->itemId, rewards[index]->count);
}

void taskLayer::onBuy() {
  if (!ready) return;
  // The request is sent only on confirmation, and its callback captures nothing, so it does not
  // depend on this page still existing.
  engine::make<warnTip>(std::string(BUY_TEXT), [] { sendQuestBuy(); }, warnTip::Callback{}, screenForm::popup);
}

void taskLayer::onExplore() {
  if (!ready) return;
  openScreen("foundLayer", this, Value(true));
}

void taskLayer::onClose() {
  // No `ready` test here, so the page can be left before the list arrives. If `main` is gone or is
  // not a mainScene, the cast gives nullptr and nothing happens.
  if (auto* scene = dynamic_cast<mainScene*>(main.get())) scene->returnToMainPage();
}

void taskLayer::onHelp() {
  if (!ready) return;
  if (engine::Scene* scene = currentScene())
    scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
}
