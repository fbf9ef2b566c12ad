#include "app/ui/performEffect.h"

#include "engine/core/Logger.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"

performEffect::performEffect(const std::string& name) : flashEffect(LAYOUT) {
  getLayout()->setPosition(POS_X, POS_Y);
  // Split by characters, not by three-byte groups: a name with a Latin letter or digit in it would
  // otherwise be cut through the middle of the characters that follow.
  const std::vector<std::string_view> chars = engine::Utf8::split(name);
  for (std::size_t i = 0; i < CHAR_TAGS.size(); ++i) {
    auto* text = engine::findByTag<engine::Text>(getLayout(), CHAR_TAGS[i]);
    if (!text) {
      ENGINE_LOG_WARN("performEffect: no text node %d in %s", CHAR_TAGS[i], LAYOUT);
      continue;
    }
    text->setString(i < chars.size() ? std::string(chars[i]) : std::string());
  }
}
