#include "app/ui/textRoll.h"

#include <cmath>

#include "engine/core/Logger.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"

textRoll::textRoll(const std::string& msg, float speed, int loop, float fontsize, engine::Color3B color,
                   int id, owner* parent)
    : speed(speed), loop(loop), id(id) {
  // A speed that is no positive number would make a pass last for ever (or run backwards); such a
  // notice crosses at the usual speed.
  if (!(this->speed > 0) || !std::isfinite(this->speed)) this->speed = 200;
  // A pass count below 1 would never count down to 0: the strip would scroll until the scene goes and
  // its owner would never start the next notice. Such a notice crosses once.
  if (this->loop < 1) this->loop = 1;
  if (parent) {
    if (auto* node = dynamic_cast<engine::Node*>(parent))
      this->parent = node;
    else
      ENGINE_LOG_WARN("textRoll: the owner is not a node and is not told when the notice ends");
  }

  const engine::Size screen = engine::Director::instance().getVisibleSize();
  engine::Ref<engine::Node> layout = engine::LayoutLoader::createNode(LAYOUT);
  strip = layout.get();
  strip->setPosition(640, screen.height / 2 + (id == TOP ? 285.0f : -240.0f));
  addChild(strip);

  engine::Node* panel = engine::findByTag(strip, TEXT_PANEL_TAG);
  if (!panel) {
    ENGINE_LOG_WARN("textRoll: no text panel %d in %s", TEXT_PANEL_TAG, LAYOUT);
    panel = strip;
  }
  engine::Ref<engine::Text> text = engine::Text::create(msg, FONT, fontsize);
  text->setTextColor(engine::Color4B{color.r, color.g, color.b, 255});
  text->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  panel->addChild(text.get());
  label = text.get();
  runPass();
}

double textRoll::passTime() const {
  return (label->getContentSize().width + START_X) / speed;
}

engine::Vec2 textRoll::startPosition() const {
  return engine::Vec2(START_X + label->getContentSize().width / 2, TEXT_Y);
}

void textRoll::runPass() {
  label->setPosition(startPosition());
  const float w = label->getContentSize().width;
  label->runAction(engine::Sequence::create(engine::MoveTo::create(passTime(), engine::Vec2(-w / 2, TEXT_Y)),
                                            engine::CallFunc::create([this] { passEnded(); })));
}

void textRoll::passEnded() {
  --loop;
  if (loop > 0) {
    runPass();
    return;
  }
  strip->runAction(engine::Sequence::create(engine::FadeOut::create(0.5), engine::CallFunc::create([this] {
                                              if (engine::Node* node = parent.get()) {
                                                if (auto* o = dynamic_cast<owner*>(node)) o->cleanRoll(id);
                                              }
                                              removeFromParent();
                                            })));
}
