/*
 * Checks how rich text and plain labels break into lines and what size they report. Elements are
 * pushed first, formatText lays them out, and the resulting pieces are compared with the line
 * count and the returned size. Real font metrics are used, so most expectations are relations
 * between measured values and not fixed pixel numbers.
 */
#include "engine/ui/RichText.h"

#include "UiFixture.h"
#include "engine/text/FontCache.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

namespace {

using namespace engine;

class RichTextTest : public fixtures::UiTest {};

TEST_F(RichTextTest, FixedWidthWrapsAndTheHeightComesFromTheContent) {
  auto rich = RichText::create();
  rich->ignoreContentAdaptWithSize(false);
  // The width of 200 is the wrapping limit; the height of 0 is replaced in the result by line
  // height times line count.
  rich->setContentSize(Size(200, 0));
  const Color3B red{255, 0, 0};
  rich->pushBackElement(RichElement::createText(1, red, 255, "少侠", "font/huakang.ttf", 26));
  rich->pushBackElement(RichElement::createText(
      2, Color3B{}, 255, "你好，欢迎来到江湖，这里刀光剑影 and some words here", "font/huakang.ttf", 26));
  rich->pushBackElement(RichElement::createNewLine(3));
  rich->pushBackElement(RichElement::createText(4, Color3B{}, 255, "末行", "font/huakang.ttf", 26));
  Size size = rich->formatText();
  auto font = FontCache::shared().get("font/huakang.ttf", 26);
  EXPECT_EQ(size.width, 200);
  std::size_t lines = rich->getLineCount();
  EXPECT_GE(lines, 4u);
  EXPECT_FLOAT_EQ(size.height, font->lineHeight() * static_cast<float>(lines));
  for (const auto& piece : rich->getPieces()) {
    // The half unit above 200 leaves room for rounding in the measured widths.
    EXPECT_LE(piece.origin.x + piece.size.width, 200.5f) << piece.text->getString();
    EXPECT_GE(piece.origin.y, 0);
  }
  // The first piece keeps its colour and starts at the top left; the last sits alone on the last line.
  const auto& pieces = rich->getPieces();
  EXPECT_EQ(pieces.front().color, (Color4B{255, 0, 0, 255}));
  // Piece origins are measured from the bottom, so the first piece's upper edge equals the whole
  // height and the last line sits at y 0.
  EXPECT_FLOAT_EQ(pieces.front().origin.y + pieces.front().size.height, size.height);
  EXPECT_EQ(pieces.back().text->getString(), "末行");
  EXPECT_FLOAT_EQ(pieces.back().origin.x, 0);
  EXPECT_FLOAT_EQ(pieces.back().origin.y, 0);
}

TEST_F(RichTextTest, ImagesFlowWithTheTextAndAdaptingSizeDoesNotWrap) {
  auto rich = RichText::create();
  rich->pushBackElement(RichElement::createText(1, Color3B{}, 255, "ab", "font/huakang.ttf", 20));
  rich->pushBackElement(RichElement::createImage(2, Color3B{}, 255, "expression/12.png"));  // placeholder
  Size natural = rich->formatText();
  EXPECT_EQ(rich->getLineCount(), 1u);
  ASSERT_EQ(rich->getPieces().size(), 2u);
  EXPECT_FLOAT_EQ(natural.width, rich->getPieces()[0].size.width + rich->getPieces()[1].size.width);

  rich->ignoreContentAdaptWithSize(false);
  rich->setContentSize(
      Size(rich->getPieces()[0].size.width + 5, 0));  // the image no longer fits after the text
  rich->formatText();
  EXPECT_EQ(rich->getLineCount(), 2u);
  EXPECT_FLOAT_EQ(rich->getPieces()[1].origin.x, 0);
}

TEST_F(RichTextTest, LabelsMeasureAndWrapInTheirArea) {
  auto label = Text::create("江湖", "font/huakang.ttf", 28);
  Size one = label->getContentSize();
  EXPECT_GT(one.width, 40);
  label->setString("江湖险恶");
  EXPECT_GT(label->getContentSize().width, one.width);
  // Characters are counted, not bytes: these four take 12 bytes in UTF-8.
  EXPECT_EQ(label->getStringLength(), 4u);
  // The area is 2 units wider than the first two characters, so four of them need two lines.
  label->setTextAreaSize(Size(one.width + 2, 0));
  EXPECT_EQ(label->getLineCount(), 2u);
  EXPECT_FLOAT_EQ(label->getContentSize().height, one.height * 2);

  auto number = TextBMFont::create("12345", "font/number.fnt");
  EXPECT_EQ(number->getFontName(), "font/numberfont.ttf");
  EXPECT_GT(number->getContentSize().width, 0);
}

}  // namespace
