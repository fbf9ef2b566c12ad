// What the dialogs share besides the screen kit: a caller's text put into a label of the layout, and
// what their buttons do first: the caller's callback, else the fallback.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// Sets the text of the label with `tag` inside `layout`; nothing when there is no such label.
void setLabelText(engine::Node* layout, int tag, const std::string& text);

// Runs `callback`, or `fallback` when there is no callback; nothing when neither is set.
void runCallbackOrFallback(const std::function<void()>& callback, const std::function<void()>& fallback);
