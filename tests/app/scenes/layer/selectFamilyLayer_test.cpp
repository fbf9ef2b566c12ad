/*
 * Drives the sect choice layer with taps, swipes and server replies, and checks that its page,
 * description, current code, books and frames agree after a move. choiceReply builds the reply
 * text, open parses it and puts a layer on the fixture's stage, and expectOnePage compares the
 * parts that depend on the shown page. The first two tests need no stage, since they call the
 * layer's static functions directly. Tests about traffic call connect first, then read the
 * outgoing messages through sent and feed answers in through deliver.
 */
#include "app/scenes/layer/selectFamilyLayer.h"

#include "RoleFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/ui/warnTip.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"

namespace {

using roletest::Msg;

// The order matters: entry i is the code expected on page i and goes into the reply as
// Family(i+1). The name table in TheTwelveNames and the checks in expectOnePage run parallel to
// it.
const char* const CODES[] = {"emei",    "wudu",   "wuyue",   "gumu",    "tangmen", "quanzhen",
                             "shaolin", "wudang", "longmen", "gaibang", "riyue",   "xiaoyao"};

// A reply as the area server sends it, the pages in a given order of the codes.
std::string choiceReply(const std::vector<std::string>& codes) {
  // Numbering starts at 1, so {"emei", "wudu"} gives Family1 with emei and Family2 with wudu. The
  // codes go in unescaped between single quotes, so a code must not contain a quote itself.
  std::string body = "{";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    body += "Family" + std::to_string(i + 1) + "={Desc='门派" + std::to_string(i + 1) + "的介绍',short='" +
            codes[i] + "'},";
  }
  return body + "}";
}
std::vector<std::string> allCodes() {
  return {std::begin(CODES), std::end(CODES)};
}

TEST(selectFamilyRules, TheTwelveNames) {
  const char* names[] = {"峨嵋派", "五毒教", "五岳剑派", "古墓派", "唐门",     "全真教",
                         "少林派", "武当派", "龙门镖局", "丐帮",   "日月神教", "逍遥派"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(selectFamilyLayer::familyName(CODES[i]), names[i]) << CODES[i];
  // The match is exact: a capital, a trailing space, a stray brace or an empty code gives nullopt,
  // not the nearest sect.
  for (const char* other : {"", "Wudang", "wudang ", "mingjiao", "wudang}"}) {
    EXPECT_EQ(selectFamilyLayer::familyName(other), std::nullopt) << other;
  }
}

TEST(selectFamilyRules, EntriesGoByTheNumberBehindTheFirstSixCharacters) {
  // Entry n lands in slot n-1, whatever the first six characters are, so abcdef3 fills slot 2.
  // Left out are Fam1 (nothing after six characters), 0 and 13 (outside 1 to 12), numbers with a
  // sign, a space or a trailing letter, the numeric key 7, and Family5, whose value is a string.
  std::optional<Value> reply = ParseScriptData(
      "{Family12={Desc='末',short='xiaoyao'},abcdef3={Desc='三',short='wuyue'},Family1={Desc='首',short='"
      "emei'},"
      "Family13={Desc='x',short='wudu'},Family0={Desc='x',short='wudu'},Fam1={Desc='x',short='wudu'},"
      "['Family+2']={Desc='x',short='wudu'},['Family "
      "2']={Desc='x',short='wudu'},Family2x={Desc='x',short='wudu'},[7]='x',Family5='not a record'}");
  ASSERT_TRUE(reply);
  auto list = selectFamilyLayer::readFamilies(*reply);
  EXPECT_EQ(list[0].desc, "首");
  EXPECT_EQ(list[0].code, "emei");
  EXPECT_EQ(list[2].code, "wuyue");
  EXPECT_EQ(list[11].code, "xiaoyao");
  // Slot 1 is where the three malformed spellings of 2 would have landed, and slot 4 is where
  // Family5 would have.
  for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(list[i].code, "") << i;
}

class SelectFamilyTest : public roletest::RoleFixture {
 protected:
  // The returned pointer does not own the layer; the stage does once the local reference is gone.
  // A test that looks at the layer after its removal must hold a Ref of its own.
  selectFamilyLayer* open(const std::vector<std::string>& codes = allCodes()) {
    auto layer = engine::make<selectFamilyLayer>(*ParseScriptData(choiceReply(codes)));
    stage->addChild(layer.get());
    app().step(0);
    return layer.get();
  }
  engine::Node* widget(selectFamilyLayer* layer, int tag) {
    return engine::findByTag(layer->getLayout(), tag);
  }
  // Description, current sect, enlarged book and lit frame all belong to the shown page.
  void expectOnePage(selectFamilyLayer* layer, int index, const std::string& where) {
    // The index is used below to read CODES and to compute tags, so a negative one has to stop the
    // helper here.
    ASSERT_GE(index, 0);
    EXPECT_EQ(layer->getPageIndex(), index) << where;
    auto* desc = dynamic_cast<engine::Text*>(widget(layer, selectFamilyLayer::TAG_DESC));
    // The layer puts six spaces before the text, and the number in it is one above the index: page
    // 0 shows 门派1的介绍.
    EXPECT_EQ(desc->getString(), "      门派" + std::to_string(index + 1) + "的介绍") << where;
    EXPECT_EQ(layer->currentFamily, CODES[index]) << where;
    for (int i = 0; i < 12; ++i) {
      // Book and frame tags are consecutive, so page i's widgets are found by adding i to the
      // first tag.
      engine::Node* book = widget(layer, selectFamilyLayer::TAG_FIRST_BOOK + i);
      engine::Node* frame = widget(layer, selectFamilyLayer::TAG_FIRST_FRAME + i);
      EXPECT_FLOAT_EQ(book->getScaleX(), i == index ? 1.1f : 1.0f) << where << " book " << i;
      EXPECT_EQ(frame->isVisible(), i == index) << where << " frame " << i;
    }
    EXPECT_EQ(layer->chooseBook.book, widget(layer, selectFamilyLayer::TAG_FIRST_BOOK + index)) << where;
    auto* pages = dynamic_cast<engine::PageView*>(widget(layer, selectFamilyLayer::TAG_PAGES));
    EXPECT_EQ(pages->getCurrentPageIndex(), index) << where;
  }
  // A swipe across the page view, right to left for the next page.
  void swipe(selectFamilyLayer* layer, bool toNext) {
    engine::Node* pages = widget(layer, selectFamilyLayer::TAG_PAGES);
    const engine::Vec2 middle = pages->getWorldBoundingBox().center();
    const float dx = toNext ? -200.0f : 200.0f;
    app().touchDown(middle);
    // Four moves of 50 units make up the 200 unit drag, so the page view sees a gradual movement.
    // The half second after the release lets the page settle before anything is checked.
    for (int i = 1; i <= 4; ++i)
      app().touchMove(engine::Vec2(middle.x + dx * static_cast<float>(i) / 4, middle.y));
    app().touchUp(engine::Vec2(middle.x + dx, middle.y));
    app().step(0.5);
  }
};

TEST_F(SelectFamilyTest, OpensOnARandomPageWithCloseAndHelpHidden) {
  std::set<int> firsts;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    // Fixed seeds make the sixty openings repeatable with a given C library.
    std::srand(seed);
    selectFamilyLayer* layer = open();
    firsts.insert(layer->getPageIndex());
    expectOnePage(layer, layer->getPageIndex(), "opened");
    // Each opened layer is taken off again, so that the sixty do not pile up on the stage.
    layer->removeFromParent();
  }
  // Even draws would miss 12 * (11/12)^60, about 0.07 pages on average, so a bound of 9 leaves
  // ample room for an uneven sequence.
  EXPECT_GE(firsts.size(), 9u);  // sixty openings land on most of the twelve pages
  selectFamilyLayer* layer = open();
  EXPECT_EQ(layer->getLayerName(), "selectFamilyLayer");
  EXPECT_EQ(layer->getMask(), nullptr);
  EXPECT_TRUE(net::getInstance().isRegistered(layer));
  EXPECT_FALSE(widget(layer, TAG_EXIT)->isVisible());
  EXPECT_FALSE(widget(layer, TAG_HELP)->isVisible());
}

TEST_F(SelectFamilyTest, ArrowsAndSwipesKeepEverythingOnTheSamePageAndStopAtTheEnds) {
  selectFamilyLayer* layer = open();
  layer->showPage(0);
  app().step(0.5);
  expectOnePage(layer, 0, "first");
  app().tapNode(widget(layer, selectFamilyLayer::TAG_LEFT));
  app().step(0.5);
  expectOnePage(layer, 0, "left on the first page");
  swipe(layer, false);
  expectOnePage(layer, 0, "swipe back on the first page");

  for (int i = 1; i < 12; ++i) {
    // Odd pages are reached by the arrow and even ones by a swipe. Each way thus starts from the
    // page the other left, which would show an index that only one of them updates.
    if (i % 2) {
      app().tapNode(widget(layer, selectFamilyLayer::TAG_RIGHT));
      app().step(0.5);
    } else {
      swipe(layer, true);
    }
    expectOnePage(layer, i, "forward to " + std::to_string(i));
  }
  app().tapNode(widget(layer, selectFamilyLayer::TAG_RIGHT));
  app().step(0.5);
  expectOnePage(layer, 11, "right on the last page");
  swipe(layer, true);
  expectOnePage(layer, 11, "swipe on the last page");
  swipe(layer, false);
  expectOnePage(layer, 10, "swipe back");
  app().tapNode(widget(layer, selectFamilyLayer::TAG_LEFT));
  app().step(0.5);
  expectOnePage(layer, 9, "left");
}

TEST_F(SelectFamilyTest, TheConfirmationNamesTheSectAndItsConfirmSendsTheCodeBare) {
  connect();
  selectFamilyLayer* layer = open();
  layer->showPage(7);
  app().tapNode(widget(layer, selectFamilyLayer::TAG_CONFIRM));
  warnTip* dialog = warnTip::getInstance();
  ASSERT_NE(dialog, nullptr);
  auto* text = dynamic_cast<engine::Text*>(engine::findByTag(dialog->getLayout(), warnTip::TAG_TEXT));
  EXPECT_EQ(text->getString(), "是否确定加入武当派?");
  EXPECT_NE(dynamic_cast<engine::LayerColor*>(dialog->getChildren().front().get()), nullptr);  // the mask
  app().tapNode(engine::findByTag(dialog->getLayout(), warnTip::TAG_NO));
  // Declining closes the dialog and clears the instance, so the next confirm has to make a new one
  // and the old pointer must not be used again.
  EXPECT_EQ(warnTip::getInstance(), nullptr);
  EXPECT_TRUE(sent().empty());

  app().tapNode(widget(layer, selectFamilyLayer::TAG_CONFIRM));
  app().tapNode(engine::findByTag(warnTip::getInstance()->getLayout(), warnTip::TAG_YES));
  // Page 7 is wudang in CODES. The dialog shows the Chinese name, while the message carries the
  // code without quotes.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_JOIN_FAMILY, "{Family=wudang}"}}));
}

TEST_F(SelectFamilyTest, TheReplyClosesTheLayerOnlyWhenAccepted) {
  connect();
  selectFamilyLayer* layer = open();
  // The accepted reply takes the layer off the stage, and its parent is read after that.
  engine::Ref<selectFamilyLayer> keep(layer);
  // Only a result of 1 under the lower case key counts; another number, a string, a missing key or
  // a body that is no record leaves the layer open.
  for (const char* refused : {"{result=0}", "{result=2}", "{Result=1}", "{}", "{result='x'}", "not a body"}) {
    deliver(CMD_JOIN_FAMILY, refused);
    EXPECT_EQ(layer->getParent(), stage) << refused;
  }
  deliver(CMD_CHOICE_FAMILY, "{result=1}");  // another command's result changes nothing
  EXPECT_EQ(layer->getParent(), stage);
  deliver(CMD_JOIN_FAMILY, "{result=1}");
  EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(SelectFamilyTest, APageWithoutAKnownSectIsNeverSent) {
  connect();
  std::vector<std::string> codes = allCodes();
  codes[3] = "wudang}";  // would reshape the body
  codes[4] = "";
  codes[5] = "mingjiao";
  selectFamilyLayer* layer = open(codes);
  for (int page : {3, 4, 5}) {
    layer->showPage(page);
    app().tapNode(widget(layer, selectFamilyLayer::TAG_CONFIRM));
    EXPECT_EQ(warnTip::getInstance(), nullptr) << page;
    // Calling the sending step directly, past the dialog, shows that it checks the code too and
    // does not rely on the confirm button having done so.
    layer->joinFamily();
  }
  EXPECT_TRUE(sent().empty());
  // The pages and books are labelled by the reply's codes, and a page without a known one keeps
  // its layout's label.
  layer->showPage(0);
  auto* book = widget(layer, selectFamilyLayer::TAG_FIRST_BOOK);
  // The book's label is written downwards, one character to a line, so 峨嵋派 has two line breaks in
  // it.
  EXPECT_EQ(dynamic_cast<engine::Text*>(engine::findByName(book, "name"))->getString(), "峨\n嵋\n派");
}

}  // namespace
