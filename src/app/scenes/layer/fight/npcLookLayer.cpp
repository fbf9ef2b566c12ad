/*
 * Shows one character's card and turns touches on its buttons into requests to the server. The
 * constructor draws the record it is given, and later replies redraw the same card in place, so a
 * dialog can go on from page to page without a new layer. A touched action button goes through
 * onFunction, which may close the card, send the action or do nothing. Both ways out, close and
 * onExit, first clear the fight view's reference to the card, which is reached through the parent.
 */
#include "app/scenes/layer/fight/npcLookLayer.h"

#include <map>
#include <string>

#include "app/common/cmd.h"
#include "app/common/functions.h"
#include "app/common/numberedEntries.h"
#include "app/common/onInsertItem.h"
#include "app/common/serverCommandId.h"
#include "app/common/touchButton.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// The text lines after the first, in the order they are shown.
constexpr const char* LINES[] = {"long", "per", "status", "klong", "age", "message"};

}  // namespace

npcLookLayer::npcLookLayer(const Value& record) : myLayer(NAME, screenForm::popup) {
  onReply(CMD_POP_WINDOW, &npcLookLayer::onPage);
  onReply(CMD_NPC_DIALOG, &npcLookLayer::onPage);
  onReply(CMD_CLOSE_DIALOG, &npcLookLayer::onCloseDialog);
  layout = addCentredLayout(this, LAYOUT);
  panel = engine::findByTag<engine::Widget>(layout, TAG_PANEL);
  if (panel) {
    text = engine::findByTag<engine::ListView>(panel, TAG_TEXT);
    portrait = engine::findByTag<engine::Sprite>(panel, TAG_PORTRAIT);
    touchButton::attach(engine::findByTag(panel, TAG_CLOSE), [this](engine::Widget*, int) { close(); });
  }
  onUpdateNpclook(record);
}

void npcLookLayer::onPage(const Value& t) {
  onUpdateNpclook(t);
}

void npcLookLayer::onCloseDialog(const Value&) {
  close();
}

// Replaces the whole content apart from the portrait, which can stay from the page before. Without
// the panel there is nothing to draw on, so the record is ignored.
void npcLookLayer::onUpdateNpclook(const Value& t) {
  if (!panel) return;
  // 1. Empty.
  if (text) text->removeAllItems();
  for (engine::Ref<engine::Button>& b : buttons)
    if (b->getParent()) b->removeFromParent();
  buttons.clear();
  // 2. The buttons by number; of two with the same number the later one counts.
  std::map<long, const Value*> actions;
  for (const numberedEntry& e : numberedEntries(t, numberedKey::of("Button", 1)))
    if (e.value->isTable()) actions[e.number] = e.value;
  // 3. The portrait, unless the record leaves it.
  // Portraits are numbered from 1.
  const Value& head = t["headimg"];
  // A headimg that is missing, 0 or no whole number counts as 0 here and keeps the present
  // picture.
  if (portrait && wholeNumberOf(head).value_or(0) > 0) {
    if (std::optional<std::string> frame = numberImage("head/head_", head, ".png"))
      portrait->setImageName(*frame);
  }
  // 4-5. The lines.
  if (text) {
    std::string first = t["name"].asString() + t["short"].asString();
    // The title follows name and short on the same line: "A", "B" and "C" give "AB  【C】".
    if (const std::string title = t["title"].asString(); !title.empty()) first += "  【" + title + "】";
    if (!first.empty()) onInsertItem(text, first, LINE_WIDTH);
    for (const char* key : LINES) {
      const std::string line = t[key].asString();
      if (!line.empty()) onInsertItem(text, line, LINE_WIDTH);
    }
  }
  // 6. The action buttons along the bottom of the panel.
  const Value id = t["id"];
  for (const auto& [number, entry] : actions) {
    const Value& e = *entry;
    engine::Ref<engine::Button> button = engine::Button::create(BUTTON_PICTURE, BUTTON_PICTURE);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(BUTTON_WIDTH, BUTTON_HEIGHT));
    button->setAnchorPoint(engine::Vec2(0, 0));
    // Placed by how many buttons exist already, not by number: entries 2 and 5 alone stand at 0
    // and at BUTTON_STEP, without a gap.
    button->setPosition(BUTTON_STEP * static_cast<float>(buttons.size()), 0);
    button->setTitleFontName(BUTTON_FONT);
    button->setTitleFontSize(BUTTON_FONT_SIZE);
    button->setTitleText(e["caption"].asString());
    // An entry without a cmd goes on with the dialog. One whose cmd is not accepted gets no
    // command, and its button can then only close the card, if its value is 0.
    const std::optional<int> cmd =
        e.has("cmd") ? serverCommandId(e["cmd"]) : std::optional<int>(CMD_NPC_DIALOG);
    // The callback needs its own value and id, because the record may be gone by the time of the
    // touch.
    const Value value = e["value"];
    touchButton::attach(
        button.get(), [this, cmd, value, id](engine::Widget*, int) { onFunction(cmd, value, id); },
        BUTTON_LOCK);
    if (e["finish"].flag()) {
      engine::Ref<engine::Sprite> ribbon = engine::Sprite::create(RIBBON);
      ribbon->setAnchorPoint(engine::Vec2(0, 0));
      ribbon->setPosition(RIBBON_X, 0);
      ribbon->setName(RIBBON_NAME);
      engine::Ref<engine::Text> done = engine::Text::create(RIBBON_TEXT, RIBBON_FONT, RIBBON_FONT_SIZE);
      done->setTextColor(engine::Color4B(255, 255, 255, 255));
      const engine::Size size = ribbon->getContentSize();
      done->setPosition(size.width / 2, size.height / 2);
      done->setRotation(45);
      ribbon->addChild(done.get());
      button->addChild(ribbon.get());
    }
    panel->addChild(button.get());
    buttons.push_back(button);
  }
}

void npcLookLayer::onFunction(std::optional<int> cmd, const Value& value, const Value& id) {
  // A value of 0 only closes.
  if (value.isNumber() && value.asNumber(-1) == 0) {
    close();
    return;
  }
  if (!cmd || value.isNil() || id.isNil()) return;
  // When nothing was sent the card stays open. After other commands than CMD_FIGHT_OB it also
  // stays, ready for the next page.
  if (!sendDialogAction(*cmd, id, value)) return;
  if (*cmd != CMD_FIGHT_OB) return;
  // Watching a fight ends the exploration: the map and the list close with the card.
  if (auto* view = dynamic_cast<fightLayer*>(getParent())) {
    view->closeMapScene();
    view->closeNpcScene();
  }
  close();
}

// The order matters: forgetMe needs the parent, and the removal comes last because it may release
// the card, after which no member may be touched.
void npcLookLayer::close() {
  forgetMe();
  removeEventListener();
  if (getParent()) removeFromParent();
}

void npcLookLayer::onExit() {
  // The touch outside the card removes it by the base layer's rule: the same road out.
  forgetMe();
  removeEventListener();
  myLayer::onExit();
}

// Clears the reference only if it still points to this card, so a card that has taken its place is
// kept. A second call finds no match and changes nothing, which lets close and onExit both make
// it.
void npcLookLayer::forgetMe() {
  if (auto* view = dynamic_cast<fightLayer*>(getParent()); view && view->popWindow.get() == this)
    view->popWindow = {};
}
