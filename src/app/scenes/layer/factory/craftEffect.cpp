/*
 * Builds a short particle burst and hangs it on the given node.
 */
#include "app/scenes/layer/factory/craftEffect.h"

#include "app/common/constants.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"

void playStoneEffect(engine::Node* node, engine::Vec2 at) {
  if (!node) return;
  engine::Ref<engine::ParticleSystem> effect = engine::ParticleSystem::create(CRAFT_STONE_EFFECT);
  // An inactive effect is dropped here, before it joins the node.
  if (!effect->isActive()) return;
  effect->setPosition(at.x, at.y);
  effect->setDuration(0.5f);
  effect->setAutoRemoveOnFinish(true);
  node->addChild(effect.get(), ZORDER_EFFECT);
}
