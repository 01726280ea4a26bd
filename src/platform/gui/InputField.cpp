/*
 * Holds and edits the text of an entry field as UTF-8, always at its end. Typed text is decoded
 * into code points, filtered one at a time against the text accepted so far, then encoded back.
 * Replacing the whole text skips that filter and only cuts it to the limit. Code that changes the
 * text calls updateLabel() before it raises onValueChanged, so listeners find the label current.
 * Focus is a flag here paired with a registration in GuiService, and losing it raises onEndEdit.
 */
#include "platform/gui/InputField.h"

#include <cstring>

#include "platform/core/Scene.h"
#include "platform/gui/GuiService.h"

namespace eng {

REGISTER_COMPONENT(InputField)

int utf8Length(const std::string& s) {
  // Counts every byte that is not a continuation byte (10xxxxxx), so "é" (C3 A9) counts as one.
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void appendUtf8(std::string& s, char32_t c) {
  if (c < 0x80) {
    s.push_back(char(c));
  } else if (c < 0x800) {
    s.push_back(char(0xC0 | (c >> 6)));
    s.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(char(0xE0 | (c >> 12)));
    s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(char(0x80 | (c & 0x3F)));
  } else {
    s.push_back(char(0xF0 | (c >> 18)));
    s.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(char(0x80 | (c & 0x3F)));
  }
}

namespace {

std::vector<char32_t> decodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length; 0 means it cannot start one, such as a
    // stray continuation byte.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + size_t(len) > s.size()) {  // a broken byte: skip it
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits; each following byte adds six. C3 A9 gives 3, then 3 << 6
    // | 0x29 = 0xE9.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    out.push_back(cp);
    i += size_t(len);
  }
  return out;
}

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isLetter(char32_t c) { return isAsciiLetter(c) || c >= 0xC0; }

// Cuts at the lead byte of the first code point past the limit, so no character is split. With
// limit 3, "abcd" is cut at 'd', where n is already 3.
void truncateTo(std::string& s, int limit) {
  if (limit <= 0 || utf8Length(s) <= limit) return;
  int n = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == limit) {
      s.resize(i);
      return;
    }
}

}  // namespace

// The focus flag and onValidateInput are left out, so a copy starts unfocused and unfiltered. A
// new field that copies should carry must be added here by hand.
InputField::InputField(const InputField& o)
    : Selectable(o),
      placeholder(o.placeholder),
      characterLimit(o.characterLimit),
      characterValidation(o.characterValidation),
      lineType(o.lineType),
      readOnly(o.readOnly),
      fontSize(o.fontSize),
      textColor(o.textColor),
      textComponent(o.textComponent),
      placeholderGraphic(o.placeholderGraphic),
      onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit),
      text_(o.text_) {}

void InputField::visit(FieldVisitor& v) {
  Super::visit(v);
  v("text", text_);
  v("placeholder", placeholder);
  v("characterLimit", characterLimit);
  v("characterValidation", characterValidation);
  v("lineType", lineType);
  v("readOnly", readOnly);
  v("fontSize", fontSize);
  v("textColor", textColor);
  v("textComponent", textComponent);
  v("placeholderGraphic", placeholderGraphic);
  v("onValueChanged", onValueChanged.persistent);
  v("onEndEdit", onEndEdit.persistent);
}

void InputField::onDisable() { deactivate(); }

char32_t InputField::validate(const std::string& text, int index, char32_t c) const {
  if (onValidateInput) return onValidateInput.fn(text, index, c);
  switch (characterValidation) {
    case CharacterValidation::None: return c;
    case CharacterValidation::Integer:
      if (isDigit(c)) return c;
      if (c == '-' && index == 0 && text.find('-') == std::string::npos) return c;
      return 0;
    case CharacterValidation::Decimal:
      if (isDigit(c)) return c;
      if (c == '-' && index == 0 && text.find('-') == std::string::npos) return c;
      // Either separator rules out both: after "1,5" a '.' is dropped.
      if ((c == '.' || c == ',') && text.find('.') == std::string::npos && text.find(',') == std::string::npos)
        return c;
      return 0;
    case CharacterValidation::Alphanumeric: return isDigit(c) || isAsciiLetter(c) ? c : 0;
    case CharacterValidation::Name: {
      // At index 0 a space stands in for the previous character, so the first letter is
      // capitalised: "anna maria" becomes "Anna Maria". After a non-ASCII letter this is its last
      // byte, which still counts as inside a word.
      char32_t prev = index > 0 && !text.empty() ? char32_t(static_cast<unsigned char>(text.back())) : ' ';
      if (isLetter(c)) {
        // capitals start words, the rest is lower case
        if (prev == ' ' && c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (prev != ' ' && c >= 'A' && c <= 'Z') return c - 'A' + 'a';
        return c;
      }
      if (c == ' ' && index > 0 && prev != ' ') return c;
      if (c == '\'' && index > 0 && prev != '\'') return c;
      return 0;
    }
    case CharacterValidation::EmailAddress: {
      if (isDigit(c) || isAsciiLetter(c)) return c;
      if (c == '@') return text.find('@') == std::string::npos ? c : 0;
      if (c == '.') return index > 0 && !text.empty() && text.back() != '.' ? c : 0;
      static const char* ok = "!#$%&'*+-/=?^_`{|}~";
      // strchr narrows its argument to char, so without the c < 128 test 0x12B would match '+'.
      return c < 128 && std::strchr(ok, int(c)) ? c : 0;
    }
  }
  return c;
}

bool InputField::hasRoom() const { return characterLimit <= 0 || utf8Length(text_) < characterLimit; }

void InputField::insert(const std::string& utf8) {
  if (readOnly) return;
  std::string before = text_;
  for (char32_t c : decodeUtf8(utf8)) {
    if ((c == '\n' || c == '\r') && lineType == LineType::SingleLine) continue;
    if (c < 0x20 && c != '\n') continue;  // control characters never enter the text
    if (!hasRoom()) break;
    // Validates against the growing text, so one call obeys the same rules as single keystrokes:
    // "1.2.3" in a Decimal field enters as "1.23".
    char32_t r = validate(text_, utf8Length(text_), c);
    if (r != 0) appendUtf8(text_, r);
  }
  if (text_ != before) {
    updateLabel();
    onValueChanged.invoke(text_);
  }
}

void InputField::backspace() {
  if (readOnly || text_.empty()) return;
  // Steps back over continuation bytes to the lead byte, removing a whole code point.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  text_.resize(i);
  updateLabel();
  onValueChanged.invoke(text_);
}

void InputField::setText(const std::string& s) {
  std::string t = s;
  // Cutting comes before the comparison: with limit 3 and text "abc", setting "abcd" changes
  // nothing and raises no event.
  truncateTo(t, characterLimit);
  if (t == text_) return;
  text_ = std::move(t);
  updateLabel();
  onValueChanged.invoke(text_);
}

void InputField::setTextWithoutNotify(const std::string& s) {
  text_ = s;
  truncateTo(text_, characterLimit);
  updateLabel();
}

void InputField::applyEditorText(const std::string& s) { setText(s); }

void InputField::activate() {
  if (focused_ || !isInteractable()) return;
  focused_ = true;
  scene().service<GuiService>().setFocusedField(this);
}

void InputField::deactivate() {
  if (!focused_) return;
  // Cleared before the calls below, so a listener that calls deactivate() again returns at once
  // and onEndEdit is not repeated.
  focused_ = false;
  if (auto* gui = scene().findService<GuiService>()) gui->clearFocusedField(this);
  onEndEdit.invoke(text_);
}

void InputField::submit() {
  if (lineType == LineType::MultiLine && !readOnly && hasRoom()) {
    // The break goes in directly, without passing validate().
    text_.push_back('\n');
    updateLabel();
    onValueChanged.invoke(text_);
    return;
  }
  deactivate();
}

bool InputField::press() {
  if (!isInteractable()) return false;
  activate();
  return true;
}

void InputField::updateLabel() {
  if (Text* t = textComponent.get()) t->text = text_;
}

}  // namespace eng
