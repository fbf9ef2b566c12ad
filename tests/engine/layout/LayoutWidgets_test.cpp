/*
 * Turns JSON layouts into bytes with LayoutFile, has LayoutLoader build a node tree from them, and
 * inspects the result. One large dialog covers the widget kinds: each widget is looked up by its
 * tag, cast to its class and compared with the values in the JSON. A set of small layouts, each
 * with one bad field, checks the opposite path, where loading yields no widget and logs a refusal.
 * Both tests read the log lines that the fixture gathers.
 */
#include <gtest/gtest.h>

#include "../res/ResourceFolder.h"
#include "../scene/RunningSceneFixture.h"
#include "engine/layout/LayoutFile.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/res/ImageResolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace {

using namespace engine;
using json = nlohmann::json;

class LayoutWidgetsTest : public enginetest::RunningSceneFixture {
 protected:
  void SetUp() override {
    RunningSceneFixture::SetUp();
    // ImageResolver is one shared object for the whole process, so it is emptied before each test
    // and again in TearDown; otherwise images from one test's folder could be found by the next.
    ImageResolver::shared().clear();
    ImageResolver::shared().installForSprites();
    // The one picture that the layouts name. Its 120 by 40 size matters, because the button is
    // expected to take it over.
    res.writeImage("common/btn.png", 120, 40);
  }
  void TearDown() override {
    ImageResolver::shared().clear();
    RunningSceneFixture::TearDown();
  }
  template <class T>
  T* widgetAt(Node* root, int tag) {
    Node* n = findByTag(root, tag);
    EXPECT_NE(n, nullptr) << tag;
    // A cast of null gives null, so a missing tag records two failures, while a widget of the
    // wrong class records only the second.
    auto* w = dynamic_cast<T*>(n);
    EXPECT_NE(w, nullptr) << tag;
    return w;
  }
  engine::fixtures::ResourceFolder res;
};

// Tags are the handles the test uses to find widgets, so they must stay unique within this tree.
// The two pages of the PageView carry none and are checked by count alone.
const char* kDialog = R"({"node": {"kind": "Widget", "tag": 1, "size": [800, 600], "touchEnabled": true, "children": [
  {"kind": "Text", "tag": 37, "text": "是否重连?", "font": "font/huakang.ttf", "fontSize": 24, "textColor": [255, 255, 0]},
  {"kind": "Button", "tag": 9013, "normal": "common/btn.png", "pressed": "common/btn.png", "title": "确定",
   "titleFont": "font/huakang.ttf", "titleSize": 28, "titleColor": [255, 255, 255], "pressedAction": true,
   "position": [300, 80]},
  {"kind": "ImageView", "tag": 5, "image": "common/btn.png", "scale9": true, "ignoreSize": false, "size": [300, 60]},
  {"kind": "LoadingBar", "tag": 6, "image": "common/btn.png", "percent": 40, "direction": "right"},
  {"kind": "ListView", "tag": 60, "size": [300, 200], "itemsMargin": 4, "children": [
     {"kind": "Widget", "tag": 61, "size": [300, 40]}, {"kind": "Widget", "tag": 62, "size": [300, 40]}]},
  {"kind": "ScrollView", "tag": 325, "size": [300, 200], "innerSize": [600, 800], "direction": "both", "children": [
     {"kind": "ImageView", "tag": 326, "image": "common/btn.png"}]},
  {"kind": "PageView", "tag": 105, "size": [300, 200], "children": [
     {"kind": "Widget", "size": [300, 200]}, {"kind": "Widget", "size": [300, 200]}]},
  {"kind": "CheckBox", "tag": 616, "background": "common/btn.png", "cross": "common/btn.png", "selected": true},
  {"kind": "TextField", "tag": 223, "placeholder": "请输入账号", "font": "font/huakang.ttf", "fontSize": 24,
   "maxLength": 12, "password": true},
  {"kind": "TextBMFont", "tag": 7, "text": "123"},
  {"kind": "RichText", "tag": 8, "ignoreSize": false, "size": [300, 0]}
]}})";

TEST_F(LayoutWidgetsTest, WidgetKindsAreBuiltWithTheirProperties) {
  Ref<Node> root = LayoutLoader::createNodeFromBytes(LayoutFile::encode(json::parse(kDialog)), "dialog.csb");
  // Must stay an ASSERT: the static_cast on the next line is valid only once the root is known to
  // be a Widget.
  ASSERT_NE(dynamic_cast<Widget*>(root.get()), nullptr);
  EXPECT_TRUE(static_cast<Widget*>(root.get())->isTouchEnabled());

  auto* text = widgetAt<Text>(root.get(), 37);
  EXPECT_EQ(text->getString(), "是否重连?");
  EXPECT_EQ(text->getFontSize(), 24);
  EXPECT_GT(text->getContentSize().width, 0);  // measured with the real font

  auto* button = widgetAt<Button>(root.get(), 9013);
  EXPECT_EQ(button->getTitleText(), "确定");
  EXPECT_EQ(button->getNormalImage(), "common/btn.png");
  EXPECT_TRUE(button->isPressedActionEnabled());
  // The layout says nothing about touch for this button, so this checks what a Button has without
  // being told, unlike the root, which sets touchEnabled itself.
  EXPECT_TRUE(button->isTouchEnabled());
  EXPECT_EQ(button->getContentSize(), Size(120, 40));  // the image's size
  EXPECT_EQ(button->getPosition(), Vec2(300, 80));

  auto* image = widgetAt<ImageView>(root.get(), 5);
  EXPECT_TRUE(image->hasImage());
  EXPECT_EQ(image->getContentSize(), Size(300, 60));  // nine-sliced to the layout's size

  auto* bar = widgetAt<LoadingBar>(root.get(), 6);
  EXPECT_EQ(bar->getPercent(), 40);
  EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);

  auto* list = widgetAt<ListView>(root.get(), 60);
  EXPECT_EQ(list->count(), 2u);
  EXPECT_EQ(list->getItemsMargin(), 4);

  auto* scroll = widgetAt<ScrollView>(root.get(), 325);
  EXPECT_EQ(scroll->getInnerContainerSize(), Size(600, 800));
  EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::BOTH);
  EXPECT_NE(findByTag(scroll, 326), nullptr);  // inside the inner container

  EXPECT_EQ(widgetAt<PageView>(root.get(), 105)->getPageCount(), 2u);
  EXPECT_TRUE(widgetAt<CheckBox>(root.get(), 616)->isSelected());

  auto* field = widgetAt<TextField>(root.get(), 223);
  EXPECT_EQ(field->getPlaceHolder(), "请输入账号");
  EXPECT_TRUE(field->isMaxLengthEnabled());
  EXPECT_EQ(field->getMaxLength(), 12u);
  EXPECT_TRUE(field->isPasswordEnabled());

  EXPECT_EQ(widgetAt<TextBMFont>(root.get(), 7)->getString(), "123");
  // Only the class is checked here; the layout gives this widget a width of 300, a height of 0 and
  // no content.
  EXPECT_NE(widgetAt<RichText>(root.get(), 8), nullptr);
  // Turns every gathered log line into a failure, so a dialog that builds correctly but logs a
  // complaint on the way still fails, with the complaint as the message.
  for (const auto& line : logLines) ADD_FAILURE() << line;
}

TEST_F(LayoutWidgetsTest, WidgetFieldsOfTheWrongTypeRefuseTheFile) {
  // Each entry is valid JSON with one bad field: a wrong type (5 as a title, "big", "yes"), an
  // unknown word ("middle", "diagonal"), a number out of range (140 percent, -1) or an array that
  // is too short (two cap insets).
  const char* cases[] = {
      R"({"node": {"kind": "Button", "title": 5}})",
      R"({"node": {"kind": "Text", "fontSize": "big"}})",
      R"({"node": {"kind": "Text", "hAlign": "middle"}})",
      R"({"node": {"kind": "LoadingBar", "percent": 140}})",
      R"({"node": {"kind": "ListView", "direction": "diagonal"}})",
      R"({"node": {"kind": "TextField", "maxLength": -1}})",
      R"({"node": {"kind": "ImageView", "capInsets": [1, 2]}})",
      R"({"node": {"kind": "Widget", "touchEnabled": "yes"}})",
  };
  for (const char* text : cases) {
    // Every case loads under the same name, so without this a refusal logged for an earlier case
    // would satisfy the check for a later one.
    logLines.clear();
    Ref<Node> n = LayoutLoader::createNodeFromBytes(LayoutFile::encode(json::parse(text)), "bad.csb");
    // Holds for a null result and also for a plain node that is not a Widget; the test accepts
    // either as a refusal.
    EXPECT_EQ(dynamic_cast<Widget*>(n.get()), nullptr) << text;
    EXPECT_TRUE(logged("refused bad.csb")) << text;
  }
}

}  // namespace
