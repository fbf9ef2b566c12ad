/*
 * Edits one line of text and shows it, its mask or a placeholder through a single TextImage.
 * Changes to text, colours, font or limits update the stored state and then call refresh, which
 * rebuilds the shown string and the size. attachWithIME registers the input listeners,
 * detachWithIME and onExit remove them, and a shared weak reference names the attached field.
 * Typed text arrives as an event and goes to insertText, while Backspace, Enter and Tab arrive as
 * keys. The caret and the sideways shift are computed when drawing and exist only while attached.
 */
#include "engine/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/EventSource.h"
#include "engine/input/InputDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
// Shared by all fields; being weak, it does not keep the attached one alive.
WeakRef<TextField>& attachedField() {
  static WeakRef<TextField> field;
  return field;
}

// One line of typed text: control characters (tabs, stray line ends) do not belong in it.
std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative there and be
  // dropped as control characters.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out.push_back(c);
  return out;
}

// A field the player can reach now: on the screen, shown with all its parents, enabled, taking touches.
bool reachable(const TextField& f) {
  if (!f.isRunning() || !f.isEnabled() || !f.isTouchEnabled()) return false;
  // Visibility is checked up the whole parent chain, but enabled and touchable only on the field
  // itself.
  for (const Node* n = &f; n; n = n->getParent())
    if (!n->isVisible()) return false;
  return true;
}

void collectFields(Node* node, std::vector<TextField*>& out) {
  // A hidden node ends the walk for its whole subtree.
  if (!node->isVisible()) return;
  if (auto* f = dynamic_cast<TextField*>(node); f && reachable(*f)) out.push_back(f);
  for (const Ref<Node>& child : node->getChildren()) collectFields(child.get(), out);
}
}  // namespace

TextField::TextField() {
  setTouchEnabled(true);
  // Text longer than a fixed input box stays inside it.
  setClippingEnabled(true);
  shown.setFont("", 20);
  shown.setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
  refresh();
}

TextField::~TextField() {
  // The listeners capture this, so they must be gone before the field is.
  listenToKeyboard(false);
}

// Can be called repeatedly: switching on returns early while a listener exists, and switching off
// resets both ids.
void TextField::listenToKeyboard(bool on) {
  Director& director = Director::instance();
  if (!on) {
    if (textListener) director.getEventSource().removeEventListener(textListener);
    if (keyListener) director.getInputDispatcher().removeListener(keyListener);
    textListener = ListenerId{};
    keyListener = ListenerId{};
    return;
  }
  if (textListener) return;
  textListener = director.getEventSource().addEventListener(Application::kTextInput, [this](const Event& e) {
    // The pointer form of any_cast gives null for another payload type, so such an event is
    // ignored.
    if (const auto* typed = std::any_cast<std::string>(&e.data)) insertText(*typed);
  });
  KeyListener keys;
  keys.onKeyPressed = [this](KeyCode key) {
    if (key == KeyCode::Backspace)
      deleteBackward();
    else if (key == KeyCode::Enter)
      detachWithIME();
    else if (key == KeyCode::Tab)
      attachNextField();
  };
  keyListener = director.getInputDispatcher().addGlobalKeyListener(0, std::move(keys));
}

Ref<TextField> TextField::create(const std::string& ph, const std::string& fontName, float fontSize) {
  Ref<TextField> f = make<TextField>();
  f->setFontName(fontName);
  f->setFontSize(fontSize);
  f->setPlaceHolder(ph);
  return f;
}

TextField* TextField::getAttached() {
  return attachedField().get();
}

bool TextField::attachNextField() {
  Node* root = Director::instance().getRunningScene();
  if (!root) return false;
  std::vector<TextField*> fields;
  collectFields(root, fields);
  // Reading order by the top left corner of each box; fields on one row (within a few points) go
  // left to right.
  auto topLeft = [](const TextField* f) {
    Rect box = f->getWorldBoundingBox();
    return Vec2(box.getMinX(), box.getMaxY());
  };
  std::stable_sort(fields.begin(), fields.end(), [&](const TextField* a, const TextField* b) {
    Vec2 pa = topLeft(a), pb = topLeft(b);
    // The higher edge comes first, as y grows upwards. Edges at 100 and 97 count as one row and
    // are ordered by x.
    if (std::abs(pa.y - pb.y) > 4) return pa.y > pb.y;
    return pa.x < pb.x;
  });
  auto self = std::find(fields.begin(), fields.end(), this);
  TextField* next = nullptr;
  // A field that is not in the list, for example because it is hidden, hands over to the first
  // one. The last wraps round to the first, and a lone field has no next, so the result is false.
  if (self == fields.end()) {
    next = fields.empty() ? nullptr : fields.front();
  } else if (fields.size() > 1) {
    next = std::next(self) == fields.end() ? fields.front() : *std::next(self);
  }
  if (!next) return false;
  Ref<Widget> keep(next);
  next->attachWithIME();
  return true;
}

// The text moves left just enough to show its end and the caret: with a caret 2 wide, text 190
// wide in a box of 150 gives 42. A detached field shows its beginning again, and a placeholder
// does not shift.
float TextField::getScrollOffset() const {
  if (!attached || isIgnoreContentAdaptWithSize() || text.empty()) return 0;
  float over = shown.getTextSize().width + kCaretWidth - customSize.width;
  return over > 0 ? over : 0;
}

Rect TextField::getCaretRect() const {
  // The empty rectangle tells draw that there is no caret.
  if (!attached) return Rect();
  Size box = getContentSize();
  float height = std::min(shown.getTextSize().height, box.height);
  // The caret stands after the last character. With no text typed it goes to 0, because shown then
  // measures the placeholder.
  float x = text.empty() ? 0 : shown.getTextSize().width - getScrollOffset();
  // The outer max wins in a box narrower than the caret, so x does not go negative.
  x = std::max(0.0f, std::min(x, box.width - kCaretWidth));
  float y = (box.height - height) / 2;
  if (shown.getVAlignment() == TextVAlignment::TOP)
    y = box.height - height;
  else if (shown.getVAlignment() == TextVAlignment::BOTTOM)
    y = 0;
  return Rect(x, y, kCaretWidth, height);
}

std::string TextField::limited(const std::string& s) const {
  // A maximum of 0 means no limit, even when the limit is enabled.
  if (!maxLengthEnabled || maxLength == 0) return s;
  return std::string(Utf8::prefix(s, maxLength));
}

void TextField::setString(const std::string& s) {
  std::string_view line = s;
  // Cut at the line end before printable removes it; otherwise "ab" and "cd" on two lines would be
  // joined to "abcd" instead of leaving "ab".
  line = line.substr(0, line.find_first_of("\r\n"));
  text = limited(printable(line));
  refresh();
}

std::size_t TextField::getStringLength() const {
  return Utf8::length(text);
}

void TextField::setPlaceHolder(const std::string& s) {
  placeholder = s;
  refresh();
}

void TextField::setPlaceHolderColor(Color4B c) {
  placeholderColor = c;
  refresh();
}

void TextField::setTextColor(Color4B c) {
  textColor = c;
  refresh();
}

void TextField::setFontName(const std::string& name) {
  shown.setFontName(name);
  refresh();
}

void TextField::setFontSize(float size) {
  shown.setFontSize(static_cast<int>(size + 0.5f));
  refresh();
}

void TextField::setTextHorizontalAlignment(TextHAlignment a) {
  // No refresh is needed for the caret: getCaretRect reads the alignment from shown each time.
  shown.setAlignment(a, shown.getVAlignment());
}
void TextField::setTextVerticalAlignment(TextVAlignment a) {
  shown.setAlignment(shown.getHAlignment(), a);
}

void TextField::setMaxLengthEnabled(bool on) {
  maxLengthEnabled = on;
  // The text is cut for good; lifting the limit later does not bring the rest back.
  text = limited(text);
  refresh();
}

void TextField::setMaxLength(std::size_t characters) {
  maxLength = characters;
  text = limited(text);
  refresh();
}

void TextField::setPasswordEnabled(bool on) {
  password = on;
  refresh();
}

void TextField::setPasswordStyleText(const std::string& style) {
  std::string_view first = Utf8::prefix(style, 1);
  // Only the first character counts, and it may take several bytes. An empty style falls back to
  // "*", so the mask is never empty.
  passwordChar = first.empty() ? "*" : std::string(first);
  refresh();
}

void TextField::setContentSize(Size s) {
  // Remembered even while the size follows the text, so refresh can apply it once the fixed size
  // is switched on.
  customSize = s;
  if (!isIgnoreContentAdaptWithSize()) Node::setContentSize(s);
  refresh();
}

void TextField::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  refresh();
}

void TextField::refresh() {
  if (text.empty()) {
    shown.setString(placeholder);
    shown.setColor(placeholderColor);
  } else {
    std::string s;
    if (password) {
      // One mask per character, not per byte: three characters stored in six bytes show three
      // masks.
      std::size_t n = Utf8::length(text);
      s.reserve(n * passwordChar.size());
      for (std::size_t i = 0; i < n; ++i) s += passwordChar;
    } else {
      s = text;
    }
    shown.setString(s);
    shown.setColor(textColor);
  }
  if (isIgnoreContentAdaptWithSize()) {
    shown.setArea(Size());
    // Node's version is called directly, since this class's setContentSize calls refresh and would
    // recurse without end.
    Node::setContentSize(shown.getSize());
  } else {
    // One line in a fixed box: no wrapping, centred in the box's height.
    shown.setArea(Size(0, customSize.height));
    Node::setContentSize(customSize);
  }
}

void TextField::raise(EventType type) {
  if (!eventCallback) return;
  // The listener may release the field or replace the callback, so both are held during the call.
  Ref<Widget> keep(this);
  Callback callback = eventCallback;
  callback(this, type);
}

void TextField::attachWithIME() {
  if (attached) return;
  // Set before anything else runs, so a nested call returns at once.
  attached = true;
  requestFocus();
  TextField* previous = attachedField().get();
  // The reference is moved before the previous field detaches. That field then finds another one
  // registered and leaves the reference alone, and its detach event comes before this field's
  // attach event.
  attachedField() = WeakRef<TextField>(this);
  if (previous && previous != this) previous->detachWithIME();
  listenToKeyboard(true);
  raise(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME() {
  if (!attached) return;
  // Cleared before the event, so a listener that detaches again causes no second event.
  attached = false;
  listenToKeyboard(false);
  if (attachedField().get() == this) attachedField().reset();
  raise(EventType::DETACH_WITH_IME);
}

void TextField::insertText(const std::string& typed) {
  std::string_view in = typed;
  std::size_t lineEnd = in.find_first_of("\r\n");
  std::string add = printable(in.substr(0, lineEnd));
  if (maxLengthEnabled && maxLength > 0) {
    std::size_t have = Utf8::length(text);
    // With a limit of 10 and 8 characters present, "abcd" adds "ab". The comparison comes first
    // because the unsigned subtraction would wrap round if the text were already longer.
    add = have >= maxLength ? std::string() : std::string(Utf8::prefix(add, maxLength - have));
  }
  // The INSERT_TEXT listener may drop the last reference, yet detachWithIME can still follow
  // below.
  Ref<Widget> keep(this);
  if (!add.empty()) {
    text += add;
    refresh();
    raise(EventType::INSERT_TEXT);
  }
  // Return ends the editing of a one-line field.
  if (lineEnd != std::string_view::npos) detachWithIME();
}

void TextField::deleteBackward() {
  if (text.empty()) return;
  // Removes a whole character, however many bytes it has. An empty text returned above without an
  // event.
  text = std::string(Utf8::dropLast(text));
  refresh();
  raise(EventType::DELETE_BACKWARD);
}

void TextField::onReleasedInside() {
  attachWithIME();
}

void TextField::onFocusLost() {
  detachWithIME();
}

void TextField::onExit() {
  // A field taken off the screen is no longer typed into; nobody is left to hear about it.
  if (!attached) return;
  attached = false;
  listenToKeyboard(false);
  if (attachedField().get() == this) attachedField().reset();
}

void TextField::draw(Renderer& renderer, const DrawContext& context) {
  shown.draw(renderer, context.transform * AffineTransform::translation(-getScrollOffset(), 0),
             context.opacity, context.color);
  Rect caret = getCaretRect();
  if (caret.size.width <= 0 || caret.size.height <= 0) return;
  Quad quad;
  // The caret's x already includes the scroll offset, so it uses the unshifted transform, unlike
  // the text.
  quad.transform = context.transform * AffineTransform::translation(caret.origin.x, caret.origin.y);
  quad.size = caret.size;
  // Scales one channel by another in int, so the product cannot overflow a byte: 200 with 128
  // gives 100.
  auto tint = [](std::uint8_t c, std::uint8_t t) { return static_cast<std::uint8_t>(c * t / 255); };
  quad.color = Color4B{tint(textColor.r, context.color.r), tint(textColor.g, context.color.g),
                       tint(textColor.b, context.color.b),
                       static_cast<std::uint8_t>(textColor.a * context.opacity / 255)};
  renderer.drawQuad(quad);
}

void TextField::copySpecialProperties(const Widget& from) {
  const auto& f = static_cast<const TextField&>(from);
  text = f.text;
  placeholder = f.placeholder;
  textColor = f.textColor;
  placeholderColor = f.placeholderColor;
  maxLengthEnabled = f.maxLengthEnabled;
  maxLength = f.maxLength;
  password = f.password;
  passwordChar = f.passwordChar;
  shown = f.shown;
  customSize = f.customSize;
  // Comes last, to rebuild the string and size from the copied state. The callback and the
  // attachment are not copied, so a clone starts detached.
  refresh();
}

}  // namespace engine
