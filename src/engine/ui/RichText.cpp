/*
 * Flows text runs, images and line breaks into lines and draws the resulting pieces. Changes to
 * the list or the sizes only set dirty; layout runs later, when the pieces or the line count are
 * asked for or the node is visited, and yields positioned pieces and a content size. draw does not
 * check the flag, so it relies on visit having come first. An element changed in place through its
 * pointer sets no flag; formatText lays out regardless and picks the change up.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <limits>

#include "engine/text/FontCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {

RichText::RichText() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
}

void RichText::pushBackElement(std::shared_ptr<RichElement> element) {
  if (!element) return;
  elements.push_back(std::move(element));
  dirty = true;
}

void RichText::insertElement(std::shared_ptr<RichElement> element, std::size_t index) {
  if (!element) return;
  elements.insert(elements.begin() + static_cast<long>(std::min(index, elements.size())), std::move(element));
  dirty = true;
}

void RichText::removeElement(std::size_t index) {
  if (index >= elements.size()) return;
  elements.erase(elements.begin() + static_cast<long>(index));
  dirty = true;
}

void RichText::removeAllElements() {
  elements.clear();
  dirty = true;
}

void RichText::setVerticalSpace(float space) {
  verticalSpace = space;
  dirty = true;
}

void RichText::setContentSize(Size s) {
  Node::setContentSize(s);
  // Only the width is remembered, as the wrap width; the next layout replaces the height with that
  // of the lines.
  if (!isIgnoreContentAdaptWithSize()) fixedWidth = s.width;
  dirty = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
  Widget::ignoreContentAdaptWithSize(ignore);
  // The width the node has now, such as that of the last layout, becomes the wrap width; at zero
  // the text stays unwrapped.
  if (!ignore) fixedWidth = getContentSize().width;
  dirty = true;
}

Size RichText::formatText() {
  layout();
  return getContentSize();
}

std::size_t RichText::getLineCount() {
  if (dirty) layout();
  return lineCount;
}

const std::vector<RichText::Piece>& RichText::getPieces() {
  if (dirty) layout();
  return pieces;
}

namespace {

struct Line {
  float width = 0;
  float height = 0;
};

// Whether cutting `text` after `cut` bytes splits a Latin word (a break we only take on an empty line).
bool cutsWord(std::string_view text, std::size_t cut) {
  if (cut == 0 || cut >= text.size()) return false;
  // dropLast leaves the text without its last character, so its length is where that character
  // starts. For "hello world" a cut at 3 falls between two word characters and splits the word; a
  // cut at 5 has a space after it and does not.
  std::string_view before = Utf8::dropLast(text.substr(0, cut));
  char32_t last = Utf8::decode(text.substr(before.size()));
  char32_t next = Utf8::decode(text.substr(cut));
  auto isWordChar = [](char32_t c) { return !Utf8::isSpace(c) && !Utf8::isBreakAnywhere(c); };
  return isWordChar(last) && isWordChar(next);
}

}  // namespace

void RichText::layout() {
  dirty = false;
  pieces.clear();
  bool wrap = !isIgnoreContentAdaptWithSize() && fixedWidth > 0;
  float maxWidth = wrap ? fixedWidth : std::numeric_limits<float>::infinity();
  std::vector<Line> lines(1);
  float lastHeight = 0;
  auto newLine = [&] {
    // A line with nothing on it, as between two line breaks, takes the height of the piece placed
    // last, and stays at 0 if there was none.
    if (lines.back().height <= 0) lines.back().height = lastHeight;
    lines.emplace_back();
  };
  auto place = [&](Piece piece) {
    Line& line = lines.back();
    piece.line = lines.size() - 1;
    piece.origin.x = line.width;
    line.width += piece.size.width;
    line.height = std::max(line.height, piece.size.height);
    lastHeight = piece.size.height;
    pieces.push_back(std::move(piece));
  };

  for (const auto& e : elements) {
    Color4B color{e->color.r, e->color.g, e->color.b, e->opacity};
    if (e->type == RichElement::Type::NEWLINE) {
      newLine();
      continue;
    }
    if (e->type == RichElement::Type::IMAGE) {
      auto image = std::make_shared<NineSlice>();
      image->load(e->imageName);
      if (!image->hasImage()) continue;
      Size s = e->imageSize.width > 0 && e->imageSize.height > 0 ? e->imageSize : image->getImageSize();
      if (lines.back().width > 0 && lines.back().width + s.width > maxWidth) newLine();
      Piece piece;
      piece.image = std::move(image);
      piece.size = s;
      piece.color = color;
      place(std::move(piece));
      continue;
    }
    int fontSize = std::max(1, static_cast<int>(e->fontSize + 0.5f));
    std::shared_ptr<Font> font = FontCache::shared().get(e->fontName, fontSize);
    if (!font) continue;
    std::string_view rest = Utf8::clip(e->text, TextImage::MAX_TEXT_BYTES);
    bool firstParagraph = true;
    while (true) {
      std::size_t lf = rest.find('\n');
      std::string_view paragraph = rest.substr(0, lf);
      // Only a line feed opens a line here; the first paragraph goes on where the element before
      // it ended.
      if (!firstParagraph) newLine();
      firstParagraph = false;
      while (!paragraph.empty()) {
        float room = maxWidth - lines.back().width;
        std::size_t cut = wrap ? TextLayout::firstLineLength(*font, paragraph, room) : paragraph.size();
        bool lineUsed = lines.back().width > 0;
        if (lineUsed &&
            (cut == 0 || cutsWord(paragraph, cut) || font->width(paragraph.substr(0, cut)) > room)) {
          // Not even the next word fits after what the line holds: it starts the next line.
          newLine();
          // The same text is measured again with the full width as room. The line is now empty, so
          // this branch cannot be taken twice in a row.
          continue;
        }
        // With a cut of 0 nothing would be removed from the paragraph and the loop would not end.
        if (cut == 0) cut = Utf8::charLength(paragraph);  // one character wider than the whole width
        Piece piece;
        piece.text = std::make_shared<TextImage>();
        piece.text->setFont(e->fontName, fontSize);
        piece.text->setColor(color);
        piece.text->setString(std::string(paragraph.substr(0, cut)));
        piece.size = Size(font->width(paragraph.substr(0, cut)), font->lineHeight());
        piece.color = color;
        place(std::move(piece));
        paragraph.remove_prefix(cut);
        if (paragraph.empty()) break;
        // The spaces at a break are not carried to the next line.
        while (!paragraph.empty() && Utf8::isSpace(Utf8::decode(paragraph)))
          paragraph.remove_prefix(Utf8::charLength(paragraph));
        // A line opens only if text is left, so spaces at the end leave no blank line behind.
        if (!paragraph.empty()) newLine();
      }
      if (lf == std::string_view::npos) break;
      rest.remove_prefix(lf + 1);
    }
  }
  if (lines.back().height <= 0 && lines.size() > 1) lines.back().height = lastHeight;

  float height = 0, widest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The space goes between lines only: heights 20 and 30 with a space of 5 give 55, and the
    // bottoms computed below come out at 35 and 0.
    height += lines[i].height + (i ? verticalSpace : 0);
    widest = std::max(widest, lines[i].width);
  }
  lineCount = pieces.empty() ? 0 : lines.size();
  if (pieces.empty()) height = 0;
  // Rows from the top: each piece sits on the bottom of its line.
  std::vector<float> bottoms(lines.size());
  float top = height;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bottoms[i] = top - lines[i].height;
    top = bottoms[i] - verticalSpace;
  }
  for (auto& piece : pieces) piece.origin.y = bottoms[piece.line];
  // The base setter is called because this class's own would set dirty again, and the next visit
  // would repeat the layout.
  Node::setContentSize(Size(wrap ? fixedWidth : widest, height));
}

void RichText::visit(Renderer& renderer, const DrawContext& parentContext) {
  if (dirty) layout();
  Widget::visit(renderer, parentContext);
}

void RichText::draw(Renderer& renderer, const DrawContext& context) {
  for (auto& piece : pieces) {
    AffineTransform t = context.transform * AffineTransform::translation(piece.origin.x, piece.origin.y);
    if (piece.text) {
      piece.text->draw(renderer, t, context.opacity, context.color);
    } else if (piece.image) {
      // The product is taken in int, so 128 * 128 / 255 gives 64 without wrapping at 8 bits.
      auto mul = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
      Color4B c{mul(piece.color.r, context.color.r), mul(piece.color.g, context.color.g),
                mul(piece.color.b, context.color.b), mul(piece.color.a, context.opacity)};
      piece.image->draw(renderer, context.transform,
                        Rect(piece.origin.x, piece.origin.y, piece.size.width, piece.size.height), c);
    }
  }
}

void RichText::copySpecialProperties(const Widget& from) {
  const auto& r = static_cast<const RichText&>(from);
  elements = r.elements;
  verticalSpace = r.verticalSpace;
  fixedWidth = r.fixedWidth;
  // The pieces are not copied; the clone builds its own at its first layout.
  dirty = true;
}

}  // namespace engine
