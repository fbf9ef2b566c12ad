// The common part of the one-shot flashes (hit, skill name, VIP level-up): a screen-sized layer that
// holds an exported layout and, once built, plays the layout's animation once from its first frame.
// What ends each flash is the flash's own business.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

class flashEffect : public engine::Layer {
 public:
  explicit flashEffect(const std::string& layoutFile);

  // The loaded layout (an empty node when the file could not be used).
  engine::Node* getLayout() const { return layout; }

 private:
  engine::Node* layout = nullptr;
};
