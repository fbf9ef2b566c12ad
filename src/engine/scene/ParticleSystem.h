// A particle emitter: glows on item cells, sparks along borders, bursts when something opens. It is
// configured from a particle file (JSON, under the ".plist" names the screens use; docs/effects.md) or
// in code through the setters below, and draws one quad per particle through the Renderer.
//
// Emission: while active, `emissionRate` particles a second are born (never more than
// `totalParticles` alive at once). A system with a duration stops emitting when it has run that long
// (kDurationInfinity: never); the particles it has made then live out their lives. With
// autoRemoveOnFinish the system removes itself from its parent once it is inactive and empty.
//
// Two motions: Gravity (a start speed in a direction, pulled by gravity and by radial and tangential
// accelerations) and Radius (particles turn about the emitter at a given rate while their distance
// moves from a start to an end radius). Free particles stay where they were born in the world when
// the emitter moves (trails); grouped ones move with it.
//
// Randomness comes from a generator of the system's own, so a test that seeds it sees the same
// particles every run. Each system takes its seed from a process-wide sequence (setDefaultSeed).
//
// The system advances in its own every-frame timer once it is on screen, like every node's timers.
// A file that cannot be loaded gives an inactive system that draws nothing, and a log line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ids.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// A colour with components from 0 to 1.
struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color4F x, Color4F y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

class ParticleSystem : public Node {
 public:
  static constexpr float kDurationInfinity = -1;
  static constexpr float kSameAsStart = -1;  // end size or end radius equal to the start's
  static constexpr int kMaxParticles = 10000;

  enum class Mode { Gravity, Radius };
  enum class PositionType { Free, Grouped };

  struct Config {
    float duration = kDurationInfinity;
    int totalParticles = 0;
    float emissionRate = 0;  // particles a second; 0 means totalParticles / life
    float life = 1, lifeVar = 0;
    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;
    Vec2 posVar;
    float angle = 90, angleVar = 0;  // degrees, counter-clockwise from the +x axis
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = kSameAsStart, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
    // Looks.
    float startSize = 10, startSizeVar = 0;
    float endSize = kSameAsStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;  // degrees, clockwise
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    std::string texture;  // image name, resolved like a sprite's
    bool additive = false;
  };

  ParticleSystem();
  // Configured in code, active, with room for `totalParticles`.
  static Ref<ParticleSystem> createWithTotalParticles(int totalParticles);
  // From a particle file, active; inactive and empty (logged) when the file cannot be used.
  static Ref<ParticleSystem> create(const std::string& file);
  // A warm glow that radiates out from its centre and runs for ever (emitters like the item cells'
  // border spark start from it and change what they need).
  static Ref<ParticleSystem> createSun(int totalParticles);

  // Reads a particle file's text; nothing (with the reason) when any field is of the wrong type or
  // out of range.
  static std::optional<Config> parseConfig(std::string_view text, std::string* error = nullptr);
  // Takes a whole configuration and starts again.
  void setConfig(const Config& config);
  const Config& getConfig() const { return config; }

  // Seeds of new systems come from here; tests set it for repeatable runs.
  static void setDefaultSeed(std::uint32_t seed);
  void setRandomSeed(std::uint32_t seed) { rng.seed(seed); }

  // The properties the screens set in code.
  void setDuration(float seconds) { config.duration = seconds; }
  float getDuration() const { return config.duration; }
  void setTotalParticles(int n);
  int getTotalParticles() const { return config.totalParticles; }
  void setEmissionRate(float perSecond);
  float getEmissionRate() const { return emissionRate; }
  void setLife(float s) { config.life = s; }
  void setLifeVar(float s) { config.lifeVar = s; }
  void setEmitterMode(Mode m) { config.mode = m; }
  void setPositionType(PositionType t) { config.positionType = t; }
  void setPosVar(Vec2 v) { config.posVar = v; }
  void setAngle(float a) { config.angle = a; }
  void setAngleVar(float a) { config.angleVar = a; }
  void setGravity(Vec2 g) { config.gravity = g; }
  void setSpeed(float s) { config.speed = s; }
  void setSpeedVar(float s) { config.speedVar = s; }
  void setRadialAccel(float a) { config.radialAccel = a; }
  void setRadialAccelVar(float a) { config.radialAccelVar = a; }
  void setTangentialAccel(float a) { config.tangentialAccel = a; }
  void setTangentialAccelVar(float a) { config.tangentialAccelVar = a; }
  void setStartRadius(float r) { config.startRadius = r; }
  void setEndRadius(float r) { config.endRadius = r; }
  void setRotatePerSecond(float d) { config.rotatePerSecond = d; }
  void setStartSize(float s) { config.startSize = s; }
  void setStartSizeVar(float s) { config.startSizeVar = s; }
  void setEndSize(float s) { config.endSize = s; }
  void setEndSizeVar(float s) { config.endSizeVar = s; }
  void setStartColor(Color4F c) { config.startColor = c; }
  void setStartColorVar(Color4F c) { config.startColorVar = c; }
  void setEndColor(Color4F c) { config.endColor = c; }
  void setEndColorVar(Color4F c) { config.endColorVar = c; }
  void setAdditive(bool on) { config.additive = on; }
  // The image each particle shows; an empty name draws solid squares.
  void setTexture(const std::string& imageName);
  void setTexture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& getTexture() const { return texture; }

  void setAutoRemoveOnFinish(bool on) { autoRemove = on; }
  bool isAutoRemoveOnFinish() const { return autoRemove; }
  // Stops emitting; the living particles live out their lives.
  void stopSystem() { active = false; }
  // Starts again from the beginning: no particles, full duration ahead.
  void resetSystem();
  bool isActive() const { return active; }
  int getParticleCount() const { return static_cast<int>(particles.size()); }
  // Where the particles are, in the system's own space (for tests and tools).
  std::vector<Vec2> particlePositions() const;

  // One step of dt seconds; the system's timer calls it every frame while it is on screen.
  void update(double dt);

  void onEnter() override;
  void draw(Renderer& renderer, const DrawContext& context) override;

 private:
  struct Particle {
    Vec2 pos;       // from the emission point
    Vec2 origin;    // emission point: world space (free) or the system's space (grouped)
    Color4F color, deltaColor;
    float size, deltaSize;
    float rotation, deltaRotation;
    float timeToLive;
    // Gravity mode.
    Vec2 dir;
    float radialAccel, tangentialAccel;
    // Radius mode.
    float angle, degreesPerSecond, radius, deltaRadius;
  };

  float random11();  // from -1 to 1
  void emitOne();
  void resolveTexture();

  Config config;
  float emissionRate = 0;
  std::vector<Particle> particles;
  double emitOwed = 0;
  double elapsed = 0;
  bool active = false;
  bool autoRemove = false;
  std::mt19937 rng;
  std::shared_ptr<Texture> texture;
  Rect textureRect;
  bool textureRotated = false;
  TimerId updateTimer;
};

}  // namespace engine
