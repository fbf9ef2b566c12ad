/*
 * Checks text handling from bytes to drawn texture: UTF-8 counting and cutting, line wrapping,
 * font lookup, rendering to pixels, and the caching of a text's texture. Most tests use a real
 * font from the shared cache and derive their wrap widths by measuring sample strings with it, so
 * the expected line breaks do not depend on fixed pixel numbers. Wrapping is judged by two rules:
 * no line is wider than allowed unless a single character already is, and joining the lines gives
 * the text back. There is no scene here; texture tests draw straight into a NullRenderer.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/render/NullRenderer.h"
#include "engine/text/FontCache.h"
#include "engine/text/TextBitmap.h"
#include "engine/text/TextImage.h"
#include "engine/text/Utf8.h"

namespace {

using namespace engine;

// Uses EXPECT because a fatal ASSERT can only stand in a function returning void. The pointer may
// therefore be null, and callers assert it before using it.
std::shared_ptr<Font> font(int size = 24) {
  auto f = FontCache::shared().get("font/huakang.ttf", size);
  EXPECT_TRUE(f) << "the CJK font is placed under CLIENT_RES_DIR by the build";
  return f;
}

// The separator goes between lines only, never before the first. With the empty default the result
// equals the wrapped text only if wrapping dropped nothing.
std::string join(const std::vector<std::string>& lines, const std::string& sep = "") {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? sep : "") + lines[i];
  return out;
}

TEST(Utf8Test, CountsAndCutsCharactersNotBytes) {
  struct Case {
    std::string text;
    std::size_t length;
    std::string firstTwo;
  };
  // Each row gives the text, its length in characters and its first two characters. Malformed
  // bytes count one each, so every input has a definite length and cutting always moves forward.
  const Case cases[] = {
      {"abc", 3, "ab"},
      {"一二三", 3, "一二"},
      {"a一b", 3, "a一"},
      {"\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80x"},  // a 4-byte character
      {"\xE4\xB8", 2, "\xE4\xB8"},                    // a cut sequence counts byte by byte
      {"\xFFz", 2, "\xFFz"},                          // an invalid lead byte is one character
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8::length(c.text), c.length) << c.text;
    EXPECT_EQ(Utf8::prefix(c.text, 2), c.firstTwo) << c.text;
  }
  EXPECT_EQ(Utf8::dropLast("a一"), "a");
  // The trailing two bytes are an unfinished sequence, so only the last byte goes, not both and
  // not the whole character before them.
  EXPECT_EQ(Utf8::dropLast("一\xE4\xB8"), "一\xE4");
  // A line may break next to a CJK character without a blank; a Latin letter has to stay with its
  // word.
  EXPECT_TRUE(Utf8::isBreakAnywhere(Utf8::decode("中")));
  EXPECT_FALSE(Utf8::isBreakAnywhere(Utf8::decode("a")));
}

TEST(TextLayoutTest, WrapsCjkBetweenAnyCharactersWithRealMetrics) {
  auto f = font(24);
  ASSERT_TRUE(f);
  std::string text = "天下武功唯快不破江湖险恶人心难测少侠请多保重一路顺风";  // 26 characters
  float charWidth = f->width("天");
  ASSERT_GT(charWidth, 10);
  // The spare half character absorbs small differences in summed widths, so the fifth character
  // surely fits and the sixth surely does not.
  float width = charWidth * 5.5f;  // five characters a line
  auto lines = TextLayout::wrap(*f, text, width);
  EXPECT_EQ(lines.size(), 6u);  // 5 * 5 + 1
  for (const auto& line : lines) {
    EXPECT_LE(f->width(line), width) << line;
    // The last line is recognised by its text, which works because no other line consists of that
    // one character.
    EXPECT_EQ(Utf8::length(line), line == lines.back() ? 1u : 5u) << line;
  }
  EXPECT_EQ(join(lines), text);
  Size measured = TextLayout::measureLines(*f, lines);
  EXPECT_FLOAT_EQ(measured.height, f->lineHeight() * 6);
  EXPECT_LE(measured.width, width);
}

TEST(TextLayoutTest, WrapsLatinAtSpacesAndBreaksOnlyOverlongWords) {
  auto f = font(20);
  ASSERT_TRUE(f);
  std::string text = "the quick brown fox jumps over the lazy dog again and again";
  // Measured from the opening words, so the first line can be filled exactly to the limit.
  float width = f->width("the quick brown");
  auto lines = TextLayout::wrap(*f, text, width);
  EXPECT_GT(lines.size(), 3u);
  for (const auto& line : lines) {
    EXPECT_LE(f->width(line), width) << line;
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.front(), ' ') << line;
    EXPECT_NE(line.back(), ' ') << line;
  }
  // No word was cut: putting the lines back together with one space gives the text again.
  EXPECT_EQ(join(lines, " "), text);

  std::string word = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
  float narrow = f->width("abcdefgh");
  // The 52-letter word fits on no line. It starts on a line of its own instead of filling up the
  // one with "go", and is then cut into pieces.
  auto pieces = TextLayout::wrap(*f, "go " + word + " now", narrow);
  EXPECT_EQ(pieces.front(), "go");
  EXPECT_EQ(pieces.back(), "now");
  for (const auto& line : pieces) EXPECT_LE(f->width(line), narrow) << line;
  // Leaves out the first and last pieces, "go" and "now"; those between must give back the whole
  // word.
  EXPECT_EQ(join(std::vector<std::string>(pieces.begin() + 1, pieces.end() - 1)), word);
}

TEST(TextLayoutTest, MixedTextLineFeedsAndIndent) {
  auto f = font(20);
  ASSERT_TRUE(f);
  float width = f->width("武当派 is here");
  auto lines = TextLayout::wrap(*f, "武当派 is here 少林寺 is there", width);
  for (const auto& line : lines) EXPECT_LE(f->width(line), width) << line;
  EXPECT_GE(lines.size(), 2u);

  // Two line feeds in a row keep the empty line between them; it is not merged away.
  EXPECT_EQ(TextLayout::wrap(*f, "a\n\nb", 500), (std::vector<std::string>{"a", "", "b"}));
  // The carriage return belongs to the line end and must not stay behind in "a".
  EXPECT_EQ(TextLayout::wrap(*f, "a\r\nb", 0), (std::vector<std::string>{"a", "b"}));
  // The six blanks in front of a description stay; blanks at a break go.
  auto indented = TextLayout::wrap(*f, "      一二三四五六七八九十", f->width("      一二三"));
  EXPECT_EQ(indented.front().substr(0, 6), "      ");
  EXPECT_NE(indented[1].front(), ' ');
  // A width smaller than one character still gives one character a line, never an empty line.
  auto tiny = TextLayout::wrap(*f, "一二三", 1);
  EXPECT_EQ(tiny, (std::vector<std::string>{"一", "二", "三"}));
  // The result counts bytes, not characters: two characters of three bytes each give 6. The extra
  // unit of width keeps the second from falling on the edge.
  EXPECT_EQ(TextLayout::firstLineLength(*f, "一二三", f->width("一二") + 1), std::string("一二").size());
}

// Cutting the first line again and again (as a rich text does) gives the lines of one wrap, for a long
// word without blanks, for mixed text and for a text with an indent and stray bytes.
TEST(TextLayoutTest, FirstLinesCutOneByOneAreTheLinesOfTheWholeWrap) {
  auto f = font(20);
  ASSERT_TRUE(f);
  // Grows in steps of 36 characters and ends at 5004, long enough to be cut into very many lines.
  std::string blankless;
  while (blankless.size() < 5000) blankless += "abcdefghijklmnopqrstuvwxyz0123456789";
  // In the third text the literal is split after \xFF because a hex escape takes in every hex
  // digit that follows, and the letters abc are hex digits too.
  const std::string texts[] = {
      blankless,
      "  江湖险恶 the quick brown fox, 人心难测 jumps over supercalifragilisticexpialidocious 的 dog",
      "   \xFF" "abc\xE4\xBD 武当 " + blankless.substr(0, 300) + " 少林 end",
  };
  const float width = f->width("abcdefghijklmnopqrst");
  for (const auto& text : texts) {
    const std::vector<std::string> lines = TextLayout::wrap(*f, text, width);
    std::vector<std::string> cut;
    std::string_view rest = text;
    while (!rest.empty()) {
      // Must be at least 1 for a text that is not empty: with 0 nothing would be removed from the
      // rest and the loop would never end.
      const std::size_t n = TextLayout::firstLineLength(*f, rest, width);
      cut.emplace_back(rest.substr(0, n));
      // Blanks at the break belong to neither line, so they are skipped by hand to match the whole
      // wrap. The indent of the first line survives because it is measured before any skipping.
      rest.remove_prefix(n);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    EXPECT_EQ(cut, lines) << text.substr(0, 40);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(f->width(lines[i]), width) << lines[i];
      // Only the first line may start with a blank, as the text's own indent.
      if (i > 0) {
        EXPECT_NE(lines[i].front(), ' ') << lines[i];
      }
    }
  }
  // The long word is cut between characters only, and nothing is lost.
  EXPECT_EQ(join(TextLayout::wrap(*f, blankless, width)), blankless);
}

TEST(TextLayoutTest, UnknownFontFallsBackToTheDefaultAndSaysSoOnce) {
  std::vector<std::string> lines;
  // The sink refers to the local list, so it is taken out again before the first ASSERT, which
  // could leave the test early and destroy the list.
  Logger::setSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  auto a = FontCache::shared().get("Microsoft Yahei", 18);
  // The second request must return the same font and log nothing. The cache is shared, so asking
  // for this name earlier in the same run would use up the one message counted below.
  auto b = FontCache::shared().get("Microsoft Yahei", 18);
  Logger::setSink({});
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_GT(a->width("abc"), 0);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("Microsoft Yahei") != std::string::npos; }),
      1);
}

TEST(TextBitmapTest, RendersPixelsAndOutlineWidensTheImage) {
  auto f = font(24);
  auto outlined = FontCache::shared().get("font/huakang.ttf", 24, 2);
  ASSERT_TRUE(f && outlined);
  auto plain = TextBitmap::render(*f, {"武功", "ab"}, Color4B{255, 0, 0, 255});
  ASSERT_GT(plain.width, 0);
  EXPECT_EQ(plain.height, static_cast<int>(f->lineHeight()) * 2);
  EXPECT_EQ(plain.rgba.size(), static_cast<std::size_t>(plain.width * plain.height * 4));
  bool anyRed = false;
  // Steps over pixels of four bytes, with red first and alpha last. High thresholds look for a
  // solid glyph pixel, not a faint edge.
  for (std::size_t i = 0; i < plain.rgba.size(); i += 4)
    anyRed = anyRed || (plain.rgba[i + 3] > 200 && plain.rgba[i] > 200);
  EXPECT_TRUE(anyRed);
  auto withOutline = TextBitmap::render(*f, {"武功", "ab"}, Color4B{255, 0, 0, 255}, TextHAlignment::LEFT, 0,
                                        outlined.get(), Color4B{0, 0, 0, 255});
  // An outline of 2 adds 2 pixels on each side, hence 4 in both directions, once for the whole
  // image and not for each line.
  EXPECT_EQ(withOutline.width, plain.width + 4);
  EXPECT_EQ(withOutline.height, plain.height + 4);
  EXPECT_EQ(TextBitmap::render(*f, {""}, Color4B{}).width, 0);
}

TEST(TextImageTest, TextureIsRemadeOnlyWhenTextFontOrColourChange) {
  NullRenderer renderer;
  TextImage text;
  text.setFont("font/huakang.ttf", 20);
  text.setString("江湖");
  Size first = text.getSize();
  EXPECT_GT(first.width, 0);
  text.draw(renderer, AffineTransform{}, 255, Color3B{});
  text.draw(renderer, AffineTransform{}, 128, Color3B{10, 10, 10});  // opacity and tint are drawn, not baked
  EXPECT_EQ(text.getTextureBuilds(), 1u);
  // Setting an equal string must not mark the texture as out of date.
  text.setString("江湖");
  text.draw(renderer, AffineTransform{}, 255, Color3B{});
  EXPECT_EQ(text.getTextureBuilds(), 1u);
  text.setColor(Color4B{255, 0, 0, 255});
  text.draw(renderer, AffineTransform{}, 255, Color3B{});
  EXPECT_EQ(text.getTextureBuilds(), 2u);
  text.setString("江湖险恶");
  // The new size is known before the next draw, so layout code need not wait for a frame.
  EXPECT_GT(text.getSize().width, first.width);
  text.draw(renderer, AffineTransform{}, 255, Color3B{});
  EXPECT_EQ(text.getTextureBuilds(), 3u);
  text.setFontSize(30);
  text.draw(renderer, AffineTransform{}, 255, Color3B{});
  EXPECT_EQ(text.getTextureBuilds(), 4u);
}

TEST(TextImageTest, AnOverlongTextIsCutAtACharacterBoundary) {
  std::string text(TextImage::MAX_TEXT_BYTES - 1, 'a');
  // One byte is left below the limit and the character needs three, so it is dropped whole and the
  // result ends one byte short of the limit.
  text += "武功高强";  // the first CJK character would end past the bound
  TextImage image;
  image.setFont("font/huakang.ttf", 20);
  image.setString(text);
  EXPECT_EQ(image.getString(), std::string(TextImage::MAX_TEXT_BYTES - 1, 'a'));
  image.setString("短");
  EXPECT_EQ(image.getString(), "短");
  // Each character takes three bytes: a limit of 5 holds only the first, a limit of 6 holds both.
  EXPECT_EQ(Utf8::clip("武功", 5), "武");
  EXPECT_EQ(Utf8::clip("武功", 6), "武功");
  EXPECT_EQ(Utf8::clip("ab\xFF", 3), "ab\xFF");
}

}  // namespace
