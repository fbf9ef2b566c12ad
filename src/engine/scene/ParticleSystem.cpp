/*
 * Turns a particle configuration into living particles, moves them with time and draws each as a
 * quad. A Config, parsed from JSON or filled in code, goes through setConfig, which derives the
 * live emission rate, looks up the image and restarts the system. Entering the scene schedules
 * update, which ages and moves the living particles, then lets emitOne append new ones with their
 * random values and rates of change already fixed. draw only reads that state. Free particles are
 * kept in world space and mapped back to node space where they are drawn or listed.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/layout/JsonFields.h"
#include "engine/layout/LayoutFile.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

constexpr float kBig = 1e6f;
constexpr double kDegrees = std::numbers::pi / 180.0;

std::uint32_t& defaultSeed() {
  static std::uint32_t seed = 0x5eed1234u;
  return seed;
}

// Steps the shared seed before returning it, so after setDefaultSeed(x) the next system gets the
// value that follows x, not x itself. The unsigned arithmetic wraps at 32 bits, which is well
// defined.
std::uint32_t nextSeed() {
  // One sequence for the process: systems made in the same order get the same seeds.
  std::uint32_t& s = defaultSeed();
  s = s * 1664525u + 1013904223u;
  return s;
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// The plain number fields of a particle file, with their ranges; absent ones keep Config's defaults.
using Config = ParticleSystem::Config;
struct FloatField {
  const char* key;
  float Config::*member;
  float lo, hi;
};
// endRadius and endSize go down to -1 so that a file can give kSameAsStart. A value between -1 and
// 0 is accepted too, but is not that marker: emitOne treats it as an ordinary end value and raises
// a negative result to 0.
const FloatField kFloatFields[] = {
    {"emissionRate", &Config::emissionRate, 0, kBig},
    {"life", &Config::life, 0, 1e4f},
    {"lifeVar", &Config::lifeVar, 0, 1e4f},
    {"angle", &Config::angle, -kBig, kBig},
    {"angleVar", &Config::angleVar, -kBig, kBig},
    {"speed", &Config::speed, -kBig, kBig},
    {"speedVar", &Config::speedVar, -kBig, kBig},
    {"radialAccel", &Config::radialAccel, -kBig, kBig},
    {"radialAccelVar", &Config::radialAccelVar, -kBig, kBig},
    {"tangentialAccel", &Config::tangentialAccel, -kBig, kBig},
    {"tangentialAccelVar", &Config::tangentialAccelVar, -kBig, kBig},
    {"startRadius", &Config::startRadius, 0, kBig},
    {"startRadiusVar", &Config::startRadiusVar, 0, kBig},
    {"endRadius", &Config::endRadius, -1, kBig},
    {"endRadiusVar", &Config::endRadiusVar, 0, kBig},
    {"rotatePerSecond", &Config::rotatePerSecond, -kBig, kBig},
    {"rotatePerSecondVar", &Config::rotatePerSecondVar, -kBig, kBig},
    {"startSize", &Config::startSize, 0, kBig},
    {"startSizeVar", &Config::startSizeVar, 0, kBig},
    {"endSize", &Config::endSize, -1, kBig},
    {"endSizeVar", &Config::endSizeVar, 0, kBig},
    {"startSpin", &Config::startSpin, -kBig, kBig},
    {"startSpinVar", &Config::startSpinVar, -kBig, kBig},
    {"endSpin", &Config::endSpin, -kBig, kBig},
    {"endSpinVar", &Config::endSpinVar, -kBig, kBig},
};

// Takes four numbers in r, g, b, a order and keeps def when they can't be had. The range admits
// negative components; emitOne clamps the final colours to 0..1.
Color4F readColor(JsonFields& f, const char* key, Color4F def) {
  float c[4];
  if (!f.numbers(key, c, 4, -1, 1)) return def;
  return Color4F{c[0], c[1], c[2], c[3]};
}

}  // namespace

void ParticleSystem::setDefaultSeed(std::uint32_t seed) { defaultSeed() = seed; }

ParticleSystem::ParticleSystem() : rng(nextSeed()) {}

Ref<ParticleSystem> ParticleSystem::createWithTotalParticles(int total) {
  Ref<ParticleSystem> p = make<ParticleSystem>();
  Config c;
  c.totalParticles = total;
  p->setConfig(c);
  return p;
}

// Hands back a system even on failure. The early returns skip setConfig, and since active starts
// out false, such a system has no particles and emits none.
Ref<ParticleSystem> ParticleSystem::create(const std::string& file) {
  Ref<ParticleSystem> p = make<ParticleSystem>();
  std::string full = Files::shared().fullPathFor(file);
  if (full.empty()) {
    ENGINE_LOG_ERROR("ParticleSystem: can't find particle file %s", file.c_str());
    return p;
  }
  Files::ReadOptions options;
  options.maxBytes = 1u << 20;
  std::optional<std::string> text = Files::shared().readFile(full, options);
  if (!text) {
    ENGINE_LOG_ERROR("ParticleSystem: can't read particle file %s", full.c_str());
    return p;
  }
  std::string error;
  std::optional<Config> config = parseConfig(*text, &error);
  if (!config) {
    ENGINE_LOG_ERROR("ParticleSystem: refused particle file %s: %s", file.c_str(), error.c_str());
    return p;
  }
  p->setConfig(*config);
  return p;
}

Ref<ParticleSystem> ParticleSystem::createSun(int total) {
  Ref<ParticleSystem> p = make<ParticleSystem>();
  Config c;
  c.totalParticles = total;
  c.duration = kDurationInfinity;
  c.mode = Mode::Gravity;
  c.angle = 90;
  c.angleVar = 360;
  c.speed = 20;
  c.speedVar = 5;
  c.life = 1;
  c.lifeVar = 0.5f;
  c.startSize = 30;
  c.startSizeVar = 10;
  c.endSize = kSameAsStart;
  c.startColor = Color4F{0.76f, 0.25f, 0.12f, 1};
  c.endColor = Color4F{0, 0, 0, 1};
  c.additive = true;
  p->setConfig(c);
  return p;
}

std::optional<ParticleSystem::Config> ParticleSystem::parseConfig(std::string_view text, std::string* errorOut) {
  std::string error;
  std::optional<nlohmann::json> doc = LayoutFile::parseText(text, &error);
  if (doc && !doc->is_object()) error = "the file is not an object";
  if (!doc || !error.empty()) {
    if (errorOut) *errorOut = error;
    return std::nullopt;
  }
  // The reader is handed the same error string that is tested after the last field, so one bad
  // field refuses the whole file and no half-read Config gets out.
  JsonFields f(*doc, error, "particle file");
  Config c;
  c.duration = f.number("duration", kDurationInfinity, -1, kBig);
  // Values such as -0.5 pass the range check, so each negative duration is folded into the one
  // constant for endless running.
  if (c.duration < 0) c.duration = kDurationInfinity;
  c.totalParticles = f.integer("totalParticles", 0, 0, kMaxParticles);
  for (const FloatField& field : kFloatFields) c.*field.member = f.number(field.key, c.*field.member, field.lo, field.hi);
  std::string mode = f.text("mode", "gravity");
  if (mode == "radius") c.mode = Mode::Radius;
  else if (mode != "gravity") f.bad("mode", "is neither \"gravity\" nor \"radius\"");
  std::string position = f.text("positionType", "free");
  if (position == "grouped") c.positionType = PositionType::Grouped;
  else if (position != "free") f.bad("positionType", "is neither \"free\" nor \"grouped\"");
  c.posVar = f.vec2("posVar", Vec2(), 0, kBig);
  c.gravity = f.vec2("gravity", Vec2(), -kBig, kBig);
  c.startColor = readColor(f, "startColor", Color4F{});
  c.startColorVar = readColor(f, "startColorVar", Color4F{0, 0, 0, 0});
  c.endColor = readColor(f, "endColor", Color4F{});
  c.endColorVar = readColor(f, "endColorVar", Color4F{0, 0, 0, 0});
  c.texture = f.resourceName("texture");
  c.additive = f.boolean("additive", false);
  if (!error.empty()) {
    if (errorOut) *errorOut = error;
    return std::nullopt;
  }
  return c;
}

// The order matters: resolveTexture reads the name from the stored config, and the reset comes
// last so that emission starts with the new values. The count is clamped before the rate is
// derived from it.
void ParticleSystem::setConfig(const Config& c) {
  config = c;
  config.totalParticles = std::clamp(config.totalParticles, 0, kMaxParticles);
  // An explicit rate wins. Otherwise 100 particles with a life of 2 seconds give 50 a second,
  // which keeps about 100 alive; a life of 0 would divide by zero, so the count itself is the
  // rate. The life setters do not redo this sum.
  emissionRate = config.emissionRate > 0 ? config.emissionRate
                 : config.life > 0       ? config.totalParticles / config.life
                                         : static_cast<float>(config.totalParticles);
  resolveTexture();
  resetSystem();
}

// Lowering the limit drops the surplus from the end of the vector at once. These are not
// necessarily the youngest, because update moves the last particle into freed slots. The emission
// rate stays as it was.
void ParticleSystem::setTotalParticles(int n) {
  config.totalParticles = std::clamp(n, 0, kMaxParticles);
  if (static_cast<int>(particles.size()) > config.totalParticles) particles.resize(config.totalParticles);
}

// Negative, infinite and NaN rates all become 0, which stops births without making the system
// inactive.
void ParticleSystem::setEmissionRate(float perSecond) {
  emissionRate = std::isfinite(perSecond) && perSecond > 0 ? perSecond : 0;
  config.emissionRate = emissionRate;
}

void ParticleSystem::setTexture(const std::string& imageName) {
  config.texture = imageName;
  resolveTexture();
}

// Shows the whole texture, unrotated. config.texture keeps its old name, so a later setConfig or a
// change by name replaces this texture. Null leaves an empty rectangle, for which draw uses square
// particles.
void ParticleSystem::setTexture(std::shared_ptr<Texture> t) {
  texture = std::move(t);
  textureRect = texture ? Rect(0, 0, texture->size().width, texture->size().height) : Rect();
  textureRotated = false;
}

// Clears the old image first, so an empty name ends with no texture. The sprite is only a means of
// lookup: its texture, rectangle and rotation flag are copied out and the sprite itself is not
// kept.
void ParticleSystem::resolveTexture() {
  texture.reset();
  textureRect = Rect();
  textureRotated = false;
  if (config.texture.empty()) return;
  // Particles look their images up exactly as sprites do, sprite frames first.
  Ref<Sprite> probe = Sprite::create(config.texture);
  texture = probe->getTexture();
  textureRect = probe->getTextureRect();
  textureRotated = probe->isTextureRectRotated();
}

// The generator is not reseeded, so a restarted system goes on with new random values. To replay
// the same particles, call setRandomSeed as well.
void ParticleSystem::resetSystem() {
  particles.clear();
  emitOwed = 0;
  elapsed = 0;
  active = true;
}

// The shifted value lies in 0..16777215 and 8388608 is half of that span: 0 gives -1, 8388608
// gives 0, and the largest gives just under 1.
float ParticleSystem::random11() {
  // 24 random bits give every float step in [-1, 1) the same chance, and the same value on every
  // platform, which a library distribution does not promise.
  return static_cast<float>(rng() >> 8) / 8388608.0f - 1.0f;
}

std::vector<Vec2> ParticleSystem::particlePositions() const {
  std::vector<Vec2> out;
  out.reserve(particles.size());
  AffineTransform toLocal = getWorldToNodeTransform();
  for (const Particle& p : particles) {
    out.push_back(config.positionType == PositionType::Free ? toLocal.apply(p.origin + p.pos) : p.origin + p.pos);
  }
  return out;
}

// Each random11 call advances the generator, so adding, removing or moving one changes the
// particles that a given seed produces. The caller must have checked that there is room.
void ParticleSystem::emitOne() {
  const Config& c = config;
  Particle p{};
  p.timeToLive = std::max(0.f, c.life + c.lifeVar * random11());
  Vec2 offset(c.posVar.x * random11(), c.posVar.y * random11());
  // A free particle stores the emitter's world position at birth, and its offset and motion are
  // then added in world units, so the node's later moves, turns and scaling do not alter its path.
  p.origin = c.positionType == PositionType::Free ? convertToWorldSpace(Vec2()) : Vec2();
  p.pos = offset;

  Color4F start{clamp01(c.startColor.r + c.startColorVar.r * random11()),
                clamp01(c.startColor.g + c.startColorVar.g * random11()),
                clamp01(c.startColor.b + c.startColorVar.b * random11()),
                clamp01(c.startColor.a + c.startColorVar.a * random11())};
  Color4F end{clamp01(c.endColor.r + c.endColorVar.r * random11()), clamp01(c.endColor.g + c.endColorVar.g * random11()),
              clamp01(c.endColor.b + c.endColorVar.b * random11()), clamp01(c.endColor.a + c.endColorVar.a * random11())};
  // Divisor for the per-second changes below. A particle born with no life left would divide by
  // zero, so it uses 1; it is removed in the next step anyway. For example, size 30 going to 10
  // over 2 seconds changes by -10 a second.
  float life = p.timeToLive > 0 ? p.timeToLive : 1;
  p.color = start;
  p.deltaColor = Color4F{(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                         (end.a - start.a) / life};

  p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
  if (c.endSize == kSameAsStart) {
    p.deltaSize = 0;
  } else {
    float endSize = std::max(0.f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (endSize - p.size) / life;
  }
  p.rotation = c.startSpin + c.startSpinVar * random11();
  float endSpin = c.endSpin + c.endSpinVar * random11();
  p.deltaRotation = (endSpin - p.rotation) / life;

  float angle = static_cast<float>((c.angle + c.angleVar * random11()) * kDegrees);
  if (c.mode == Mode::Gravity) {
    float speed = c.speed + c.speedVar * random11();
    p.dir = Vec2(std::cos(angle) * speed, std::sin(angle) * speed);
    p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
  } else {
    float startRadius = std::max(0.f, c.startRadius + c.startRadiusVar * random11());
    float endRadius = c.endRadius == kSameAsStart ? startRadius : std::max(0.f, c.endRadius + c.endRadiusVar * random11());
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) / life;
    p.angle = angle;
    p.degreesPerSecond = static_cast<float>((c.rotatePerSecond + c.rotatePerSecondVar * random11()) * kDegrees);
    p.pos = offset + Vec2(std::cos(angle) * startRadius, std::sin(angle) * startRadius);
  }
  particles.push_back(p);
}

// The negated test also turns away NaN, for which each comparison is false. Past it dt is positive
// and finite, which the clamp on the emitting time below relies on.
void ParticleSystem::update(double dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  float fdt = static_cast<float>(dt);

  // The living particles age first; a particle born below starts its life in the next step.
  for (std::size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.timeToLive -= fdt;
    if (p.timeToLive <= 0) {
      // The last particle fills the gap, which makes removal cheap but does not keep the order.
      // The index stays put because the particle moved here has not been aged yet in this step.
      p = particles.back();
      particles.pop_back();
      continue;
    }
    if (config.mode == Mode::Gravity) {
      Vec2 radial;
      float len = std::hypot(p.pos.x, p.pos.y);
      // A particle exactly on its emission point has no outward direction; the zero vector avoids
      // dividing by 0 and leaves only gravity acting on it.
      if (len > 0) radial = Vec2(p.pos.x / len, p.pos.y / len);
      Vec2 tangential(-radial.y, radial.x);
      Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config.gravity;
      // Velocity changes before position, so the new speed already counts in this step: from rest,
      // with gravity -100 and a step of 0.1, the speed becomes -10 and the move is -1.
      p.dir = p.dir + accel * fdt;
      p.pos = p.pos + p.dir * fdt;
    } else {
      p.angle += p.degreesPerSecond * fdt;
      p.radius = std::max(0.f, p.radius + p.deltaRadius * fdt);
      p.pos = Vec2(std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius);
    }
    p.color = Color4F{clamp01(p.color.r + p.deltaColor.r * fdt), clamp01(p.color.g + p.deltaColor.g * fdt),
                      clamp01(p.color.b + p.deltaColor.b * fdt), clamp01(p.color.a + p.deltaColor.a * fdt)};
    p.size = std::max(0.f, p.size + p.deltaSize * fdt);
    p.rotation += p.deltaRotation * fdt;
    ++i;
  }

  if (active) {
    // Only the part of this step that lies inside the duration emits, so a system of d seconds
    // makes the same particles however its time is cut into frames.
    double emitting = dt;
    if (config.duration >= 0) emitting = std::clamp(config.duration - elapsed, 0.0, dt);
    elapsed += dt;
    int room = config.totalParticles - static_cast<int>(particles.size());
    emitOwed += emitting * emissionRate;
    // The small allowance absorbs rounding. With duration 1, elapsed 0.9 and a step of 0.25, only
    // 0.1 seconds emit; at 50 a second that may come to 4.999999999999999, which must still count
    // as 5.
    auto due = static_cast<long long>(std::floor(emitOwed + 1e-9));
    long long n = std::min<long long>(due, std::max(room, 0));
    for (long long i = 0; i < n; ++i) emitOne();
    // Subtracts what was due, not what was born. If 8 are due and 3 fit, the other 5 are forgotten
    // instead of bursting out once room appears; just the fraction carries over.
    emitOwed -= static_cast<double>(due);
    if (config.duration >= 0 && elapsed >= config.duration) active = false;
  }

  // Kept as the last step because it detaches the node and cancels its timers. A system stopped by
  // hand also leaves this way once its particles are gone.
  if (!active && particles.empty() && autoRemove && getParent()) removeFromParent();
}

void ParticleSystem::onEnter() {
  // A node taken out without cleanup keeps its waiting timer. Scheduling another on re-entry would
  // run update twice a frame and double the speed.
  if (!Director::instance().getScheduler().isScheduled(updateTimer)) {
    updateTimer = scheduleUpdate([this](double dt) { update(dt); });
  }
}

// A free particle's point goes through the inverse of the node's transform and then through the
// transform again, so it lands at its world point, while the quad's size and turn still follow the
// node.
void ParticleSystem::draw(Renderer& renderer, const DrawContext& context) {
  if (particles.empty()) return;
  AffineTransform worldToLocal = config.positionType == PositionType::Free ? context.transform.inverse()
                                                                           : AffineTransform::identity();
  // A particle's size is its width, and the height follows the image: a 40 by 20 rectangle at size
  // 10 gives 10 by 5. For an image stored rotated, the rectangle's sides swap roles.
  float aspect = textureRect.size.width > 0 ? textureRect.size.height / textureRect.size.width : 1;
  if (textureRotated && textureRect.size.height > 0) aspect = textureRect.size.width / textureRect.size.height;
  Quad quad;
  quad.texture = texture.get();
  quad.source = textureRect;
  quad.sourceRotated = textureRotated;
  quad.blend = config.additive ? BlendMode::Additive : BlendMode::Normal;
  for (const Particle& p : particles) {
    if (p.size <= 0) continue;
    Vec2 at = config.positionType == PositionType::Free ? worldToLocal.apply(p.origin + p.pos) : p.origin + p.pos;
    float w = p.size, h = p.size * aspect;
    double r = p.rotation * kDegrees;
    float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    // Turned clockwise about the particle's centre, then placed at its point.
    AffineTransform local{cs, -sn, sn, cs, 0, 0};
    // local has no translation yet, so this is where the turned bottom-left corner lies relative
    // to the centre. An unturned 10 by 10 particle at (100, 50) gets the corner (-5, -5) and so
    // the translation (95, 45).
    Vec2 corner = local.apply(Vec2(-w / 2, -h / 2));
    local.tx = at.x + corner.x;
    local.ty = at.y + corner.y;
    quad.transform = context.transform * local;
    quad.size = Size(w, h);
    // Scales a 0..1 component by the node's displayed value and rounds: 0.5 with 255 gives 128.
    // Alpha uses the node's opacity, so fading the node fades its particles.
    auto channel = [](float v, std::uint8_t k) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * k)); };
    quad.color = Color4B{channel(p.color.r, context.color.r), channel(p.color.g, context.color.g),
                         channel(p.color.b, context.color.b), channel(p.color.a, context.opacity)};
    renderer.drawQuad(quad);
  }
}

}  // namespace engine
