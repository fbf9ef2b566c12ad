// The hit flash over a combatant card or the world boss. It ends by itself half a second after it
// starts: it tells its owner first (so the world boss knows it may start the next one), then removes
// itself.
#pragma once

#include <string>

#include "app/ui/flashEffect.h"
#include "engine/core/RefCounted.h"

class damageEffect : public flashEffect {
 public:
  // What an owner must answer. The owner is an engine node; the flash keeps only a weak handle of it,
  // so an owner that is gone before the flash ends is simply not told.
  class owner {
   public:
    virtual ~owner() = default;
    virtual void clean() = 0;
  };

  static constexpr double DURATION = 0.5;
  static std::string layoutFile(const std::string& name) { return "game_scene/fight/" + name + ".csb"; }

  // `name`: "playerdamage" or "npcdamage". `parent`, when given, must be a node.
  explicit damageEffect(const std::string& name, owner* parent = nullptr);

 private:
  engine::WeakRef<engine::Node> parent;
};
