// A check box. setSelected changes the state silently (screens set boxes from stored switches); a tap
// by the player toggles it and reports the new state.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/NineSlice.h"
#include "engine/ui/Widget.h"

namespace engine {

// Its state is a single flag, read afresh at each draw, so changing it needs no further update.
class CheckBox : public Widget {
 public:
  // Names the state after the tap: SELECTED means the box has just been turned on.
  enum class EventType { SELECTED, UNSELECTED };
  using Callback = std::function<void(CheckBox* sender, EventType type)>;

  CheckBox();
  static Ref<CheckBox> create() { return make<CheckBox>(); }
  static Ref<CheckBox> create(const std::string& background, const std::string& cross,
                              TextureResType type = TextureResType::LOCAL);

  // An empty name is passed on for a state that has no image of its own; drawing then uses the
  // plain background or cross.
  void loadTextures(const std::string& background, const std::string& backgroundSelected,
                    const std::string& cross, const std::string& backgroundDisabled,
                    const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
  void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
  void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);

  void setSelected(bool on) { selected = on; }
  bool isSelected() const { return selected; }
  // Holds one listener: a second call replaces the first, and an empty callback turns reporting
  // off.
  void addEventListener(Callback callback) { eventCallback = std::move(callback); }

  void draw(Renderer& renderer, const DrawContext& context) override;

 protected:
  Ref<Widget> createCloneInstance() const override { return make<CheckBox>(); }
  void copySpecialProperties(const Widget& from) override;
  // The only place in this class that calls the listener.
  void onReleasedInside() override;

 private:
  void adaptSize();
  NineSlice background, backgroundSelected, cross, backgroundDisabled, crossDisabled;
  // Shared by all five images; each load call overwrites it.
  TextureResType resType = TextureResType::LOCAL;
  bool selected = false;
  Callback eventCallback;
};

}  // namespace engine
