/*
 * Holds the loaded root in a local Ref until addChild has taken it, then starts its timeline if it
 * has one.
 */
#include "app/ui/flashEffect.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"

flashEffect::flashEffect(const std::string& layoutFile) {
  engine::Ref<engine::Node> root = engine::LayoutLoader::createNode(layoutFile);
  layout = root.get();
  addChild(root.get());
  if (engine::Timeline* timeline = engine::Timeline::of(layout)) timeline->gotoFrameAndPlay(0, false);
}
