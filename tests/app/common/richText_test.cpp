/*
 * Follows chat markup from a raw line to finished rich text. parseLine cuts a line into plain and
 * attributed blocks, richColor turns a colour value into RGB, and the constructor combines them
 * into one entry per non-empty line. The later tests check which image paths are accepted and how
 * entries wrap at a given width. Sprite frames and the log sink are shared, so the tests that set
 * them also reset them.
 */
#include "app/common/richText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/richColor.h"
#include "engine/core/Logger.h"
#include "engine/res/ResourceFolder.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/text/FontCache.h"
#include "engine/ui/RichElement.h"

// Readable failures for the blocks of a line.
inline void PrintTo(const richText::block& b, std::ostream* os) {
  *os << "{'" << b.text << "'";
  // The pair is printed only when the flag is set, which tells a plain block from a run with an
  // empty name.
  if (b.hasAttribute) *os << " " << b.name << "=" << b.value;
  *os << "}";
}

namespace {

using block = richText::block;
using engine::Color3B;
using engine::RichElement;

// Name and value stay empty and the attribute flag keeps its default.
block plain(std::string text) {
  block b;
  b.text = std::move(text);
  return b;
}
// The parameters follow the order of the markup, while the block's fields start with the text.
block run(std::string name, std::string value, std::string text) {
  return block{std::move(text), true, std::move(name), std::move(value)};
}

TEST(RichTextTest, BlocksOfALine) {
  struct Case {
    const char* line;
    std::vector<block> blocks;
  };
  // A tag is split at each "=" and only the first two parts count: "color=FF0000 size=3" gives the
  // name "color" and the value "FF0000 size". A tag without "=" yields no block but still ends the
  // text before it, so x and y stay separate.
  const Case cases[] = {
      {"[color=FF0000]词[/color]后面", {run("color", "FF0000", "词"), plain("后面")}},
      {"前[color=00FF00]到行尾", {plain("前"), run("color", "00FF00", "到行尾")}},
      {"[color=FF0000][color=00FF00]x", {run("color", "FF0000", ""), run("color", "00FF00", "x")}},
      {"[color=FF0000 size=3]x", {run("color", "FF0000 size", "x")}},  // one attribute per tag
      {"[a=b=c]x", {run("a", "b", "x")}},
      {"[noequals]x[/]y[]", {plain("x"), plain("y")}},
      {"[image=png]ui/a.png[/image]", {run("image", "png", "ui/a.png")}},
      {"a[b[c=1]d", {plain("a[b"), run("c", "1", "d")}},  // an unbalanced "[" is text
      {"x[[y=1]]z", {plain("x"), run("[y", "1]", "z")}},  // the outer group is the tag
      {"\x01"
       "color=FF0000"
       "\x02"
       "a",
       {plain("\x01"
              "color=FF0000"
              "\x02"
              "a")}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(richText::parseLine(c.line), c.blocks) << c.line;
}

TEST(RichTextTest, ColourValues) {
  std::vector<std::string> logged;
  engine::Logger::setSink([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  struct Case {
    const char* value;
    Color3B color;
    std::size_t complaints;
  };
  // Each pair of hex digits is one channel, so 4B gives 75. In "GG0010" the bad red pair counts as
  // 0 and logs two lines, while the blue pair still gives 16. A value that is not six characters
  // long gives white and logs nothing.
  const Case cases[] = {
      {"000000", {0, 0, 0}, 0},  {"ff8000", {255, 128, 0}, 0}, {"4BADEB", {75, 173, 235}, 0},
      {"GG0010", {0, 0, 16}, 2}, {"FFF", {255, 255, 255}, 0},  {"FF00001", {255, 255, 255}, 0},
      {"", {255, 255, 255}, 0},
  };
  for (const Case& c : cases) {
    logged.clear();
    EXPECT_EQ(richColor(c.value), c.color) << c.value;
    EXPECT_EQ(logged.size(), c.complaints) << c.value;
    for (const auto& line : logged) EXPECT_NE(line.find("Wrong color value."), std::string::npos);
  }
  // The sink refers to the local vector, so it has to be removed before the vector goes out of
  // scope.
  engine::Logger::setSink({});
}

// The elements of each entry: "text|r,g,b" or "image|name|r,g,b" (pictures are never tinted).
std::vector<std::vector<std::string>> elementsOf(const richText& r) {
  // Keeps one inner list per entry even if it has no elements, so an entry that shows nothing
  // differs from no entry at all.
  std::vector<std::vector<std::string>> out;
  for (const auto& e : r._richList) {
    std::vector<std::string> line;
    for (const auto& el : e.rich->getElements()) {
      if (el->type == RichElement::Type::TEXT) {
        line.push_back(el->text + "|" + std::to_string(el->color.r) + "," + std::to_string(el->color.g) +
                       "," + std::to_string(el->color.b));
      } else {
        line.push_back("image|" + el->imageName + "|" + std::to_string(el->color.r) + "," +
                       std::to_string(el->color.g) + "," + std::to_string(el->color.b));
      }
    }
    out.push_back(line);
  }
  return out;
}

TEST(RichTextTest, EntriesOfAText) {
  // Makes the lookup for #12 succeed, while #13 stays without a frame.
  engine::SpriteFrameCache::shared().addSpriteFrame(
      engine::SpriteFrame{"expression/12.png", "x.png", {}, false});
  using Lines = std::vector<std::vector<std::string>>;
  struct Case {
    const char* msg;
    Lines lines;
  };
  // The odd default colour 1,2,3 marks text that no tag has coloured. The bytes \x01 and \x02 come
  // out as "[" and "]" only here, after parsing, so they cannot form a tag: parseLine leaves them
  // as they are.
  const Case cases[] = {
      {"[color=FF0000]红[/color]白", {{"红|255,0,0", "白|1,2,3"}}},
      {"[color=00FF00]到行尾", {{"到行尾|0,255,0"}}},
      {"上\n\n下", {{"上|1,2,3"}, {"下|1,2,3"}}},
      {"a\x01"
       "b"
       "\x02",
       {{"a[b]|1,2,3"}}},
      {"[image=#12]12.png[/image]", {{"image|expression/12.png|255,255,255"}}},
      {"[image=#13]13.png[/image]", {{"#13|1,2,3"}}},  // no such frame: the code as text
      {"[image=gif]x[/image]", {{}}},                  // other image values show nothing
      {"[color=000000]黑", {{"黑|0,0,0"}}},
      {"\n\n", {}},
  };
  for (const Case& c : cases) {
    richText r(c.msg, 400, "font/huakang.ttf", 26, Color3B{1, 2, 3});
    EXPECT_EQ(elementsOf(r), c.lines) << c.msg;
  }
  engine::SpriteFrameCache::shared().removeSpriteFrames();
}

TEST(RichTextTest, ImagePathsFromOutsideStayInsideTheResourceFolders) {
  engine::fixtures::ResourceFolder res;
  ASSERT_TRUE(res.writeImage("chat/pic.png", 8, 8));
  // This file really exists, so the rows that point to it fail because of their path and not
  // because the image is absent.
  ASSERT_TRUE(res.writeImage("secret.png", 8, 8));
  const std::string outside = res.path() + "/secret.png";
  struct Case {
    std::string path;
    bool found;
  };
  const Case cases[] = {
      {"chat/pic.png", true},
      {"chat/../secret.png", false},
      {"../" + res.path().substr(5) + "/secret.png", false},
      {outside, false},
      {"chat\\pic.png", false},
      {"chat/none.png", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!richText::resourceImagePath(c.path).empty(), c.found) << c.path;
    // The tag is left open, so the path runs to the end of the line.
    richText r("[image=png]" + c.path, 400);
    ASSERT_EQ(r._richList.size(), 1u) << c.path;
    // A refused path leaves an entry without elements; it is not shown as text the way an unknown
    // # code is.
    EXPECT_EQ(r._richList[0].rich->getElements().size(), c.found ? 1u : 0u) << c.path;
  }
}

TEST(RichTextTest, EntriesWrapAtTheRowWidthWithRealFontMetrics) {
  auto font = engine::FontCache::shared().get("font/huakang.ttf", 26);
  ASSERT_TRUE(font);
  const std::string word = "江湖";
  // Widths are measured from the loaded font, so the rows hold whatever its exact metrics are.
  const float wordWidth = font->width(word);
  struct Case {
    int words;
    float width;
    std::size_t rows;
  };
  // The row is the width given less 10.
  const Case cases[] = {
      {1, wordWidth + 10, 1},
      {2, wordWidth * 2 + 10, 1},
      {2, wordWidth * 2 + 9, 2},
      {6, wordWidth * 2 + 10, 3},
  };
  for (const Case& c : cases) {
    std::string msg;
    for (int i = 0; i < c.words; ++i) msg += word;
    // At two words plus 9 the row is one unit narrower than two words, so the second word wraps.
    // Six words at two per row make three rows.
    richText r(msg, c.width, "font/huakang.ttf", 26);
    // Wrapping adds rows inside an entry; only a newline in the message starts another entry.
    ASSERT_EQ(r._richList.size(), 1u);
    const auto& e = r._richList[0];
    EXPECT_EQ(e.rich->getLineCount(), c.rows) << c.words << " words at " << c.width;
    EXPECT_FLOAT_EQ(e.size.width, c.width - 10);
    EXPECT_FLOAT_EQ(e.size.height, e.rich->getContentSize().height + 10);
    // A lower bound with one unit of slack, because the rich text may be taller than the bare font
    // lines.
    EXPECT_GE(e.rich->getContentSize().height, font->lineHeight() * static_cast<float>(c.rows) - 1);
  }
}

}  // namespace
