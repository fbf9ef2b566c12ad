// The base of every screen and popup. Construction does five things, in this order, before the
// derived screen builds anything of its own:
//   1. with showModel or mask: a black layer at half opacity behind everything the screen adds;
//   2. with showModel: the layer takes every touch that no widget above it takes, and the end of such
//      a touch removes the layer (unless close is false);
//   3. unless netListener is false: registration with the connection, through a weak handle, so the
//      screen receives every message after the current scene and the connection never calls a
//      destroyed screen;
//   4. the layer name is stored;
//   5. the tutorial hears that the screen opened.
// The four forms in use: a plain screen (name only), a modal popup (name, true), the help page (modal,
// not registered) and the popup that a touch does not close (name, true, true, true, false).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/common/netListener.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

class myLayer : public engine::Layer, public netListener {
 public:
  explicit myLayer(std::string layerName, bool showModel = false, bool netListener = true, bool mask = false,
                   bool close = true);
  ~myLayer() override;

  // Every red-point marker of the screen follows the player data: shown for 1, hidden for any other
  // value received, left as it is for a name never received.
  void onRefreshRedpoint();

  // A message after the current scene has had it. true ends the connection's walk; the base logs
  // the screen's name and lets the walk go on.
  bool onRecive(int msg, const std::string& data) override;

  // Takes the screen off the connection's list. A screen that is simply removed need not call it.
  void removeEventListener();

  // The two pieces the dialogs share with the base layer: the black half-opacity mask, added as the
  // layer's first child, and the touch rule that takes every touch no widget above the layer takes
  // (onEnded, if given, runs when such a touch ends).
  static engine::LayerColor* addMask(engine::Node* layer);
  static engine::ListenerId takeTouches(engine::Node* layer, std::function<void()> onEnded = {});

  const std::string& getLayerName() const { return layerName; }
  // The dark mask of step 1, or nullptr.
  engine::LayerColor* getMask() const { return mask.get(); }
  bool isModal() const { return modal.valid(); }

  std::string layerName;
  // Red-point name -> its marker in the screen's layout; filled by the screen.
  std::map<std::string, engine::WeakRef<engine::Node>> redpoint;

 private:
  engine::WeakRef<engine::LayerColor> mask;
  engine::ListenerId modal;
};
