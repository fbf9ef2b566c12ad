// Constants shared by every screen: widget touch kinds, the login server's endpoint, colours, drawing
// orders, page tags and popup modes, feature levels, stone kinds and the colour markup of chat lines.
// They are read, never written.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Geometry.h"

// The kinds a widget's touch callback receives. TOUCH_ENDED is the "click" nearly every handler waits for.
inline constexpr int TOUCH_BEGAN = 0;
inline constexpr int TOUCH_MOVE = 1;
inline constexpr int TOUCH_ENDED = 2;
inline constexpr int TOUCH_CANCELED = 3;

// The login server. Its address is a deployment setting of the build (LOGIN_IP_ADDRESS in CMake).
#ifndef CLIENT_LOGIN_IP_ADDRESS
#define CLIENT_LOGIN_IP_ADDRESS "127.0.0.1"
#endif
inline constexpr const char LOGIN_IP_ADDRESS[] = CLIENT_LOGIN_IP_ADDRESS;
inline constexpr int LOGIN_PORT = 2400;

// Colours of widgets and labels, 0 to 255 per channel; the _4B ones with opacity.
// Particle colours are 0 to 1 per channel; the particle systems take them as they are.
struct Color4F {
  float r, g, b, a;
  constexpr bool operator==(const Color4F&) const = default;
};

inline constexpr engine::Color3B COLOR_WHITE_3B{255, 255, 255};
inline constexpr engine::Color3B COLOR_GREEN_3B{0, 255, 0};
inline constexpr engine::Color3B COLOR_RED_3B{255, 0, 0};
inline constexpr engine::Color4B COLOR_WHITE_4B{255, 255, 255, 255};
inline constexpr engine::Color4B COLOR_BLACK_4B{0, 0, 0, 255};
inline constexpr engine::Color4B COLOR_GRAY_4B{166, 166, 166, 255};
inline constexpr engine::Color4B COLOR_RED_4B{117, 15, 15, 255};
inline constexpr engine::Color3B COLOR_DISABLE{166, 166, 166};
inline constexpr engine::Color3B COLOR_TOUCH{117, 15, 15};
inline constexpr engine::Color3B COLOR_NORMAL{255, 255, 255};
inline constexpr engine::Color3B COLOR_RED{255, 0, 0};
inline constexpr engine::Color3B COLOR_YELLOW{251, 250, 177};

// Item quality particles by enhancement step (2 to 7); yellow also starts the drug-making effect.
inline constexpr Color4F COLOR_GREEN_4F{0.15f, 0.43f, 0.17f, 1.0f};
inline constexpr Color4F COLOR_BLUE_4F{0.11f, 0.28f, 0.41f, 1.0f};
inline constexpr Color4F COLOR_PURPLE_4F{0.44f, 0.16f, 0.42f, 1.0f};
inline constexpr Color4F COLOR_ORANGE_4F{0.59f, 0.31f, 0.12f, 1.0f};
inline constexpr Color4F COLOR_YELLOW_4F{0.6f, 0.47f, 0.07f, 1.0f};
inline constexpr Color4F COLOR_RED_4F{0.38f, 0.09f, 0.09f, 1.0f};

// Main pages: the layout tag of the bottom-menu button, also the id of the page the main scene shows.
// The skills button has the tag 73 and no constant.
inline constexpr int TAG_HALL = 70;
inline constexpr int TAG_FIGHT = 71;
inline constexpr int TAG_EQUIP = 72;
inline constexpr int TAG_PACKAGE = 74;
inline constexpr int TAG_CHAT = 2193;

// Modes of the item popups and of the enhancement and re-roll screens.
inline constexpr int FLAG_EQUIP = 1;
inline constexpr int FLAG_EQUIP_UPGRADE = 11;
inline constexpr int FLAG_EQUIP_REFRESH = 12;
inline constexpr int FLAG_PACKAGE = 2;
inline constexpr int FLAG_PACKAGE_UPGRADE = 21;
inline constexpr int FLAG_PACKAGE_REFRESH = 22;
inline constexpr int FLAG_FRIEND = 3;
inline constexpr int FLAG_RANK = 4;

// Pages of the activities screen.
inline constexpr int TAG_CDKEY = 1;
inline constexpr int TAG_EVERYDAY = 2;
inline constexpr int TAG_MONTH = 4;
inline constexpr int TAG_VIP = 5;

// Fight state.
inline constexpr int COMBAT_START = 1;
inline constexpr int COMBAT_END = 0;

// Drawing order of what is added to a scene or screen, lowest first.
inline constexpr int ZORDER_BK = 0;
inline constexpr int ZORDER_UI = 1;
inline constexpr int ZORDER_EFFECT = 2;
inline constexpr int ZORDER_TIP = 3;
inline constexpr int ZORDER_GUIDE = 4;
inline constexpr int ZORDER_CONNECT = 5;

// Where the "return" of a bottom-menu page leads.
inline constexpr int PRE_LAYER_HALL = 100;
inline constexpr int PRE_LAYER_FIGHT = 101;

// Character levels at which features open. A level of 0 (no character data yet) counts as open.
inline constexpr int OPEN_PK = 8;
inline constexpr int OPEN_EXERCISE = 10;
inline constexpr int OPEN_FOUND = 12;

// Stones by name and their kind, matched against the SortIdx of bag records. TABLE_STONE["强化石"]
// gives 200201; a name that is not a stone gives 0, which no bag record carries.
struct StoneKind {
  std::string_view name;
  int kind;
};
struct StoneTable {
  std::array<StoneKind, 9> entries;
  constexpr int operator[](std::string_view name) const {
    for (const StoneKind& e : entries) {
      if (e.name == name) return e.kind;
    }
    return 0;
  }
  constexpr auto begin() const { return entries.begin(); }
  constexpr auto end() const { return entries.end(); }
};
inline constexpr StoneTable TABLE_STONE{{{
    {"强化石", 200201},
    {"一阶强化石", 200202},
    {"二阶强化石", 200203},
    {"三阶强化石", 200204},
    {"四阶强化石", 200205},
    {"五阶强化石", 200206},
    {"六阶强化石", 200207},
    {"七阶强化石", 200208},
    {"洗炼石", 200209},
}}};

// Colour markup put around the parts of a chat line; COLOR_END closes each of them.
inline constexpr const char COLOR_BOY[] = "[color=4BADEB]";
inline constexpr const char COLOR_GIRL[] = "[color=F47FF4]";
inline constexpr const char WHO_UNKOWN[] = "[color=FF0000]";
inline constexpr const char OTHER_MSG[] = "[color=F6E9B4]";
inline constexpr const char MY_MSG[] = "[color=EAFF5E]";
inline constexpr const char COLOR_TIME[] = "[color=627068]";
inline constexpr const char COLOR_END[] = "[/color]";
