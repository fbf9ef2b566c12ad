/*
 * Moves node properties along keyframes. addTrack stores sorted keys, the play calls go through
 * start to set a range and a position, and step advances that position by elapsed time and hands
 * it to apply, which writes each track's value into its node. The position is kept in fractional
 * frames, so a step shorter than one frame still counts. Tracks hold weak references, so a node
 * that has gone is passed over.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

float lerp(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

// duration is declared before rangeEnd, so rangeEnd reads it already raised to at least 0.
Timeline::Timeline(int d) : duration(std::max(0, d)), rangeEnd(duration) { setTag(kActionTag); }

Timeline* Timeline::of(Node* root) {
  if (!root) return nullptr;
  // Another action carrying the same tag fails the cast and gives nullptr.
  return dynamic_cast<Timeline*>(root->getActionByTag(kActionTag));
}

void Timeline::addTrack(Node* target, Property property, std::vector<Key> keys) {
  if (!target || keys.empty()) return;
  // apply does a binary search, which needs ascending frames. Keys on the same frame keep their
  // given order, and the last of them wins there.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
  tracks.push_back(Track{WeakRef<Node>(target), property, std::move(keys)});
}

void Timeline::addAnimation(Animation animation) { animations.push_back(std::move(animation)); }

const Timeline::Animation* Timeline::findAnimation(const std::string& name) const {
  for (const auto& a : animations) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) { start(startFrame, duration, loop); }

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) { start(startFrame, endFrame, loop); }

bool Timeline::play(const std::string& name, bool loop) {
  const Animation* a = findAnimation(name);
  if (!a) {
    ENGINE_LOG_WARN("Timeline: no animation named %s", name.c_str());
    return false;
  }
  start(a->start, a->end, loop);
  return true;
}

void Timeline::gotoFrameAndPause(int f) {
  f = std::clamp(f, 0, duration);
  frame = f;
  playing = false;
  apply(frame);
}

void Timeline::start(int from, int to, bool loop) {
  // A range outside the timeline is brought inside it rather than refused: the screens name frames
  // of their own layouts, and a layout replaced by a shorter one should still play.
  rangeEnd = std::clamp(to, 0, duration);
  // The end is fixed first, so the start can never pass it. With duration 100, a range of 150 to
  // 200 becomes 100 to 100.
  rangeStart = std::clamp(from, 0, rangeEnd);
  frame = rangeStart;
  looping = loop;
  playing = true;
  apply(frame);
}

void Timeline::step(double dt) {
  if (!playing || !(dt > 0)) return;
  Ref<Timeline> keep(this);  // the finished callback may drop the layout that holds this timeline
  frame += dt * kFramesPerSecond;
  bool reachedEnd = frame >= rangeEnd;
  if (reachedEnd) {
    // The overshoot carries into the next round: for range 10 to 40, frame 44 becomes 10 + (34 mod
    // 30) = 14. An empty range stops instead, since fmod by 0 gives NaN.
    if (looping && rangeEnd > rangeStart) {
      frame = rangeStart + std::fmod(frame - rangeStart, static_cast<double>(rangeEnd - rangeStart));
    } else {
      frame = rangeEnd;
      playing = false;
    }
  }
  apply(frame);
  if (reachedEnd && finished) {
    auto callback = finished;  // the callback may replace itself
    callback();
  }
}

void Timeline::apply(double at) {
  for (const Track& track : tracks) {
    Node* node = track.target.get();
    if (!node) continue;
    const auto& keys = track.keys;
    auto next = std::upper_bound(keys.begin(), keys.end(), at, [](double f, const Key& k) { return f < k.frame; });
    std::array<float, 3> v;
    if (next == keys.begin()) {
      v = keys.front().value;
    } else {
      const Key& k = *(next - 1);
      v = k.value;
      // Keys at frames 10 and 30 with values 0 and 100 give t = 0.25 and value 25 at frame 15.
      if (next != keys.end() && k.tween && track.property != Property::Visible && next->frame > k.frame) {
        double t = (at - k.frame) / (next->frame - k.frame);
        for (int i = 0; i < 3; ++i) v[i] = lerp(k.value[i], next->value[i], t);
      }
    }
    switch (track.property) {
      case Property::Position: node->setPosition(v[0], v[1]); break;
      case Property::Scale: node->setScale(v[0], v[1]); break;
      case Property::Rotation: node->setRotation(v[0]); break;
      case Property::Opacity: node->setOpacity(toByte(v[0])); break;
      case Property::Color: node->setColor(Color3B{toByte(v[0]), toByte(v[1]), toByte(v[2])}); break;
      case Property::Visible: node->setVisible(v[0] != 0); break;
    }
  }
}

}  // namespace engine
