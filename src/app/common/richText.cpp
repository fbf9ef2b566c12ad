/*
 * Turns marked-up text into laid-out rich-text widgets. The constructor cuts the text into lines,
 * parseLine turns each line into blocks, and addElements turns each block into at most one text or
 * image element. Tags are found through a table of matched brackets built once per line, so a
 * bracket without a partner stays ordinary text. The lines are views into the caller's text, while
 * blocks own copies of their strings.
 */
#include "app/common/richText.h"

#include <algorithm>
#include <cstddef>

#include "app/common/functions.h"
#include "app/common/richColor.h"
#include "engine/core/Files.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/text/FontCache.h"
#include "engine/ui/RichElement.h"

namespace {

// For every "[" of the line, the position of the "]" that balances it (npos when none does). One
// pass with a stack, so a line of a thousand unmatched brackets costs no more than its length.
std::vector<std::size_t> matchBrackets(std::string_view line) {
  std::vector<std::size_t> match(line.size(), std::string_view::npos);
  // Positions of the "[" still waiting for a partner, innermost last. In "[a[b]" the "]" at 4
  // pairs with the "[" at 2, and the "[" at 0 keeps npos.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '[') {
      open.push_back(i);
    } else if (line[i] == ']' && !open.empty()) {
      match[open.back()] = i;
      open.pop_back();
    }
  }
  return match;
}

// The first tag that starts at or after `from`: its "[" (npos when none).
std::size_t nextTag(std::string_view line, const std::vector<std::size_t>& match, std::size_t from) {
  for (std::size_t i = from; i < line.size(); ++i) {
    if (line[i] == '[' && match[i] != std::string_view::npos) return i;
  }
  return std::string_view::npos;
}

richText::block plainBlock(std::string_view text) {
  richText::block b;
  b.text = std::string(text);
  return b;
}

}  // namespace

std::vector<std::string_view> richText::splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // The "<=" lets a text that ends in a line break yield a last empty line, and an empty text
  // yield one empty line. After the last line start is size + 1, which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<richText::block> richText::parseLine(std::string_view line) {
  std::vector<block> blocks;
  const std::vector<std::size_t> match = matchBrackets(line);
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t tag = nextTag(line, match, pos);
    if (tag == std::string_view::npos) {
      blocks.push_back(plainBlock(line.substr(pos)));
      break;
    }
    // Text before the tag becomes a block of its own; the next round then starts exactly on the
    // tag.
    if (tag > pos) {
      blocks.push_back(plainBlock(line.substr(pos, tag - pos)));
      pos = tag;
      continue;
    }
    const std::size_t close = match[tag];
    const std::string_view inner = line.substr(tag + 1, close - tag - 1);
    // Moves past the tag before deciding whether to keep it. A dropped tag therefore still splits
    // the text: "a[/color]b" gives the plain blocks "a" and "b".
    pos = close + 1;
    const std::size_t eq = inner.find('=');
    if ((!inner.empty() && inner[0] == '/') || eq == std::string_view::npos) continue;
    block b;
    b.hasAttribute = true;
    b.name = std::string(inner.substr(0, eq));
    std::string_view value = inner.substr(eq + 1);
    // Without a second "=" find gives npos and substr keeps the whole value; "[image=a=b]" gives
    // "a".
    b.value = std::string(value.substr(0, value.find('=')));
    std::size_t end = nextTag(line, match, pos);
    if (end == std::string_view::npos) end = line.size();
    // May be empty when another tag or the end of the line follows. The block is still added, so
    // such a line gets an entry in the list.
    b.text = std::string(line.substr(pos, end - pos));
    pos = end;
    blocks.push_back(std::move(b));
  }
  return blocks;
}

std::string richText::resourceImagePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return "";
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Compares whole parts between slashes: "a/../b.png" is refused, "a..b.png" is not.
    if (path.substr(start, end - start) == "..") return "";
    start = end + 1;
  }
  return engine::Files::shared().fullPathFor(std::string(path));
}

richText::richText(std::string_view msg, float sizewidth, std::string font, float size, engine::Color3B color)
    : rowWidth(std::max(0.0f, sizewidth - WIDTH_MARGIN)),
      fontName(font.empty() ? engine::FontCache::shared().getDefaultFontName() : std::move(font)),
      fontSize(size),
      dcolor(color) {
  for (std::string_view line : splitLines(msg)) {
    const std::vector<block> blocks = parseLine(line);
    // An empty line, or one made only of dropped tags, leaves no entry and so no blank row.
    if (blocks.empty()) continue;
    auto rich = engine::RichText::create();
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(engine::Size(rowWidth, 0));
    rich->setAnchorPoint(engine::Vec2(0, 0));
    for (const block& b : blocks) addElements(*rich, b);
    // Laid out only after every element is in, since the entry's size comes from this result.
    const engine::Size laidOut = rich->formatText();
    _richList.push_back(entry{rich, engine::Size(laidOut.width, laidOut.height + ENTRY_SPACE)});
  }
}

void richText::addElements(engine::RichText& rich, const block& b) const {
  // Elements are numbered from 1 in the order they are added.
  const int tag = static_cast<int>(rich.getElements().size()) + 1;
  auto addText = [&](const std::string& text, engine::Color3B color) {
    if (text.empty()) return;
    rich.pushBackElement(engine::RichElement::createText(tag, color, 255, text, fontName, fontSize));
  };
  // Pictures show in their own colours: the text colour must not tint them.
  const engine::Color3B untinted{255, 255, 255};
  if (b.hasAttribute && b.name == "image") {
    // The path is the whole run up to the next tag, so words typed after a file name become part
    // of the path.
    if (b.value == "png") {
      // Checked here so that a missing file shows nothing rather than the resolver's placeholder.
      if (!resourceImagePath(b.text).empty())
        rich.pushBackElement(engine::RichElement::createImage(tag, untinted, 255, b.text));
    } else if (!b.value.empty() && b.value[0] == '#') {
      const std::string frame = "expression/" + b.text;
      if (engine::SpriteFrameCache::shared().hasFrame(frame)) {
        rich.pushBackElement(
            engine::RichElement::createImage(tag, untinted, 255, frame, engine::TextureResType::PLIST));
      } else {
        addText(special2bracket(b.value), dcolor);
      }
    }
    // An image block never reaches the text branch below, so one with an unknown value shows
    // nothing, its text included.
    return;
  }
  // An attribute with any other name keeps its text, drawn in the default colour.
  const engine::Color3B color = b.hasAttribute && b.name == "color" ? richColor(b.value) : dcolor;
  addText(special2bracket(b.text), color);
}
