// The world map as the player sees it over the hall, drawn through the real window backend headless:
// open cities white, a closed one grey, a long name wrapped. The picture is written out so that it can
// be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "app/scenes/layer/foundLayer.h"
#include "app/scenes/mainScene.h"

namespace {

class FoundScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  void SetUp() override {
    WorldScreenshotFixture::SetUp();
    if (HasFatalFailure()) return;
    main = enterMain(1.1);  // past the fade
    ASSERT_NE(main, nullptr);
    auto s = engine::make<foundLayer>(Value(true));
    engine::Node* over = main->prelayer.get() ? main->prelayer.get() : static_cast<engine::Node*>(main);
    over->addChild(s.get(), ZORDER_UI);
    map = s.get();
    app->step(0.1);
  }

  mainScene* main = nullptr;
  foundLayer* map = nullptr;
};

TEST_F(FoundScreenshot, TheWorldMapWithOpenAndClosedCities) {
  map->addMapFlagButton(
      *parsePayloadRecord("{{long='扬州',short='yangzhou',x=250,y=300,enable=1},{long='洛阳',short='luoyang',"
                          "x=560,y=400,enable=0},"
                          "{long='苏州',short='suzhou',x=420,y=160,enable=1},{long='塞外大漠边陲极远之地荒城'"
                          ",short='far',x=700,y=250,"
                          "enable=1}}"));
  app->step(0.1);
  ASSERT_NE(map->cityButton("far"), nullptr);
  saveScreenshot("world_map.png");
}

}  // namespace
