// Appends a marked-up text to a scrolling list (chat, the fight and world-boss logs, the NPC
// dialogue, the notice board): one entry per line of the text, each wrapped at `length` less 10, in
// `color` where the text is unmarked (white when not given). Before appending, the oldest entries go
// for as long as the list holds 50 or more, so after a message of several lines the list may hold
// 49 plus that many.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {
class ListView;
}

inline constexpr std::size_t LIST_ENTRY_LIMIT = 50;

void onInsertItem(engine::ListView* listView, std::string_view msg, float length,
                  std::optional<engine::Color3B> color = std::nullopt);
