// A whole screen as the player sees it: coloured layer, sprite, turned and tinted quads, a clip, a
// button, a Chinese label and a list, drawn headless and checked pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/res/ImageResolver.h"
#include "engine/res/ResourceFolder.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

constexpr Color4B kBackground{30, 30, 30, 255};

class WidgetScreenshotTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    ImageResolver::shared().clear();
    ImageResolver::shared().setRenderer(&renderer());
    ImageResolver::shared().installForSprites();
    resources = std::make_unique<fixtures::ResourceFolder>();
  }
  void TearDown() override {
    resources.reset();
    ImageResolver::shared().clear();
    ImageResolver::shared().setRenderer(nullptr);
    RenderFixture::TearDown();
  }
  // A plain image of one colour, written as a PNG into the resource folder; gives its resource name.
  std::string writeSolidPng(const std::string& name, int w, int h, Color4B c) {
    Image image;
    image.width = w, image.height = h;
    for (int i = 0; i < w * h; ++i) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
    EXPECT_TRUE(Screenshot::savePng(image, resources->path() + "/" + name));
    return name;
  }
  std::unique_ptr<fixtures::ResourceFolder> resources;
  // Pixels in the design rectangle that differ from `base`, and the brightest of them.
  static int differing(const Image& image, const Rect& r, Color4B base, int* brightest = nullptr) {
    int count = 0, best = 0;
    for (int y = static_cast<int>(r.getMinY()); y < static_cast<int>(r.getMaxY()); ++y)
      for (int x = static_cast<int>(r.getMinX()); x < static_cast<int>(r.getMaxX()); ++x) {
        Color4B c = atDesign(image, static_cast<float>(x), static_cast<float>(y));
        if (!near(c, base, 10)) ++count;
        best = std::max(best, (c.r + c.g + c.b) / 3);
      }
    if (brightest) *brightest = best;
    return count;
  }
};

TEST_F(WidgetScreenshotTest, TheScreenShowsEveryKindOfNode) {
  Director& director = app->director();
  Ref<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create(kBackground).get());

  writeQuadrantPng("quadrants.png", resources->path() + "/");
  Ref<Sprite> sprite = Sprite::create("quadrants.png");
  sprite->setScale(2.5f);
  sprite->setPosition(Vec2(100, 620));
  scene->addChild(sprite.get());

  Ref<LayerColor> turned = LayerColor::create(Color4B{255, 255, 255, 255}, 80, 80);
  turned->setIgnoreAnchorPointForPosition(false);
  turned->setAnchorPoint(Vec2(0.5f, 0.5f));
  turned->setPosition(Vec2(300, 620));
  turned->setRotation(30);
  turned->setColor(Color3B{0, 200, 255});  // a tint on white
  scene->addChild(turned.get());

  Ref<Button> button = Button::create(writeSolidPng("button.png", 30, 30, Color4B{40, 160, 60, 255}));
  button->setScale9Enabled(true);
  button->setCapInsets(Rect(10, 10, 10, 10));
  button->setContentSize(Size(240, 70));
  button->setTitleText("进入");
  button->setTitleFontName("font/huakang.ttf");
  button->setTitleFontSize(32);
  button->setPosition(Vec2(200, 200));
  scene->addChild(button.get());

  Ref<Text> label = Text::create("登录游戏", "font/huakang.ttf", 48);
  label->setTextColor(Color4B{255, 230, 120, 255});
  label->setPosition(Vec2(640, 450));
  scene->addChild(label.get());

  // A list of 300 by 200 holding five rows of 60 with margins of 5: the fourth row is cut by the
  // list's bottom edge and the fifth is not drawn at all.
  Ref<ListView> list = ListView::create();
  list->setAnchorPoint(Vec2(0, 0));
  list->setContentSize(Size(300, 200));
  list->setItemsMargin(5);
  list->setPosition(Vec2(900, 100));
  const Color4B rows[] = {
      {200, 60, 60, 255}, {60, 200, 60, 255}, {60, 60, 200, 255}, {200, 200, 60, 255}, {200, 60, 200, 255}};
  for (Color4B c : rows) list->pushBackCustomItem(LayerColor::create(c, 300, 60).get());
  scene->addChild(list.get());

  director.runWithScene(scene.get());
  app->step(0);
  // What the frame left in the window itself, to hold the picture against.
  std::vector<std::uint8_t> shown(1280 * 720 * 4);
  ASSERT_EQ(
      SDL_RenderReadPixels(renderer().handle(), nullptr, SDL_PIXELFORMAT_RGBA32, shown.data(), 1280 * 4), 0);

  const std::string path = ::testing::TempDir() + "render_widgets.png";
  ASSERT_TRUE(Screenshot::capture(renderer(), path, Size(1280, 720)));
  Image image = Screenshot::loadPng(path);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  // Blending rounds a little differently into the window's pixel format than into the picture's.
  int different = 0;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (i % 4 != 3 && std::abs(shown[i] - image.rgba[i]) > 2) ++different;
  EXPECT_EQ(different, 0) << "the screenshot differs from the window";

  // Sprite and turned tinted quad.
  EXPECT_TRUE(near(atDesign(image, 80, 640), kRed));
  EXPECT_TRUE(near(atDesign(image, 120, 600), kWhite));
  EXPECT_TRUE(near(atDesign(image, 300, 620), Color4B{0, 200, 255, 255}));
  EXPECT_TRUE(near(atDesign(image, 300, 620 + 44), Color4B{0, 200, 255, 255}));  // above the unturned edge
  // The button: its nine-sliced face fills 240 by 70 around (200, 200), with a light title in it.
  EXPECT_TRUE(near(atDesign(image, 90, 170), Color4B{40, 160, 60, 255}));
  EXPECT_TRUE(near(atDesign(image, 310, 230), Color4B{40, 160, 60, 255}));
  EXPECT_TRUE(near(atDesign(image, 70, 200), kBackground));
  int brightest = 0;
  EXPECT_GT(differing(image, Rect(150, 180, 100, 40), Color4B{40, 160, 60, 255}, &brightest), 100);
  EXPECT_GT(brightest, 200);
  // The label: text pixels in its box, none far outside it.
  Rect box = label->getBoundingBox();
  EXPECT_GT(box.size.width, 150);
  EXPECT_GT(differing(image, box, kBackground, &brightest), 300);
  EXPECT_GT(brightest, 150);
  EXPECT_EQ(differing(image, Rect(box.getMinX(), box.getMaxY() + 5, box.size.width, 30), kBackground), 0);
  // The list: the first row at its top, the clip at its bottom.
  EXPECT_TRUE(near(atDesign(image, 1050, 270), rows[0]));
  EXPECT_TRUE(near(atDesign(image, 1050, 200), rows[1]));
  EXPECT_TRUE(near(atDesign(image, 1050, 140), rows[2]));
  EXPECT_TRUE(near(atDesign(image, 1050, 103), rows[3]));
  EXPECT_TRUE(near(atDesign(image, 1050, 97), kBackground));
  EXPECT_TRUE(near(atDesign(image, 1050, 20), kBackground));
}

}  // namespace
}  // namespace engine::test
