// The small rules every screen shares, written once:
//
//   engine::Node* layout = addCentredLayout(this, LAYOUT);       // the layout, centred, added
//   auto* name = engine::findByTag<engine::Text>(layout, 42);    // typed lookup (engine)
//   onTapped(engine::findByTag(layout, TAG_LEFT), [this] { onLeft(); });
//   closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
//   showTip("请输入您的大名！");                                  // on the current scene, at ZORDER_TIP
//
// A button with the game's behaviour (tint, click sound, lock-out, tutorial event) gets it from
// touchButton::attach; onTapped is for the widgets that take a plain touch (tabs, arrows, list rows).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Node;
class Scene;
}  // namespace engine
class tipLayer;

// The close button and the help button of every popup layout.
inline constexpr int TAG_EXIT = 1000;
inline constexpr int TAG_HELP = 1001;

// Loads the layout at `path` and adds it to `parent` at `z`, its middle (the anchor is set to the
// middle whatever the file says) at the middle of the visible screen. Never nullptr: a layout that
// cannot be used gives an empty node, which the loader has logged. The parent owns the node.
engine::Node* addCentredLayout(engine::Node* parent, const std::string& path, int z = 0);

// The scene the screens put things on: the shell's current scene (the one last entered, even while
// a fade still shows the one before), else the scene the engine runs; nullptr before any scene.
engine::Scene* currentScene();

// A floating tip with `text` on the current scene at ZORDER_TIP. nullptr when there is no scene.
tipLayer* showTip(std::string_view text);

// Runs `fn` at the end of a touch on `node` (a widget): the plain listener, without the button
// behaviour. False, and nothing attached, when `node` is not a widget.
bool onTapped(engine::Node* node, std::function<void()> fn);

// The button behaviour on `button`, whose press removes `screen` from its parent. The screen is held
// weakly: a press after it went does nothing. False when `button` is not a button.
bool closeOnTap(engine::Node* button, engine::Node* screen);
