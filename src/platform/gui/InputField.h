#pragma once
/// A one-line (or multi-line) text entry. A press focuses it; typed characters pass the filter
/// one by one (onValidateInput when set, else characterValidation; a character filtered to 0 is
/// dropped) and the character limit; every change tells onValueChanged; leaving the field (Enter
/// on a one-line field, a touch elsewhere, deactivate()) tells onEndEdit. With the window the text
/// is edited by the drawing back-end; headless the interface service feeds Input's typed text and
/// Backspace/Enter/Escape.
#include <functional>
#include <string>

#include "platform/gui/Selectable.h"

namespace eng {

enum class CharacterValidation { None, Integer, Decimal, Alphanumeric, Name, EmailAddress };
enum class LineType { SingleLine, MultiLine };

class InputField : public Selectable, public IPointerClickHandler {
  COMPONENT(InputField, Selectable)
 public:
  InputField() = default;
  InputField(const InputField& o);
  std::string placeholder;
  /// Most characters (code points); 0 for no limit.
  int characterLimit = 0;
  CharacterValidation characterValidation = CharacterValidation::None;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  float fontSize = 24;
  Color textColor{0.94f, 0.93f, 0.9f, 1};
  /// Optional label that shows the text (else the theme draws it), and placeholder graphic
  /// shown only while the text is empty.
  Ref<Text> textComponent;
  Ref<Graphic> placeholderGraphic;
  UiEvent<std::string> onValueChanged, onEndEdit;
  /// Per-character filter: (text so far, insertion index, character) -> the character to insert,
  /// or 0 to drop it. Belongs to this object: clones start without one.
  struct Filter {
    std::function<char32_t(const std::string& text, int index, char32_t c)> fn;
    Filter() = default;
    Filter(const Filter&) {}
    Filter& operator=(const Filter&) { return *this; }
    Filter& operator=(std::function<char32_t(const std::string&, int, char32_t)> f) {
      fn = std::move(f);
      return *this;
    }
    explicit operator bool() const { return bool(fn); }
  } onValidateInput;
  void visit(FieldVisitor& v) override;
  void onCreate() { updateLabel(); }
  void onDisable();

  const std::string& text() const { return text_; }
  /// Replaces the text (unfiltered) and tells onValueChanged when it changed.
  void setText(const std::string& s);
  void setTextWithoutNotify(const std::string& s);
  /// Types text at the end: each character is filtered; one onValueChanged if anything changed.
  void insert(const std::string& utf8);
  /// Removes the last character.
  void backspace();
  /// The filter's verdict on one character typed at index: the character to insert or 0.
  char32_t validate(const std::string& text, int index, char32_t c) const;
  /// True when one more character fits under characterLimit.
  bool hasRoom() const;
  /// The whole text as a text editor left it (already filtered by it): tells onValueChanged.
  void applyEditorText(const std::string& s);

  bool isFocused() const { return focused_; }
  /// Focuses the field (a press does this).
  void activate();
  /// Leaves the field and tells onEndEdit.
  void deactivate();
  /// Enter: leaves a one-line field; adds a line break to a multi-line one.
  void submit();
  bool press();
  void onPointerClick(const PointerEventData&) override { press(); }

 private:
  void updateLabel();
  std::string text_;
  bool focused_ = false;
};

/// Number of code points in a UTF-8 string.
int utf8Length(const std::string& s);
/// Appends a code point as UTF-8.
void appendUtf8(std::string& s, char32_t c);

}  // namespace eng
