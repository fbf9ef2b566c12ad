/*
 * Puts the sentence built by textOf into the popup's label and lets the button close it; textOf is
 * static and needs no open popup.
 */
#include "app/scenes/layer/popups/successTip.h"

#include "app/ui/screenKit.h"
#include "engine/ui/Text.h"

successTip::successTip(const Value& record) : popupLayer("successTip", LAYOUT) {
  closeOnTap(widget<engine::Widget>(TAG_OK), this);
  if (auto* text = widget<engine::Text>(TAG_TEXT)) text->setString(textOf(record));
}

std::string successTip::textOf(const Value& record) {
  const Value& value = record["value"];
  return "购买成功,获得了" + (value.isNumber() ? value.asString("0") : std::string("0")) + "个金锭";
}
