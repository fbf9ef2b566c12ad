/*
 * Turns the reply into twelve slots, one per page, and opens on a random one. Arrows, swipes and
 * the opening page all go through showPage, which keeps currentFamily, chooseBook and pageIndex in
 * step with the page on view. Confirming leads from onConfirm through the warning dialog to
 * joinFamily, and onJoinFamily removes the layer. Codes are checked against SECT_NAMES both before
 * the dialog and before sending.
 */
#include "app/scenes/layer/selectFamilyLayer.h"

#include "app/common/Body.h"
#include "app/common/Value.h"
#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/data/randomName.h"
#include "app/ui/screenKit.h"
#include "app/ui/warnTip.h"
#include "engine/core/Logger.h"
#include "engine/text/Utf8.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

struct sectName {
  std::string_view code;
  std::string_view name;
};

constexpr std::array<sectName, selectFamilyLayer::FAMILY_COUNT> SECT_NAMES = {{
    {"emei", "峨嵋派"},
    {"wudu", "五毒教"},
    {"wuyue", "五岳剑派"},
    {"gumu", "古墓派"},
    {"tangmen", "唐门"},
    {"quanzhen", "全真教"},
    {"shaolin", "少林派"},
    {"wudang", "武当派"},
    {"longmen", "龙门镖局"},
    {"gaibang", "丐帮"},
    {"riyue", "日月神教"},
    {"xiaoyao", "逍遥派"},
}};

// The keys of the reply's entries: any six characters ("Family"), then the page number, 1 to 12.
constexpr numberedKey FAMILY_KEY = numberedKey::after(6, 2, 1, selectFamilyLayer::FAMILY_COUNT);

}  // namespace

// The returned view points into the string literals of SECT_NAMES, so it stays valid after the
// argument is gone.
std::optional<std::string_view> selectFamilyLayer::familyName(std::string_view code) {
  for (const sectName& s : SECT_NAMES)
    if (s.code == code) return s.name;
  return std::nullopt;
}

std::array<selectFamilyLayer::familyEntry, selectFamilyLayer::FAMILY_COUNT> selectFamilyLayer::readFamilies(
    const Value& reply) {
  std::array<familyEntry, FAMILY_COUNT> list;
  for (const numberedEntry& e : numberedEntries(reply, FAMILY_KEY)) {
    // Numbers start at 1 and slots at 0, so entry 12 lands in slot 11. A slot the reply does not
    // name keeps an empty code, which familyName does not find, so that page cannot be confirmed.
    list[static_cast<std::size_t>(e.number - 1)] = {(*e.value)["Desc"].asString(""),
                                                    (*e.value)["short"].asString("")};
  }
  return list;
}

selectFamilyLayer::selectFamilyLayer(const Value& reply)
    : myLayer("selectFamilyLayer"), familyList(readFamilies(reply)) {
  onReply(CMD_JOIN_FAMILY, &selectFamilyLayer::onJoinFamily);
  layout = addCentredLayout(this, LAYOUT);

  for (int tag : {TAG_EXIT, TAG_HELP}) {
    if (engine::Node* n = engine::findByTag(layout, tag)) n->setVisible(false);
  }
  // showPage hides only the frame it lit last, so all of them have to start hidden.
  for (int i = 0; i < FAMILY_COUNT; ++i) {
    if (engine::Node* frame = engine::findByTag(layout, TAG_FIRST_FRAME + i)) frame->setVisible(false);
  }
  // desc and pages must be set before labelPages and showPage, which pass over them when they are
  // null.
  desc = engine::findByTag<engine::Text>(layout, TAG_DESC);
  pages = engine::findByTag<engine::PageView>(layout, TAG_PAGES);
  labelPages();
  if (pages) {
    pages->addEventListener([this](engine::PageView* view, engine::PageView::EventType) {
      // The view's index is checked before it is narrowed to int and used as a slot.
      const long now = view->getCurrentPageIndex();
      if (now >= 0 && now < FAMILY_COUNT) showPage(static_cast<int>(now));
    });
  }
  onTapped(engine::findByTag(layout, TAG_LEFT), [this] { onLeft(); });
  onTapped(engine::findByTag(layout, TAG_RIGHT), [this] { onRight(); });
  touchButton::attach(engine::findByTag(layout, TAG_CONFIRM), [this](engine::Widget*, int) { onConfirm(); });

  showPage(static_cast<int>(randomName::randomIndex(FAMILY_COUNT)));
}

void selectFamilyLayer::labelPages() {
  // The server decides which sect stands on which page; the names drawn on a page and on its book
  // follow the reply rather than the layout's order.
  for (int i = 0; i < FAMILY_COUNT; ++i) {
    std::optional<std::string_view> name = familyName(familyList[static_cast<std::size_t>(i)].code);
    // A page with an unknown code keeps the layout's own names.
    if (!name) continue;
    engine::Node* page = pages ? pages->getPage(static_cast<std::size_t>(i)) : nullptr;
    if (auto* label = dynamic_cast<engine::Text*>(page ? engine::findByName(page, "name") : nullptr)) {
      label->setString(std::string(*name));
    }
    engine::Node* book = engine::findByTag(layout, TAG_FIRST_BOOK + i);
    if (auto* label = dynamic_cast<engine::Text*>(book ? engine::findByName(book, "name") : nullptr)) {
      std::string vertical;
      // The book's name runs downwards, one character to a line, split by UTF-8 character rather
      // than by byte. "唐门" has 2 characters and gets size 17; "五岳剑派" has 4 and gets 15.
      for (std::string_view c : engine::Utf8::split(*name)) {
        if (!vertical.empty()) vertical += '\n';
        vertical += c;
      }
      label->setString(vertical);
      label->setFontSize(engine::Utf8::length(*name) < 4 ? 17.0f : 15.0f);
    }
  }
}

void selectFamilyLayer::showPage(int index) {
  if (index < 0 || index >= FAMILY_COUNT) return;
  // Scrolls only when the view stands elsewhere. A swipe arrives here with the view already on the
  // page, so it starts no further scroll.
  if (pages && pages->getCurrentPageIndex() != index) pages->scrollToPage(static_cast<std::size_t>(index));
  const familyEntry& entry = familyList[static_cast<std::size_t>(index)];
  if (desc) desc->setString(DESC_INDENT + entry.desc);
  currentFamily = entry.code;
  // The old pair is put back before the new one is marked. The other way round, showing the same
  // page again would shrink its book and hide its frame. On the first call both pointers are null.
  if (chooseBook.book) chooseBook.book->setScale(1);
  if (chooseBook.frame) chooseBook.frame->setVisible(false);
  chooseBook = {engine::findByTag(layout, TAG_FIRST_BOOK + index),
                engine::findByTag(layout, TAG_FIRST_FRAME + index)};
  if (chooseBook.book) chooseBook.book->setScale(BOOK_SCALE);
  if (chooseBook.frame) chooseBook.frame->setVisible(true);
  pageIndex = index;
}

void selectFamilyLayer::onLeft() {
  // The arrows stop at the ends: page 0 has nothing to its left, page 11 nothing to its right.
  if (pageIndex > 0) showPage(pageIndex - 1);
}

void selectFamilyLayer::onRight() {
  if (pageIndex < FAMILY_COUNT - 1) showPage(pageIndex + 1);
}

void selectFamilyLayer::onConfirm() {
  std::optional<std::string_view> name = familyName(currentFamily);
  if (!name) {
    // A code the client does not know would go into the body bare and unchecked; the page cannot be
    // chosen, the others still can.
    ENGINE_LOG_WARN("selectFamilyLayer: page %d has no known sect", pageIndex + 1);
    return;
  }
  std::string text = std::string(CONFIRM_TEXT) + std::string(*name) + "?";
  // The dialog's callback may run after this layer has gone, so it holds a weak reference and then
  // does nothing.
  engine::WeakRef<selectFamilyLayer> self(this);
  engine::make<warnTip>(
      std::move(text),
      [self] {
        if (selectFamilyLayer* layer = self.get()) layer->joinFamily();
      },
      warnTip::Callback{}, screenForm::shaded);
}

void selectFamilyLayer::joinFamily() {
  // currentFamily is read when the button is pressed, not when the dialog opened, so the code is
  // checked again before it goes into the body bare.
  if (!familyName(currentFamily)) return;
  if (std::optional<std::string> body = Body().bare("Family", Value(currentFamily)).str()) {
    net::getInstance().sendPacket(CMD_JOIN_FAMILY, *body);
  }
}

void selectFamilyLayer::onJoinFamily(const Value& reply) {
  // A missing result counts as 0 and leaves the layer open for another choice. Removal comes last
  // because it may release the layer.
  if (reply["result"].asInt(0) == 1 && getParent()) removeFromParent();
}
