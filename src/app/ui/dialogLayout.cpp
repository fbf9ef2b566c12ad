/*
 * Sets a layout's label text and picks a button's action; a set callback replaces the fallback and
 * never adds to it.
 */
#include "app/ui/dialogLayout.h"

#include "engine/ui/Text.h"

void setLabelText(engine::Node* layout, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(layout, tag)) label->setString(text);
}

void runCallbackOrFallback(const std::function<void()>& callback, const std::function<void()>& fallback) {
  if (callback) {
    callback();
  } else if (fallback) {
    fallback();
  }
}
