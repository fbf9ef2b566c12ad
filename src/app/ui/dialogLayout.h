// What every dialog does with its layout: load it, centre it on the screen, add it, and put a caller's
// text into a label of it; and what its buttons do first: the caller's callback, else the fallback.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

// The layout at `path`, centred on the visible screen and added to `parent`; never nullptr (a broken
// layout gives an empty node).
engine::Node* addCentredLayout(engine::Node* parent, const std::string& path);

// Sets the text of the label with `tag` inside `layout`; nothing when there is no such label.
void setLabelText(engine::Node* layout, int tag, const std::string& text);

// Runs `callback`, or `fallback` when there is no callback; nothing when neither is set.
void runCallbackOrFallback(const std::function<void()>& callback, const std::function<void()>& fallback);
