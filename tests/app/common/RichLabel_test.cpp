/*
 * Follows a marked-up text on its way to clickable buttons: it is parsed into runs, the runs are
 * measured in width units and wrapped into pieces by row, and a label shows the pieces as buttons.
 * The first tests call the static steps with fixed input and need no scene. The later ones build
 * labels under a running application, and several of them compare the layout with the metrics of
 * the real font, so that font must be loadable for them to pass.
 */
#include "app/common/RichLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/res/ImageResolver.h"
#include "engine/res/ResourceFolder.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Lets GoogleTest print a run readably when a comparison fails. It is found by argument-dependent
// lookup, so it has to stay in the global namespace beside RichLabel; inside the unnamed namespace
// below it would not be found.
inline void PrintTo(const RichLabel::run& r, std::ostream* os) {
  *os << "{" << r.name << " #" << r.number << " '" << r.text << "'";
  for (const auto& [k, v] : r.attributes) *os << " " << k << "=" << v;
  *os << "}";
}

namespace {

using run = RichLabel::run;
using Attrs = std::map<std::string, std::string>;

TEST(RichLabelTest, RunsOfAText) {
  struct Case {
    const char* str;
    std::vector<run> runs;
  };
  // A run's number is its place among the tagged runs unless a number attribute replaces it. The
  // pair without "=" gives no run but still uses up place 1, which is why "z" is number 2. Plain
  // text beside tagged text is dropped and takes no place, while a text with no tags at all
  // becomes one unnamed run.
  const Case cases[] = {
      {"江湖路远 100% (真)", {{"", {}, "江湖路远 100% (真)", 1}}},
      {"[color=FF0000]红[/color][color=00FF00]绿[/color]",
       {{"color", {{"color", "FF0000"}}, "红", 1}, {"color", {{"color", "00FF00"}}, "绿", 2}}},
      {"[color=FF0000 number=5 action=go]去[/color]",
       {{"color", Attrs{{"color", "FF0000"}, {"number", "5"}, {"action", "go"}}, "去", 5}}},
      {"[image=emote/1.png]  [/image]", {{"image", {{"image", "emote/1.png"}}, "  ", 1}}},
      {"[color=FF0000]a[b]c[/color]", {{"color", {{"color", "FF0000"}}, "a[b]c", 1}}},
      {"[noequals]x[/noequals]y[color=FFFFFF]z[/color]", {{"color", {{"color", "FFFFFF"}}, "z", 2}}},
      {"[color=FF0000]没有结尾", {}},
      {"外[color=FF0000]内[/color]外", {{"color", {{"color", "FF0000"}}, "内", 1}}},
      {"[font=a size=99]字[/font]", {{"font", Attrs{{"font", "a"}, {"size", "99"}}, "字", 1}}},
      {"[x font=a]字[/x]", {}},  // "x" has no "=": the run is named "font", and "[/font]" never comes
      // A number no int holds keeps the run's place in the text as its number.
      {"[col= number=11111111111][/col]", {{"col", Attrs{{"col", ""}, {"number", "11111111111"}}, "", 1}}},
      {"[col= number=-3e300][/col]", {{"col", Attrs{{"col", ""}, {"number", "-3e300"}}, "", 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(RichLabel::parse(c.str), c.runs) << c.str;
}

TEST(RichLabelTest, UnitsOfARow) {
  // A unit at size 28 is 10 wide, so a row of 890 holds 890 / 10 = 89 of them.
  EXPECT_EQ(RichLabel::rowUnits(890, 28), 89);
  EXPECT_EQ(RichLabel::unitWidth(28), 10);
  EXPECT_EQ(RichLabel::rowUnits(280, 14), 46);
  struct Case {
    const char* text;
    std::vector<std::string> chars;
  };
  // Characters are cut by the length their first byte announces, without checking the bytes that
  // follow. The first "\x80" literal is split from its "a" because "a" is a hex digit and would
  // otherwise be read as part of the escape.
  const Case cases[] = {
      {"a一b", {"a", "一", "b"}},
      {"\x80"
       "a",
       {"\x80"
        "a"}},                     // a stray continuation byte leads two bytes
      {"\xe4\xb8", {"\xe4\xb8"}},  // cut short by the end
      {"\xf0\x9f\x98\x80!", {"\xf0\x9f\x98\x80", "!"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (auto ch : RichLabel::characters(c.text)) got.emplace_back(ch);
    EXPECT_EQ(got, c.chars) << c.text;
  }
}

// Every character one unit wide, rows of 10 units: "row.index+breadth'text'" per piece.
std::vector<std::string> wrapped(const std::vector<run>& runs) {
  std::vector<std::string> out;
  // With a measure of 1.0 per character the breadth of a piece equals its character count, so the
  // cast to int below loses nothing.
  for (const auto& p : RichLabel::wrap(runs, 10, [](std::string_view) { return 1.0; })) {
    out.push_back(std::to_string(p.row) + "." + std::to_string(p.index) + "+" +
                  std::to_string(static_cast<int>(p.breadth)) + "'" + p.text + "'");
  }
  return out;
}

TEST(RichLabelTest, TheTwoPhaseWrap) {
  using Out = std::vector<std::string>;
  struct Case {
    const char* what;
    std::vector<run> runs;
    Out pieces;
  };
  // Rows and indexes count from 1. In the second case "abcdef" leaves 10 - 6 = 4 units, so "ghij"
  // goes in at index 7 and "klm" opens row 2. In the last case the first run fills the row
  // exactly, and the next run must start row 2 without leaving an empty piece behind on row 1.
  const Case cases[] = {
      {"two runs on one row", {{"a", {}, "abc"}, {"b", {}, "defg"}}, {"1.1+3'abc'", "1.4+4'defg'"}},
      {"the second run is cut at the row's end",
       {{"a", {}, "abcdef"}, {"b", {}, "ghijklm"}},
       {"1.1+6'abcdef'", "1.7+4'ghij'", "2.1+3'klm'"}},
      {"a long run over three rows",
       {{"a", {}, "abcdefghijklmnopqrstuvw"}},
       {"1.1+10'abcdefghij'", "2.1+10'klmnopqrst'", "3.1+3'uvw'"}},
      {"a full row: the next run starts the next row",
       {{"a", {}, "abcdefghij"}, {"b", {}, "k"}},
       {"1.1+10'abcdefghij'", "2.1+1'k'"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrapped(c.runs), c.pieces) << c.what;
}

// The intro dialogue's form: size 28, rows of 890, no extra row space.
RichLabel::param dialogue(std::string str) {
  return RichLabel::param{std::move(str), "font/huakang.ttf", 28, 890, 0};
}

// Gives each test a running application with an empty scene. The scene is declared after the
// application, so its reference is released first when the fixture is destroyed.
class RichLabelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = engine::Scene::create();
    app.director().runWithScene(scene.get());
    // A frame of zero length lets the director take up the scene without moving any action
    // forward.
    app.step(0);
  }
  engine::Application app;
  engine::Ref<engine::Scene> scene;
};

TEST_F(RichLabelSceneTest, PiecesWithRealFontMetrics) {
  auto font = engine::FontCache::shared().get("font/huakang.ttf", 28);
  ASSERT_TRUE(font);
  const double hanUnits = RichLabel::charUnits(*font, "江", 28);
  // A Han character about as wide as the font size takes 28 / 10 = 2.8 units. The bounds leave
  // room for the font's real advance, and the row count further down relies on the lower one.
  EXPECT_GT(hanUnits, 2.5);
  EXPECT_LE(hanUnits, 3.5);

  RichLabel::param p = dialogue("[color=FF0000]侠客[/color][color=00FF00]行[/color]");
  auto two = engine::make<RichLabel>(p);
  ASSERT_EQ(two->getPieces().size(), 2u);
  const auto& b = two->getButtons();
  EXPECT_EQ(two->getPieces()[1].row, 1);
  auto* firstLabel = dynamic_cast<engine::Text*>(b[0]->getChildren().at(0).get());
  ASSERT_NE(firstLabel, nullptr);
  // The second button starts where the first label's text ends. The button's own width is checked
  // separately below, as its breadth in units times the unit width of 10.
  EXPECT_FLOAT_EQ(b[1]->getPositionX(), firstLabel->getContentSize().width);
  EXPECT_FLOAT_EQ(b[1]->getPositionY(), 0);
  EXPECT_FLOAT_EQ(b[0]->getContentSize().width, 10.0f * static_cast<float>(two->getPieces()[0].breadth));
  EXPECT_FLOAT_EQ(b[0]->getContentSize().height, 28);
  EXPECT_EQ(firstLabel->getTextColor(), (engine::Color4B{255, 0, 0, 255}));

  // A long text: every row within its 89 units, rows lower by the label height.
  std::string longText;
  // Each character takes more than 2.5 units, so at most 35 fit in 89 units and 80 characters need
  // at least three rows.
  for (int i = 0; i < 80; ++i) longText += "江";
  p.str = "[color=FFFFFF]" + longText + "[/color]";
  auto many = engine::make<RichLabel>(p);
  const auto& pieces = many->getPieces();
  ASSERT_GE(pieces.size(), 3u);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // A single run gives one piece per row, so the piece at i lies on row i + 1.
    EXPECT_EQ(pieces[i].row, static_cast<int>(i) + 1);
    EXPECT_LE(pieces[i].breadth, 89 + 1e-9);
    // The last row is left out because it holds whatever remains and may be short.
    if (i + 1 < pieces.size()) {
      EXPECT_GT(pieces[i].breadth + hanUnits, 89);
    }
  }
  const auto& mb = many->getButtons();
  auto* label0 = dynamic_cast<engine::Text*>(mb[0]->getChildren().at(0).get());
  EXPECT_FLOAT_EQ(mb[1]->getPositionY(), -label0->getContentSize().height);
  EXPECT_FLOAT_EQ(mb[1]->getPositionX(), 0);
  // The reported height counts the font size, 28, for each row, whereas the step between rows
  // checked above is the height of the label's text.
  EXPECT_FLOAT_EQ(many->getLabelSize().height, 28.0f * static_cast<float>(pieces.size()));
}

// Wrapping measured with the real font: each row is full (its next character would not have fitted),
// no row overflows, and the pieces give back the runs' texts in order.
TEST_F(RichLabelSceneTest, RowsAreFullAndNeverOverflowWithRealMetrics) {
  struct Case {
    const char* what;
    std::string str;
    float size, rowWidth;
  };
  std::string han, mixed;
  for (int i = 0; i < 60; ++i) han += "侠";
  for (int i = 0; i < 30; ++i) mixed += "Wu侠i客 ";
  // Each "侠" is three bytes in UTF-8, so the substr below keeps 25 whole characters. At about 2.8
  // units each they take some 70 of the 89 units, which leaves room on the first row for only a
  // part of the second run.
  const Case cases[] = {
      {"the dialogue's form", "[color=FFFFFF]" + han + "[/color]", 28, 890},
      {"the defaults", "[color=FFFFFF]" + mixed + "[/color]", 14, 280},
      {"a second run cut at the row's end",
       "[color=FF0000]" + han.substr(0, 3 * 25) + "[/color][color=00FF00]" + mixed + "[/color]", 28, 890},
      {"a plain text", mixed, 20, 400},
  };
  for (const Case& c : cases) {
    // The checks measure with the default font while the label names its font itself, so the two
    // must give the same widths for the breadths to agree.
    auto font = engine::FontCache::shared().get(engine::FontCache::shared().getDefaultFontName(),
                                                static_cast<int>(c.size));
    ASSERT_TRUE(font);
    auto units = [&](std::string_view ch) { return RichLabel::charUnits(*font, ch, c.size); };
    const double row = RichLabel::rowUnits(c.rowWidth, c.size);
    auto label = engine::make<RichLabel>(RichLabel::param{c.str, "font/huakang.ttf", c.size, c.rowWidth, 0});
    const auto& pieces = label->getPieces();
    std::string joined, expected;
    for (const auto& r : RichLabel::parse(c.str)) expected += r.text;
    // Breadths are summed by row, because pieces of different runs can share one.
    std::map<int, double> used;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      joined += pieces[i].text;
      used[pieces[i].row] += pieces[i].breadth;
      double measured = 0;
      for (auto ch : RichLabel::characters(pieces[i].text)) measured += units(ch);
      EXPECT_NEAR(pieces[i].breadth, measured, 1e-6) << c.what;
    }
    EXPECT_EQ(joined, expected) << c.what;
    for (const auto& [r, u] : used) EXPECT_LE(u, row + 1e-6) << c.what << " row " << r;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
      // Only a change of row says anything about fullness; neighbours on the same row are passed
      // over.
      if (pieces[i + 1].row == pieces[i].row) continue;
      const auto next = RichLabel::characters(pieces[i + 1].text).front();
      EXPECT_GT(used[pieces[i].row] + units(next), row)
          << c.what << " row " << pieces[i].row << " was not full";
    }
    // Without a second row the fullness loop would have checked nothing, so each case must really
    // wrap.
    EXPECT_GT(used.size(), 1u) << c.what;
  }
}

TEST_F(RichLabelSceneTest, ClickingAPieceHandsItsRecord) {
  RichLabel::param p = dialogue("[color=FFCC00 action=accept]接受任务[/color]");
  auto label = engine::make<RichLabel>(p);
  label->setPosition(200, 400);
  // The label has to be in the running scene before the tap, or the tap could not reach its
  // button.
  scene->addChild(label.get());
  std::string clicked;
  label->setClilckEventListener([&](engine::Button* button, const RichLabel::piece& piece) {
    // at() throws when the attribute is absent, so a piece that lost its run's attributes cannot
    // pass unnoticed.
    clicked = piece.attributes.at("action") + " " + piece.text + " " + std::to_string(button->getTag());
  });
  ASSERT_TRUE(app.tapNode(label->getButtons().at(0)));
  EXPECT_EQ(clicked, "accept 接受任务 1");
}

TEST_F(RichLabelSceneTest, AnImagePieceShowsItsPictureInTheRoomOfItsTextAndBobs) {
  engine::fixtures::ResourceFolder res;
  ASSERT_TRUE(res.writeImage("emote/1.png", 40, 40));
  // The picture file and the resolver are both in place before the label is made, since the label
  // looks for its picture while it is being built.
  engine::ImageResolver::shared().installForSprites();
  RichLabel::param p = dialogue("[image=emote/1.png]江江[/image]");
  auto label = engine::make<RichLabel>(p);
  scene->addChild(label.get());
  engine::Button* button = label->getButtons().at(0);
  auto* text = dynamic_cast<engine::Text*>(button->getChildren().at(0).get());
  ASSERT_NE(text, nullptr);
  // The label stays as the first child but shows nothing; "江江" only sets the room that the picture
  // fills.
  EXPECT_EQ(text->getString(), "");
  engine::Sprite* picture = nullptr;
  for (const auto& c : button->getChildren()) {
    if (auto* s = dynamic_cast<engine::Sprite*>(c.get())) picture = s;
  }
  ASSERT_NE(picture, nullptr);
  auto font = engine::FontCache::shared().get("font/huakang.ttf", 28);
  // The 40 by 40 picture is stretched on each axis by itself: across to the width of the two
  // characters, and down to the font size, 28 / 40 = 0.7.
  EXPECT_FLOAT_EQ(picture->getScaleX(), font->width("江江") / 40);
  EXPECT_FLOAT_EQ(picture->getScaleY(), 28.0f / 40);
  const float y = picture->getPositionY();
  // One bob lasts a second: up by 2 in the first half and back to the start in the second.
  app.step(0.5);
  EXPECT_NEAR(picture->getPositionY(), y + 2, 1e-3);
  app.step(0.5);
  EXPECT_NEAR(picture->getPositionY(), y, 1e-3);

  // A path that leaves the resource folders, or names nothing, shows no picture.
  for (const char* path : {"../emote/1.png", "/tmp/x.png", "emote/none.png"}) {
    p.str = std::string("[image=") + path + "]江[/image]";
    auto other = engine::make<RichLabel>(p);
    // The single child is the text label, so no sprite was added.
    EXPECT_EQ(other->getButtons().at(0)->getChildrenCount(), 1u) << path;
  }
}

TEST_F(RichLabelSceneTest, WithoutATextItSaysSo) {
  // A default param carries no text, and the label then shows one piece with a message instead of
  // staying blank.
  auto label = engine::make<RichLabel>(RichLabel::param{});
  ASSERT_EQ(label->getPieces().size(), 1u);
  EXPECT_EQ(label->getPieces()[0].text, "传入的字符为nil");
}

}  // namespace
