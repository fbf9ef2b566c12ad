/*
 * Fades the logo layout in and out as one action sequence whose last step enters the login scene.
 */
#include "app/scenes/logoScene.h"

#include "app/scenes/sceneCommon.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Actions.h"

logoScene::logoScene() {
  setName("logoScene");
  layout = addCentredLayout(this, LAYOUT);
  // Passes the layout's opacity on to its children, so they fade with it.
  layout->setCascadeOpacityEnabled(true);
  layout->setOpacity(0);
  layout->runAction(engine::Sequence::create(
      engine::FadeIn::create(FADE_TIME), engine::DelayTime::create(SHOW_TIME),
      engine::FadeOut::create(FADE_TIME), engine::CallFunc::create([] { enterRoadScene("loginScene"); })));
}
