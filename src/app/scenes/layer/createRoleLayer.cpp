#include "app/scenes/layer/createRoleLayer.h"

#include "app/common/Body.h"
#include "app/common/cmd.h"
#include "app/common/functions.h"
#include "app/common/net.h"
#include "app/common/touchButton.h"
#include "app/data/randomName.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/text/Utf8.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Widget.h"

namespace {

// One character of valid UTF-8 at the start of `text`: its code point and length, or nothing for a
// malformed, overlong or surrogate sequence.
std::optional<std::pair<char32_t, std::size_t>> strictChar(std::string_view text) {
  const std::size_t n = engine::Utf8::charLength(text);
  const auto lead = static_cast<unsigned char>(text[0]);
  if (n == 1) {
    if (lead >= 0x80) return std::nullopt;
    return std::make_pair(char32_t{lead}, n);
  }
  const char32_t c = engine::Utf8::decode(text);
  const char32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
  if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  return std::make_pair(c, n);
}

// Characters beyond ASCII that read as part of a name to the notation but that a player cannot see
// or tell apart from a blank: C1 controls, blanks of other scripts, zero-width and direction marks,
// fillers, the byte order mark, and the replacement character of a broken text.
bool isHiddenOrBlank(char32_t c) {
  return (c >= 0x80 && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F || c == 0x1160 ||
         c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
         (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0x3164 || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF0 && c <= 0xFFFF) || (c >= 0xE0000 && c <= 0xE007F);
}

bool isAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

createRoleLayer::createRoleLayer(const std::string&) : myLayer("createRoleLayer") {
  layout = addCentredLayout(this, LAYOUT);

  for (int tag : {TAG_EXIT, TAG_HELP}) {
    if (engine::Node* n = engine::findByTag(layout, tag)) n->setVisible(false);
  }

  onTapped(engine::findByTag(layout, TAG_MALE), [this] { selectGender(1); });
  onTapped(engine::findByTag(layout, TAG_FEMALE), [this] { selectGender(2); });

  if (engine::Node* holder = engine::findByTag(layout, TAG_NAME_HOLDER)) {
    const engine::Size area = holder->getContentSize();
    const engine::Vec2 middle(area.width / 2, area.height / 2);
    auto back = engine::ImageView::create();
    back->loadTexture(FIELD_IMAGE);
    back->setScale9Enabled(true);
    back->ignoreContentAdaptWithSize(false);
    back->setContentSize(engine::Size(FIELD_WIDTH, FIELD_HEIGHT));
    back->setPosition(middle);
    holder->addChild(back.get());

    auto field = engine::TextField::create(PLACEHOLDER, FIELD_FONT, FIELD_FONT_SIZE);
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize(engine::Size(FIELD_WIDTH, FIELD_HEIGHT));
    field->setMaxLengthEnabled(true);
    field->setMaxLength(FIELD_MAX_LENGTH);
    field->setPosition(middle);
    field->addEventListener([this](engine::TextField*, engine::TextField::EventType type) {
      if (type == engine::TextField::EventType::DETACH_WITH_IME) onEditingEnded();
    });
    holder->addChild(field.get());
    editBox = field.get();
  }

  touchButton::attach(engine::findByTag(layout, TAG_RANDOM),
                      [this](engine::Widget*, int) { drawRandomName(); });
  touchButton::attach(engine::findByTag(layout, TAG_CONFIRM), [this](engine::Widget*, int) { onConfirm(); });
}

std::string createRoleLayer::trimName(std::string_view text) {
  return trimBlanks(text);
}

std::optional<std::string> createRoleLayer::lengthTip(std::string_view trimmed) {
  const std::size_t characters = engine::Utf8::length(trimmed);
  if (characters > NAME_LONGEST) return std::string(TIP_TOO_LONG);
  if (characters < NAME_SHORTEST) return std::string(TIP_TOO_SHORT);
  return std::nullopt;
}

bool createRoleLayer::isBareName(std::string_view name) {
  if (name.empty() || name == "true" || name == "false" || name == "nil") return false;
  bool first = true;
  while (!name.empty()) {
    auto ch = strictChar(name);
    if (!ch) return false;
    const auto [c, n] = *ch;
    if (c < 0x80) {
      const char a = static_cast<char>(c);
      const bool ok = isAsciiLetter(a) || a == '_' || (!first && isAsciiDigit(a));
      if (!ok) return false;
    } else if (isHiddenOrBlank(c)) {
      return false;
    }
    name.remove_prefix(n);
    first = false;
  }
  return true;
}

std::optional<std::string> createRoleLayer::confirmTip(std::string_view fieldText) {
  const std::string name = trimName(fieldText);
  if (name.empty() || name == PLACEHOLDER) return std::string(TIP_EMPTY);
  if (isFilterWord(name)) return std::string(TIP_FILTER);
  if (haveSpecial(name) || !isBareName(name) || !fontCanDraw(name, FIELD_FONT))
    return std::string(TIP_SPECIAL);
  // The field's own rule runs when editing ends; a name that reached the field another way (or an
  // editing that never ended) meets it here.
  return lengthTip(name);
}

std::optional<std::string> createRoleLayer::roleBody(std::string_view name, int gender) {
  if (!isBareName(name)) return std::nullopt;
  return Body().separator(", ").bare("RoleName", Value(name)).field("Gender", gender).str();
}

void createRoleLayer::selectGender(int which) {
  if (which == gender || !layout) return;
  auto* button = engine::findByTag(layout, which == 1 ? TAG_MALE : TAG_FEMALE);
  if (!button) return;
  gender = which;
  engine::Node* marker = engine::findByTag(layout, TAG_MARKER);
  if (marker && button->getParent()) marker->setPosition(button->getParent()->getPosition());
}

void createRoleLayer::drawRandomName() {
  if (editBox) editBox->setString(randomName::_getRandomName(gender));
}

void createRoleLayer::onEditingEnded() {
  // A blank field, or an editing ended by a touch on the confirm button, is left to the confirm, whose
  // checks include this rule: one tip, not two.
  if (!editBox || isBlankText(editBox->getString())) return;
  if (layout && engine::Widget::getFocusedWidget() == engine::findByTag(layout, TAG_CONFIRM)) return;
  if (std::optional<std::string> tip = lengthTip(trimName(editBox->getString()))) {
    showTip(*tip);
    editBox->setString("");
  }
}

void createRoleLayer::onConfirm() {
  if (!editBox || !layout) return;
  const std::string text = editBox->getString();
  if (std::optional<std::string> tip = confirmTip(text)) {
    showTip(*tip);
    if (*tip == TIP_TOO_LONG || *tip == TIP_TOO_SHORT) editBox->setString("");
    return;
  }
  const std::string name = trimName(text);
  std::optional<std::string> body = roleBody(name, gender);
  if (!body) {
    showTip(TIP_SPECIAL);
    return;
  }
  net::getInstance().sendPacket(CMD_CREATE_ROLE, *body);
  // The empty layer stays until its scene goes; the server decides what comes next.
  engine::Ref<engine::Node> keep(layout);
  editBox = nullptr;
  layout = nullptr;
  keep->removeFromParent();
}
