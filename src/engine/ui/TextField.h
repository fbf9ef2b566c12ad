// A one-line text input. A tap attaches it to the keyboard (attachWithIME). While attached it takes
// the typed text the application sends out (Application::kTextInput), Backspace deletes the last
// character, Enter ends the editing and Tab moves the editing on to the next text field of the
// screen; insertText and deleteBackward do the same directly (tests call them). Editing ends
// (DETACH_WITH_IME) on detachWithIME, on Enter or a line feed typed into it, on Tab, and when any
// other widget claims a touch.
//
// While attached, a caret stands after the last character (it does not blink: a still screen stays
// still). Text wider than a fixed input box scrolls left so that its end and the caret stay in view.
//
// The maximum length counts characters, not bytes: a CJK character counts one. Text beyond the limit
// is cut at a character boundary, also when set with setString. In password mode each character shows
// as the password character. The placeholder shows, in its own colour, while the text is empty.
#pragma once

#include <functional>
#include <string>

#include "engine/text/TextImage.h"
#include "engine/ui/Widget.h"

namespace engine {

class TextField : public Widget {
 public:
  enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
  using Callback = std::function<void(TextField* sender, EventType type)>;

  TextField();
  ~TextField() override;
  static Ref<TextField> create() { return make<TextField>(); }
  static Ref<TextField> create(const std::string& placeholder, const std::string& fontName, float fontSize);

  void setString(const std::string& text);
  const std::string& getString() const { return text; }
  std::size_t getStringLength() const;  // characters
  void setPlaceHolder(const std::string& text);
  const std::string& getPlaceHolder() const { return placeholder; }
  void setPlaceHolderColor(Color4B c);
  Color4B getPlaceHolderColor() const { return placeholderColor; }
  void setTextColor(Color4B c);
  Color4B getTextColor() const { return textColor; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return shown.getFontName(); }
  void setFontSize(float size);
  float getFontSize() const { return static_cast<float>(shown.getFontSize()); }
  void setTextHorizontalAlignment(TextHAlignment a);
  void setTextVerticalAlignment(TextVAlignment a);

  void setMaxLengthEnabled(bool on);
  bool isMaxLengthEnabled() const { return maxLengthEnabled; }
  void setMaxLength(std::size_t characters);
  std::size_t getMaxLength() const { return maxLength; }
  void setPasswordEnabled(bool on);
  bool isPasswordEnabled() const { return password; }
  // The character shown for each character of a password (the first character of `style`).
  void setPasswordStyleText(const std::string& style);
  // What is drawn now: the text, its password form, or the placeholder.
  const std::string& getShownText() const { return shown.getString(); }
  bool isShowingPlaceHolder() const { return text.empty(); }

  // Keyboard side.
  void attachWithIME();
  void detachWithIME();
  bool isAttached() const { return attached; }
  // Inserts at the end what fits under the limit; a line feed ends editing (it is not inserted).
  void insertText(const std::string& typed);
  void deleteBackward();
  // The attached field, if any.
  static TextField* getAttached();
  // Attaches the next field of the running scene that the player can reach (shown, enabled, taking
  // touches), in reading order: top to bottom, then left to right; after the last comes the first.
  // False when there is no other such field.
  bool attachNextField();

  // The caret while attached, in the field's own space; an empty rectangle otherwise.
  Rect getCaretRect() const;
  // How far the text is scrolled left to keep its end in a fixed box (0 while it fits).
  float getScrollOffset() const;
  static constexpr float kCaretWidth = 2;

  void addEventListener(Callback callback) { eventCallback = std::move(callback); }

  // ignoreContentAdaptWithSize(false) with a content size keeps that size (the input box);
  // otherwise the size follows the shown text.
  void setContentSize(Size s) override;
  void ignoreContentAdaptWithSize(bool ignore) override;
  void draw(Renderer& renderer, const DrawContext& context) override;

 protected:
  Ref<Widget> createCloneInstance() const override { return make<TextField>(); }
  void copySpecialProperties(const Widget& from) override;
  void onReleasedInside() override;
  void onFocusLost() override;
  void onExit() override;

 private:
  void listenToKeyboard(bool on);
  void refresh();
  void raise(EventType type);
  std::string limited(const std::string& s) const;

  std::string text;
  std::string placeholder;
  Color4B textColor{255, 255, 255, 255};
  Color4B placeholderColor{166, 166, 166, 255};
  bool maxLengthEnabled = false;
  std::size_t maxLength = 0;
  bool password = false;
  std::string passwordChar = "*";
  bool attached = false;
  TextImage shown;
  Size customSize;
  Callback eventCallback;
  ListenerId textListener;
  ListenerId keyListener;
};

}  // namespace engine
