// Keys the engine reports. The values are stable (a recording stores them as numbers). The desktop's
// Escape key arrives as Back, the key that phones use to leave a screen.
#pragma once

namespace engine {

// clang-format off
enum class KeyCode : int {
  Unknown = 0,
  Back = 6,
  Menu = 15,
  Backspace = 7,
  Tab = 8,
  Enter = 35,
  Space = 59,
  Left = 26,
  Right = 27,
  Up = 28,
  Down = 29,
  Num0 = 76, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A = 124, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  F1 = 47, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

}  // namespace engine
