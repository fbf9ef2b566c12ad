/*
 * Builds the tutorial step's mask over a target node and decides which touches it holds back.
 * guideMask() finds the target and adds the mask to the current scene; the constructor then has
 * everything drawn from the target's box as it was at that moment. The touch listener asks
 * takesTouchAt() at each touch's start, and that works from the target's present position. The
 * target is held weakly, so the mask does not keep it alive.
 */
#include "app/common/maskLayer.h"

#include <algorithm>

#include "app/common/constants.h"
#include "app/common/guideManager.h"
#include "app/common/guideSteps.h"
#include "app/common/guideText.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/input/InputDispatcher.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

namespace {

// Alpha 153 of 255 gives the 60 %.
constexpr engine::Color4B DARK{0, 0, 0, 153};  // black at 60 %
constexpr float HOLE_SCALE_WELCOME = 1.3f;     // text 1 opens a wider hole
constexpr engine::Size SKIP_SIZE{134, 58};

}  // namespace

// A null node gives an empty box, which cutHole() ignores, so callers may pass a failed lookup
// straight in.
engine::Rect maskLayer::screenBox(engine::Node* node) {
  return node ? node->getWorldBoundingBoxWithChildren() : engine::Rect{};
}

// The lock is undone before the lookup, so it is lifted even when no target is found and nullptr
// comes back. With a parent tag given, a missing parent counts as a missing target; there is no
// fallback to the whole scene. The scene owns the mask once it is added, so the returned pointer
// is good only while the mask stays there.
maskLayer* maskLayer::guideMask(guideManager* manager, int tagID, int tagIDparent, bool maskFlag, int textTag,
                                bool passFlag) {
  engine::Scene* scene = currentScene();
  if (!scene) return nullptr;
  // Whatever the special-skill highlight locked takes touches again.
  if (manager) manager->undoLock();
  engine::Node* within = scene;
  if (tagIDparent != GUIDE_NO_TAG) within = engine::findByTag(scene, tagIDparent);
  engine::Node* target = within ? engine::findByTag(within, tagID) : nullptr;
  if (!target) {
    ENGINE_LOG_INFO("can't find node tag ID: %d", tagID);
    return nullptr;
  }
  auto mask = engine::make<maskLayer>(manager, target, maskFlag, textTag, passFlag);
  scene->addChild(mask.get(), ZORDER_GUIDE);
  return mask.get();
}

maskLayer::maskLayer(guideManager* manager, engine::Node* targetNode, bool maskFlag, int textTag, bool passFlag)
    : manager(manager), target(targetNode) {
  setName("maskLayer");
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  const engine::Vec2 centre{screen.width / 2, screen.height / 2};
  const engine::Rect box = screenBox(targetNode);

  if (maskFlag) {
    auto rt = engine::RenderTexture::create(static_cast<int>(screen.width), static_cast<int>(screen.height));
    rt->setClearColor(DARK);
    rt->setPosition(0, 0);
    addChild(rt.get());
    overlay = rt.get();
    // Only the hole moves for text 13: particle, arrow and touch rule still follow the target.
    // Without the widget the box is empty and the overlay stays whole.
    if (textTag == 13) {
      // The hole goes over the hall's widget 194 instead of the target.
      cutHole(screenBox(findByTag(currentScene(), TAG_HALL_HOLE)), 1);
    } else {
      cutHole(box, textTag == 1 ? HOLE_SCALE_WELCOME : 1);
    }
    // The second hole is only visual; touches on the card are still judged against the target.
    if (textTag == 4) {
      if (engine::Node* card = findByTag(currentScene(), TAG_SKILL_CARD)) cutHole(screenBox(card), 1);
    }
    // Texts 4, 5 and 9 take the first bubble form, and the same three are placed at x 750 below,
    // so the two conditions have to change together.
    auto text = engine::make<guideText>(guideTextOf(textTag), textTag == 4 || textTag == 5 || textTag == 9);
    if (textTag == 4 || textTag == 5 || textTag == 9) {
      text->setPosition(750, centre.y);
    } else if (textTag == 7 || textTag == 10) {
      text->setPosition(centre);
    } else {
      text->setPosition(centre.x, centre.y * 0.85f);
    }
    addChild(text.get(), ZORDER_GUIDE);
    bubble = text.get();
  }

  // The particle and the arrow are placed from this box once and do not follow a target that moves
  // later.
  const engine::Vec2 middle = box.center();
  auto click = engine::ParticleSystem::create(CLICK_PARTICLE);
  click->setPosition(middle);
  addChild(click.get(), ZORDER_GUIDE);
  particle = click.get();
  if (textTag != 5) {
    engine::Ref<engine::Node> pointer = engine::LayoutLoader::createNode(ARROW_LAYOUT);
    // A box 100 high centred at y 300 puts the arrow at 400, or at 350 for text tag 20.
    const float raise = textTag == 20 ? box.size.height / 2 : box.size.height;
    // Above the target; for a target at the top of the screen, where the arrow would be out of sight,
    // below it and turned to point up.
    const float arrowHeight = engine::findByName(pointer.get(), "arrow")
                                  ? engine::findByName(pointer.get(), "arrow")->getContentSize().height
                                  : 0;
    // With a screen 640 high, a middle at 600, a raise of 80 and an arrow of 50, 730 exceeds 640,
    // so the arrow goes to y 520, turned round.
    if (middle.y + raise + arrowHeight > screen.height) {
      pointer->setPosition(middle.x, middle.y - raise);
      pointer->setRotation(180);
    } else {
      pointer->setPosition(middle.x, middle.y + raise);
    }
    addChild(pointer.get(), ZORDER_GUIDE);
    if (engine::Timeline* timeline = engine::Timeline::of(pointer.get())) timeline->gotoFrameAndPlay(0, true);
    arrow = pointer.get();
  }

  // `passFlag` true means no button; passButton then stays nullptr, and takesTouchAt() tests for
  // that.
  if (!passFlag) {
    auto button = engine::Button::create(SKIP_NORMAL, SKIP_PRESSED);
    button->setScale9Enabled(true);
    button->setContentSize(SKIP_SIZE);
    button->setTitleText(SKIP_TEXT);
    button->setTitleFontName("font/huakang.ttf");
    button->setTitleFontSize(28);
    button->setAnchorPoint({0.5f, 1});
    button->setPosition(centre.x * 1.4f, centre.y - 270);
    // The handler copies the manager pointer instead of capturing the mask, so it reads no member
    // of the mask when tapped. A mask built without a manager gets a button that does nothing.
    guideManager* owner = manager;
    onTapped(button.get(), [owner] {
      if (owner) owner->skip();
    });
    addChild(button.get(), SKIP_Z);
    passButton = button.get();
  }

  engine::TouchListener rule;
  rule.swallowTouches = true;
  // Returning true claims the touch, and swallowTouches then keeps it from the widgets below;
  // false lets it through.
  rule.onTouchBegan = [this](const engine::Touch& touch) { return takesTouchAt(touch.location); };
  engine::Director::instance().getInputDispatcher().addTouchListener(this, std::move(rule));
}

// Stretches the hole picture to the box on each axis separately, keeping the centre. A 200 by 100
// box, scale 1.3 and a 50 by 50 picture give factors 5.2 and 2.6. An empty box or picture is left
// out, the latter also to avoid dividing by zero.
void maskLayer::cutHole(const engine::Rect& box, float scale) {
  if (!overlay || box.size.width <= 0 || box.size.height <= 0) return;
  auto hole = engine::Sprite::create(HOLE_IMAGE);
  const engine::Size image = hole->getContentSize();
  if (image.width <= 0 || image.height <= 0) return;
  // Erase takes away the overlay's colour where the picture is opaque, so the scene shows through.
  hole->setBlendMode(engine::BlendMode::Erase);
  hole->setScale(box.size.width * scale / image.width, box.size.height * scale / image.height);
  hole->setPosition(box.center());
  overlay->addContent(hole.get());
}

bool maskLayer::takesTouchAt(engine::Vec2 world) const {
  engine::Node* t = target.get();
  // A target that has left the screen, or that cannot be reached where it is (outside the screen, or
  // clipped away in a list scrolled past it), cannot be touched; the mask then holds nothing back.
  if (!t || !t->isRunning()) return false;
  const engine::Size size = t->getContentSize();
  const engine::Vec2 middle = t->convertToWorldSpace({size.width / 2, size.height / 2});
  const engine::Size screen = engine::Director::instance().getVisibleSize();
  if (!engine::Rect(0, 0, screen.width, screen.height).containsPoint(middle)) return false;
  if (auto* widget = dynamic_cast<engine::Widget*>(t); widget && !widget->hitTest(middle)) return false;
  // Comparing in the target's own space keeps the test right for a moved, scaled or turned target.
  // It uses the content size alone, whereas the hole is cut from the box that includes children.
  const engine::Vec2 local = t->convertToNodeSpace(world);
  if (engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
  if (passButton) {
    const engine::Vec2 own = passButton->convertToNodeSpace(world);
    if (engine::Rect(0, 0, passButton->getContentSize().width, passButton->getContentSize().height).containsPoint(own)) return false;
  }
  return true;
}
