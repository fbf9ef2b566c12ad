/*
 * Turns tagged text into rows of clickable pieces. The constructor runs the whole path once: parse
 * cuts the text into runs, wrap splits these into pieces that fit a row, and place draws one
 * button per piece. Wrapping uses units measured in the default font, while place draws in the
 * param's font and advances by the drawn width, so the two widths can differ. The pieces and
 * buttons vectors share one order, and tag is that position plus one.
 */
#include "app/common/RichLabel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/common/richColor.h"
#include "app/common/richText.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Room for rounding in sums of four-decimal widths.
constexpr double kSlack = 1e-9;

// Gives the byte length a character claims from its first byte. A byte that cannot lead, such as
// 0x80 to 0xBF, counts as two, so the caller must still clamp the result to the bytes left.
std::size_t leadLength(unsigned char c) {
  if (c < 128) return 1;
  if (c >= 192 && c <= 223) return 2;
  if (c >= 224 && c <= 239) return 3;
  if (c >= 240 && c <= 247) return 4;
  return 2;
}

// Any later ']' is enough, so "[]" counts as an opening tag too, though parse makes no run of it
// because it has no attribute.
bool isOpeningTag(std::string_view text, std::size_t at) {
  return text[at] == '[' && at + 1 < text.size() && text[at + 1] != '/' &&
         text.find(']', at + 1) != std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> RichLabel::characters(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = std::min(leadLength(static_cast<unsigned char>(text[i])), text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

std::vector<RichLabel::run> RichLabel::parse(std::string_view str) {
  std::vector<run> runs;
  bool anyTag = false;
  for (std::size_t i = 0; i < str.size() && !anyTag; ++i) anyTag = isOpeningTag(str, i);
  if (!anyTag) {
    runs.push_back(run{"", {}, std::string(str), 1});
    return runs;
  }
  int opening = 0;
  std::size_t pos = 0;
  while (pos < str.size()) {
    std::size_t open = pos;
    while (open < str.size() && !isOpeningTag(str, open)) ++open;
    if (open >= str.size()) break;
    // Counted before the tag is known to make a run, so a rejected tag still uses up a number: in
    // "[x][a=1]hi[/a]" the run gets number 2.
    ++opening;
    const std::size_t close = str.find(']', open + 1);
    const std::string_view inner = str.substr(open + 1, close - open - 1);
    pos = close + 1;
    run r;
    std::size_t start = 0;
    while (start <= inner.size()) {
      std::size_t end = inner.find(' ', start);
      if (end == std::string_view::npos) end = inner.size();
      const std::string_view part = inner.substr(start, end - start);
      if (const std::size_t eq = part.find('='); eq != std::string_view::npos) {
        std::string name(part.substr(0, eq));
        // The first part with "=" names the run. emplace keeps the first value when a name is
        // repeated, so "a=1 a=2" leaves 1.
        if (r.attributes.empty()) r.name = name;
        r.attributes.emplace(std::move(name), std::string(part.substr(eq + 1)));
      }
      start = end + 1;
    }
    if (r.attributes.empty()) continue;
    const std::string closing = "[/" + r.name + "]";
    const std::size_t end = str.find(closing, pos);
    if (end == std::string_view::npos) continue;
    r.text = std::string(str.substr(pos, end - pos));
    r.number = opening;
    if (auto it = r.attributes.find("number"); it != r.attributes.end()) {
      char* stop = nullptr;
      // The whole attribute must read as a number; the cast then drops the fraction, so "2.7"
      // gives 2. The bounds lie one beyond the limits of int because 2147483647.5, for example,
      // still truncates into range.
      const double n = std::strtod(it->second.c_str(), &stop);
      // Marked-up text comes from other players: a number beyond what an int holds keeps the default.
      if (stop && *stop == '\0' && !it->second.empty() && std::isfinite(n) &&
          n > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          n < static_cast<double>(std::numeric_limits<int>::max()) + 1.0)
        r.number = static_cast<int>(n);
    }
    // Jumping over the closing tag keeps tags inside the run's text from being counted or parsed.
    pos = end + closing.size();
    runs.push_back(std::move(r));
  }
  return runs;
}

double RichLabel::charUnits(const engine::Font& font, std::string_view ch, float size) {
  const double units = 3.0 * font.width(ch) / size;
  return std::round(units * 10000.0) / 10000.0;
}

// Size 14 gives ceil(16 / 3) = 6 points, so the default row width of 280 holds floor(280 / 6) = 46
// units.
int RichLabel::unitWidth(float size) {
  return static_cast<int>(std::ceil((size + 2) / 3));
}

int RichLabel::rowUnits(float rowWidth, float size) {
  return static_cast<int>(std::floor(rowWidth / static_cast<float>(unitWidth(size))));
}

// Fills rows greedily, run after run. With 10 units a row and characters of 2 units, a run "abc"
// uses 6; a following "defg" needs 8, so "de" goes to row 1 at index 7 and "fg" starts row 2 at
// index 1.
std::vector<RichLabel::piece> RichLabel::wrap(const std::vector<run>& runs, double units,
                                              const std::function<double(std::string_view)>& measure) {
  std::vector<piece> out;
  int row = 1;
  double used = 0;
  auto emit = [&](const run& r, std::string text, int index, double breadth) {
    if (text.empty()) return;
    piece p;
    p.attributes = r.attributes;
    p.text = std::move(text);
    p.number = r.number;
    p.row = row;
    p.index = index;
    p.breadth = breadth;
    p.tag = static_cast<int>(out.size()) + 1;
    out.push_back(std::move(p));
  };
  for (const run& r : runs) {
    std::vector<std::string_view> chars = characters(r.text);
    std::vector<double> widths;
    double total = 0;
    for (std::string_view c : chars) total += widths.emplace_back(measure(c));
    std::size_t next = 0;
    if (used > 0) {
      if (total <= units - used + kSlack) {
        emit(r, r.text, static_cast<int>(used) + 1, total);
        used += total;
        continue;
      }
      // The run does not fit behind the earlier ones, so it is split here. If not even one
      // character fits, no piece is emitted but the row still ends.
      std::string taken;
      double takenUnits = 0;
      while (next < chars.size() && used + takenUnits + widths[next] <= units + kSlack) {
        taken += chars[next];
        takenUnits += widths[next];
        ++next;
      }
      emit(r, taken, static_cast<int>(used) + 1, takenUnits);
      ++row;
      used = 0;
    }
    std::string gathered;
    double gatheredUnits = 0;
    for (; next < chars.size(); ++next) {
      // A row always takes its first character, even one wider than the row.
      if (gathered.empty() || gatheredUnits + widths[next] <= units + kSlack) {
        gathered += chars[next];
        gatheredUnits += widths[next];
        continue;
      }
      emit(r, gathered, 1, gatheredUnits);
      ++row;
      gathered = std::string(chars[next]);
      gatheredUnits = widths[next];
    }
    emit(r, gathered, 1, gatheredUnits);
    // The last row stays open so that the next run can continue on it.
    used = gatheredUnits;
  }
  return out;
}

RichLabel::RichLabel(param p) {
  std::vector<run> runs = parse(p.str);
  const engine::FontCache& fonts = engine::FontCache::shared();
  std::shared_ptr<engine::Font> measuring =
      engine::FontCache::shared().get(fonts.getDefaultFontName(), static_cast<int>(p.fontSize));
  auto measure = [&](std::string_view ch) { return measuring ? charUnits(*measuring, ch, p.fontSize) : 1.0; };
  pieces = wrap(runs, rowUnits(p.rowWidth, p.fontSize), measure);
  for (piece& pc : pieces) {
    pc.font = p.font;
    pc.size = p.fontSize;
    if (auto it = pc.attributes.find("color"); it != pc.attributes.end()) pc.color = richColor(it->second);
    if (auto it = pc.attributes.find("image"); it != pc.attributes.end()) pc.image = it->second;
  }
  place(p);
}

// Walks the pieces with a cursor, at, marking the top-left corner of the next button. The prev
// values describe the piece before, and prevRow 0 means there is none yet, since rows start at 1.
void RichLabel::place(const param& p) {
  const float unit = static_cast<float>(unitWidth(p.fontSize));
  engine::Vec2 at;
  float widest = 0, heights = 0;
  float prevWidth = 0, prevHeight = 0, lineHeight = 0;
  std::size_t prevLines = 1;
  int prevRow = 0;
  for (const piece& pc : pieces) {
    auto label = engine::Text::create(pc.text, pc.font, pc.size);
    label->setTextColor(engine::Color4B{pc.color.r, pc.color.g, pc.color.b, 255});
    // Taken before an image piece empties its label, because the text's drawn size sets the
    // picture's width and the next piece's position.
    const engine::Size drawn = label->getContentSize();
    if (prevRow != 0) {
      if (pc.row == prevRow) {
        at.x += prevWidth;
        // Text drawn on several lines ends lower than it began, so the cursor drops to its last
        // line: three lines of 18 points move it down 54 - 18 = 36.
        if (prevLines > 1) at.y -= prevHeight - lineHeight;
      } else {
        at.x = 0;
        at.y -= prevHeight + p.rowSpace;
      }
    }
    auto button = engine::Button::create();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(unit * static_cast<float>(pc.breadth), pc.size));
    button->setAnchorPoint(engine::Vec2(0, 1));
    button->setPosition(at);
    button->setTag(pc.tag);
    label->setAnchorPoint(engine::Vec2(0, 1));
    label->setPosition(0, pc.size);
    button->addChild(label.get());
    if (pc.image) {
      label->setString("");
    }
    // The path comes from the server's text: a sheet's frame, or a file inside the resource folders.
    if (pc.image && (engine::SpriteFrameCache::shared().hasFrame(*pc.image) ||
                     !richText::resourceImagePath(*pc.image).empty())) {
      // The text only measured the room; the picture takes its place and bobs in it.
      auto sprite = engine::Sprite::create(*pc.image);
      sprite->setAnchorPoint(engine::Vec2(0, 1));
      sprite->setPosition(0, pc.size - 4);
      const engine::Size own = sprite->getContentSize();
      if (own.width > 0 && own.height > 0) sprite->setScale(drawn.width / own.width, pc.size / own.height);
      button->addChild(sprite.get(), 1);
      sprite->runAction(engine::RepeatForever::create(
          engine::Sequence::create(engine::MoveBy::create(0.5, engine::Vec2(0, 2)),
                                   engine::MoveBy::create(0.5, engine::Vec2(0, -2)))));
    }
    // The listener owns a copy of the piece and so does not depend on the pieces vector. click is
    // read when the button is pressed, so a listener set after construction still works.
    const piece record = pc;
    button->addClickEventListener([this, record](engine::Widget* sender) {
      if (click) click(static_cast<engine::Button*>(sender), record);
    });
    addChild(button.get());
    buttons.push_back(button.get());
    widest = std::max(widest, button->getContentSize().width);
    heights += button->getContentSize().height;
    prevWidth = drawn.width;
    prevHeight = drawn.height;
    prevLines = std::max<std::size_t>(1, label->getLineCount());
    lineHeight = prevLines > 0 ? drawn.height / static_cast<float>(prevLines) : drawn.height;
    prevRow = pc.row;
  }
  setContentSize(engine::Size(widest, heights));
}
