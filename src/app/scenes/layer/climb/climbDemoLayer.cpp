/*
 * Builds a gate's stage rows once from the opening reply and afterwards changes only their mode
 * and button pictures, and the counter. The constructor fills `rows` and `maxKind` before it calls
 * sweepSwitch, which derives each row's mode from them and the shared switch. A tap goes through
 * onFight, which reads that mode and the counters to refuse, sweep or fight.
 */
#include "app/scenes/layer/climb/climbDemoLayer.h"

#include <string>

#include "app/common/cmd.h"
#include "app/common/functions.h"
#include "app/data/recordNumbers.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/climb/climbLayer.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/trialRequests.h"
#include "app/ui/listFiller.h"
#include "app/ui/screenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

constexpr engine::Color3B ROW_COLOURS[6] = {{152, 151, 150}, {255, 255, 255}, {144, 229, 144},
                                            {100, 100, 246}, {247, 112, 247}, {251, 158, 94}};

// A counter as the server counts it; a missing or unreadable one counts 0.
long long countOf(const Value& v) {
  return wholeNumberOf(v).value_or(0);
}

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* t = engine::findByTag<engine::Text>(root, tag)) t->setString(text);
}

}  // namespace

engine::Color3B climbDemoLayer::rowColour(long position) {
  // Positions 1 to 6 give indices 0 to 5, 7 starts again at 0 and 9 gives 2. Anything below 1
  // takes the first colour, which keeps the index from going negative.
  const long i = position < 1 ? 0 : (position - 1) % 6;
  return ROW_COLOURS[i];
}

climbDemoLayer::climbDemoLayer(const Value& reply) : popupLayer(NAME, LAYOUT, {}, screenForm::popup) {
  onReply(CMD_TOLLGATE_LIST_EXT, &climbDemoLayer::onTollgateListExt);
  onReply(CMD_QUICK_FIGHT_REPORT, &climbDemoLayer::onQuickFightReport);

  const climbLayer::gate* gate = climbLayer::gateOf(countOf(reply["gatetype"]));
  // An unknown gate type gives 0 here and an empty title below.
  gatetype = gate ? gate->type : 0;
  maxKind = countOf(reply["max_kind"]);

  // 1 and 2. The rows in position order ("item1" to "item9"); the tip panel goes back in after them.
  auto* list = widget<engine::ListView>(TAG_LIST);
  // This reference keeps the tip panel alive while the list is refilled, until it is pushed back
  // in as the last item.
  engine::Ref<engine::Widget> tip(widget<engine::Widget>(TAG_TIP));
  std::vector<numberedEntry> stages;
  // The entries come in order of number, so comparing with the last one kept is enough to drop
  // duplicates; the first of them stays.
  for (const numberedEntry& e : numberedEntries(reply, numberedKey::of("item", 1, 1, MOST_STAGES)))
    if (stages.empty() || stages.back().number != e.number) stages.push_back(e);
  fillList(list, widget<engine::Widget>(TAG_ROW), stages, [&](engine::Widget* row, const numberedEntry& e, std::size_t) {
    const Value& stage = *e.value;
    if (auto* image = engine::findByTag<engine::ImageView>(row, TAG_IMAGE)) {
      // The picture's name comes from the server: a plain file name only, else the layout's picture.
      if (auto name = plainFileName(stage["img"])) image->loadTexture(IMAGE_PREFIX + *name);
      image->setColor(rowColour(e.number));
      image->setOpacity(ROW_OPACITY);
    }
    setText(row, TAG_NAME, stage["short"].asString(""));
    setText(row, TAG_LEVEL, LEVEL_TEXT + stage["score"].asString(""));
    rows.push_back({row, engine::findByTag<engine::Button>(row, TAG_FIGHT), e.number, fightMode::challenge});
  });
  // Each handler carries an index and not the address of a row, which would be lost if the vector
  // ever moved its elements.
  for (std::size_t i = 0; i < rows.size(); ++i)
    touchButton::attach(rows[i].fight, [this, i](engine::Widget*, int) { onFight(i); });

  // 3 and 4.
  setText(layout, TAG_TITLE, gate ? gate->name : "");
  refreshCount(reply);
  if (list && tip) {
    list->pushBackCustomItem(tip.get());
    list->scrollToBottom(SCROLL_TIME);
  }

  // 5.
  sweepBox = widget<engine::CheckBox>(TAG_SWEEP_SWITCH);
  if (sweepBox) {
    // The box is set before the listener is added, so showing the stored state cannot be taken for
    // a tap.
    sweepBox->setSelected(playerData::getInstance().setList.climb);
    sweepBox->addEventListener([this](engine::CheckBox* box, engine::CheckBox::EventType) {
      playerData::getInstance().setList.climb = box->isSelected();
      sweepSwitch();
    });
  }
  // Called even without a switch in the layout, since the shared setting may already be on from
  // another gate.
  sweepSwitch();
}

void climbDemoLayer::sweepSwitch() {
  const bool on = playerData::getInstance().setList.climb;
  for (stageRow& r : rows) {
    // With `maxKind` 3 and the switch on, stages 1 to 3 turn to sweep and 4 upwards stay on
    // challenge. Switching off passes this test for every row and returns them all to challenge.
    if (on && r.position > maxKind) continue;  // later stages keep their look and mode
    r.mode = on ? fightMode::sweep : fightMode::challenge;
    if (!r.fight) continue;
    const char* image = on ? IMAGE_SWEEP : IMAGE_CHALLENGE;
    r.fight->loadTextures(image, image);
    if (engine::Node* mark = engine::findByTag(r.fight, TAG_CHALLENGE_MARK)) mark->setVisible(!on);
  }
}

void climbDemoLayer::refreshCount(const Value& reply) {
  count = countOf(reply["count"]);
  maxCount = countOf(reply["max_count"]);
  setText(layout, TAG_COUNTER, std::to_string(count) + "/" + std::to_string(maxCount));
}

void climbDemoLayer::onTollgateListExt(const Value& reply) {
  refreshCount(reply);
}

void climbDemoLayer::onFight(std::size_t i) {
  if (i >= rows.size()) return;
  // The counters are the server's last word; nothing is counted down here after a tap. If both are
  // missing they read 0 and 0, which also counts as the limit reached.
  if (count >= maxCount) {
    showTip(LIMIT_TIP);
    return;
  }
  const int kind = static_cast<int>(rows[i].position);
  if (rows[i].mode == fightMode::sweep) {
    sendTrialSweep(kind, gatetype + 2);
    return;
  }
  sendTrialFight(kind, gatetype + 2);
  // The fight view becomes the page: the hall goes, and the trial screens with it.
  if (mainScene* main = mainScene::current()) main->showFightPage();
}

void climbDemoLayer::onQuickFightReport(const Value& reply) {
  const auto* make = reloadModule<mainScene::profitFactory>("profitLayer");
  // Without a registered factory the report is dropped silently, and a factory that returns
  // nothing adds nothing.
  if (!make || !*make) return;
  if (engine::Ref<engine::Node> report = (*make)(PROFIT_QUICK_FIGHT, reply)) addChild(report.get());
}
