// The animation of a layout file: keyframes of position, scale, rotation, opacity, colour and
// visibility of the layout's nodes over frames at 60 frames per second, and named stretches of it.
//
// The loader runs the timeline as an action on the layout's root under kActionTag (Timeline::of finds
// it), so it lives and dies with the root and waits while the root is not on screen. It starts paused
// at frame 0 without having touched any node; a screen starts it with gotoFrameAndPlay or play.
//
// At a frame f each track shows the value of its last key at or before f, moved linearly towards the
// next key when that key is a tween; before its first key a track holds the first key's value and
// after its last key the last one's. Visibility always jumps.
//
// Playing once stops on the last frame of the range. Looping goes round from the last frame back to
// the first. Each time playback reaches the last frame of its range the finished callback runs (once
// for a single play, once per round for a loop). The callback may play again, stop the timeline or
// remove the layout.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefCounted.h"
#include "engine/scene/Action.h"

namespace engine {

class Node;

class Timeline : public Action {
 public:
  static constexpr int kFramesPerSecond = 60;
  static constexpr int kActionTag = 0x7e1e;

  enum class Property { Position, Scale, Rotation, Opacity, Color, Visible };
  struct Key {
    int frame = 0;
    std::array<float, 3> value{};  // position and scale x, y; rotation and opacity in [0]; colour r, g, b
    bool tween = true;             // move linearly to the next key
  };
  struct Animation {
    std::string name;
    int start = 0;
    int end = 0;
  };

  // `duration` is the timeline's last frame.
  explicit Timeline(int duration = 0);
  static Ref<Timeline> create(int duration = 0) { return make<Timeline>(duration); }
  // The timeline the layout loader attached to `root`, or nullptr.
  static Timeline* of(Node* root);

  void addTrack(Node* target, Property property, std::vector<Key> keys);
  void addAnimation(Animation animation);
  std::size_t trackCount() const { return tracks.size(); }

  // Plays from `startFrame` to the end of the timeline (or of the given range).
  void gotoFrameAndPlay(int startFrame, bool loop);
  void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
  // Plays a named animation; false (and logged) when the timeline has none of that name.
  bool play(const std::string& animationName, bool loop);
  // Shows one frame and stops there.
  void gotoFrameAndPause(int frame);
  void pause() { playing = false; }
  void resume() { playing = true; }

  bool isPlaying() const { return playing; }
  bool isLooping() const { return looping; }
  float getCurrentFrame() const { return static_cast<float>(frame); }
  int getDuration() const { return duration; }
  int getStartFrame() const { return rangeStart; }
  int getEndFrame() const { return rangeEnd; }
  bool hasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }
  const std::vector<Animation>& getAnimations() const { return animations; }

  void setFinishedCallback(std::function<void()> callback) { finished = std::move(callback); }

  // As an action: frame time moves the playback; it is never done, so it stays with its node.
  void step(double dt) override;
  bool isDone() const override { return false; }

 private:
  struct Track {
    WeakRef<Node> target;
    Property property;
    std::vector<Key> keys;
  };
  const Animation* findAnimation(const std::string& name) const;
  void start(int from, int to, bool loop);
  void apply(double atFrame);

  int duration;
  std::vector<Track> tracks;
  std::vector<Animation> animations;
  double frame = 0;
  int rangeStart = 0;
  int rangeEnd = 0;
  bool playing = false;
  bool looping = false;
  std::function<void()> finished;
};

}  // namespace engine
