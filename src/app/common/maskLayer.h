// The tutorial's mask: what a step shows while it waits for the touch of its target.
//
// With the dark form (maskFlag) a full-screen overlay, black at 60 % opacity, with a transparent hole
// over the target (cut by drawing "common/empty_bk.png" in the Erase mode into a render texture) and a
// text bubble; in both forms the click particle on the target, the bobbing arrow above it, the skip
// button "跳过引导" unless the step has none, and the touch rule: a touch that begins outside the
// target and outside the skip button is taken and swallowed, one inside either goes on to the widget
// under it. A target that has gone from the screen, or cannot be reached where it is (outside the
// screen, or clipped away in a scrolled list), no longer holds touches back.
//
// Built by guideMask(...), which gives nullptr (and logs) when the target is not on the current scene.
#pragma once

#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Node;
class RenderTexture;
}  // namespace engine
class guideManager;

class maskLayer : public engine::Layer {
 public:
  static constexpr const char* HOLE_IMAGE = "common/empty_bk.png";
  static constexpr const char* CLICK_PARTICLE = "particle/guide_click.plist";
  static constexpr const char* ARROW_LAYOUT = "game_scene/guide/guideArrow.csb";
  static constexpr const char* SKIP_NORMAL = "button/btn_pk.png";
  static constexpr const char* SKIP_PRESSED = "common/chatcommon.png";
  static constexpr const char* SKIP_TEXT = "跳过引导";
  static constexpr int SKIP_Z = 99;
  // The hall's widget whose box the hole of text 13 takes; the skill card the second hole of text 4
  // is cut at.
  static constexpr int TAG_HALL_HOLE = 194;
  static constexpr int TAG_SKILL_CARD = 1491;

  // Finds the target (tagID, inside tagIDparent when given) on the current scene and builds the mask
  // on it; nullptr when there is no scene or no such target.
  static maskLayer* guideMask(guideManager* manager, int tagID, int tagIDparent, bool maskFlag, int textTag,
                              bool passFlag);

  maskLayer(guideManager* manager, engine::Node* target, bool maskFlag, int textTag, bool passFlag);

  engine::Node* getTarget() const { return target.get(); }
  engine::Button* passButton = nullptr;  // the skip button, a child of the mask; nullptr without one
  engine::RenderTexture* getOverlay() const { return overlay; }
  engine::Node* getArrow() const { return arrow; }
  engine::Node* getBubble() const { return bubble; }
  engine::Node* getParticle() const { return particle; }

  // The touch rule for a touch beginning at `world`: true when the mask takes it.
  bool takesTouchAt(engine::Vec2 world) const;

  // The box of `node` with its children, in screen coordinates.
  static engine::Rect screenBox(engine::Node* node);

 private:
  void cutHole(const engine::Rect& box, float scale);

  guideManager* manager;
  engine::WeakRef<engine::Node> target;
  engine::RenderTexture* overlay = nullptr;
  engine::Node* arrow = nullptr;
  engine::Node* bubble = nullptr;
  engine::Node* particle = nullptr;
};
