#pragma once
/// Keyboard keys by our own codes, so game code never sees SDL. Names are lower case ("a", "space",
/// "left shift", "-", "keypad +") and match case-insensitively.
#include <cstdint>
#include <string_view>

namespace eng {

enum class Key : uint16_t {
  Unknown = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Space, Enter, Escape, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, Backquote,
  KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadEnter, KeypadPeriod,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

/// The key's name ("" for Unknown).
const char* keyName(Key k);
/// The key with that name (case-insensitive), Unknown when there is none.
Key keyFromName(std::string_view name);

}  // namespace eng
