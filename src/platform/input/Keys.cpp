/*
 * Maps key codes to lower-case names and names back to codes through one table indexed by the
 * numeric value of Key. The table is built on the first lookup and only read afterwards. Code to
 * name is a bounds-checked index, while name to code lowers the text, tries a few alternative
 * spellings and then scans the same table, so a new key needs its name entered in one place.
 */
#include "platform/input/Keys.h"

#include <array>
#include <cctype>
#include <string>

namespace eng {
namespace {

using Names = std::array<const char*, size_t(Key::Count)>;

Names buildNames() {
  Names n{};
  // A slot that gets no name below reads as "" and not as null, which the string comparison in
  // keyFromName could not take.
  n.fill("");
  static const char* letters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
  // Counts on A to Z being consecutive in the enum: i = 2 lands on Key::C with "c". The digit,
  // keypad and function key loops need the same of their runs.
  for (int i = 0; i < 26; ++i) n[size_t(Key::A) + i] = letters[i];
  static const char* digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* pad[10] = {"keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4",
                                "keypad 5", "keypad 6", "keypad 7", "keypad 8", "keypad 9"};
  for (int i = 0; i < 10; ++i) {
    n[size_t(Key::Num0) + i] = digits[i];
    n[size_t(Key::Keypad0) + i] = pad[i];
  }
  static const char* fkeys[12] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
  for (int i = 0; i < 12; ++i) n[size_t(Key::F1) + i] = fkeys[i];
  auto set = [&n](Key k, const char* s) { n[size_t(k)] = s; };
  set(Key::Space, "space");
  set(Key::Enter, "enter");
  set(Key::Escape, "escape");
  set(Key::Backspace, "backspace");
  set(Key::Tab, "tab");
  set(Key::Delete, "delete");
  set(Key::Insert, "insert");
  set(Key::Home, "home");
  set(Key::End, "end");
  set(Key::PageUp, "page up");
  set(Key::PageDown, "page down");
  set(Key::Left, "left");
  set(Key::Right, "right");
  set(Key::Up, "up");
  set(Key::Down, "down");
  set(Key::LeftShift, "left shift");
  set(Key::RightShift, "right shift");
  set(Key::LeftCtrl, "left ctrl");
  set(Key::RightCtrl, "right ctrl");
  set(Key::LeftAlt, "left alt");
  set(Key::RightAlt, "right alt");
  set(Key::Minus, "-");
  set(Key::Equals, "=");
  set(Key::LeftBracket, "[");
  set(Key::RightBracket, "]");
  set(Key::Semicolon, ";");
  set(Key::Quote, "'");
  set(Key::Comma, ",");
  set(Key::Period, ".");
  set(Key::Slash, "/");
  set(Key::Backslash, "\\");
  set(Key::Backquote, "`");
  set(Key::KeypadPlus, "keypad +");
  set(Key::KeypadMinus, "keypad -");
  set(Key::KeypadMultiply, "keypad *");
  set(Key::KeypadDivide, "keypad /");
  set(Key::KeypadEnter, "keypad enter");
  set(Key::KeypadPeriod, "keypad .");
  return n;
}

const Names& names() {
  static const Names n = buildNames();
  return n;
}

}  // namespace

const char* keyName(Key k) {
  size_t i = size_t(k);
  // Key::Count and larger values fall outside the table and give "".
  return i < names().size() ? names()[i] : "";
}

Key keyFromName(std::string_view name) {
  std::string low;
  low.reserve(name.size());
  // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes.
  for (char c : name) low.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  if (low.empty()) return Key::Unknown;
  // a few spellings people type in console scripts
  if (low == "return") return Key::Enter;
  if (low == "esc") return Key::Escape;
  // A bare modifier name means the left key only; the right one needs its full name, "right
  // shift".
  if (low == "shift") return Key::LeftShift;
  if (low == "ctrl" || low == "control") return Key::LeftCtrl;
  if (low == "alt") return Key::LeftAlt;
  if (low == "+") return Key::KeypadPlus;
  // Starts at 1 because slot 0 is Unknown.
  for (size_t i = 1; i < names().size(); ++i)
    if (low == names()[i]) return Key(i);
  return Key::Unknown;
}

}  // namespace eng
