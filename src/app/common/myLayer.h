// The base of every screen and popup. Construction does five things, in this order, before the
// derived screen builds anything of its own:
//   1. with a form that has the mask: a black layer at half opacity behind everything the screen adds;
//   2. with a modal form: the layer takes every touch that no widget above it takes, and the end of
//      such a touch removes the layer when the form closes on an outside touch;
//   3. when the form listens: registration with the connection, through a weak handle, so the screen
//      receives every message after the current scene and the connection never calls a destroyed
//      screen;
//   4. the layer name is stored;
//   5. the tutorial hears that the screen opened.
// The forms are named (screenForm.h): a plain screen (`myLayer("chatLayer")`), a modal popup
// (`screenForm::popup`), the help page (`screenForm::quietPopup`) and the popup that a touch does not
// close (`screenForm::fixedPopup`).
//
// Messages reach the screen through its reply table: the constructor declares the ids it answers
// with onReply(CMD_..., &screen::handler); any other id passes the screen by at once.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/common/netListener.h"
#include "app/common/replyTable.h"
#include "app/common/screenForm.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"

class myLayer : public engine::Layer, public netListener, public answersReplies {
 public:
  explicit myLayer(std::string layerName, screenForm form = screenForm::screen);
  ~myLayer() override;

  // Every red-point marker of the screen follows the player data: shown for 1, hidden for any other
  // value received, left as it is for a name never received.
  void onRefreshRedpoint();

  // A message after the current scene has had it: the reply table's handler of the id, else
  // onRecive. true ends the connection's walk.
  bool onMessage(const incomingMessage& message) override;

  // Takes the screen off the connection's list. A screen that is simply removed need not call it.
  void removeEventListener();

  // The two pieces the dialogs share with the base layer: the black half-opacity mask, added as the
  // layer's first child, and the touch rule that takes every touch no widget above the layer takes
  // (onEnded, if given, runs when such a touch ends).
  static engine::LayerColor* addMask(engine::Node* layer);
  static engine::ListenerId takeTouches(engine::Node* layer, std::function<void()> onEnded = {});

  const std::string& getLayerName() const { return layerName; }
  const screenForm& getForm() const { return form; }
  // The dark mask of step 1, or nullptr.
  engine::LayerColor* getMask() const { return mask.get(); }
  bool isModal() const { return modal.valid(); }

  std::string layerName;
  // Red-point name -> its marker in the screen's layout; filled by the screen.
  std::map<std::string, engine::WeakRef<engine::Node>> redpoint;

 private:
  screenForm form;
  engine::WeakRef<engine::LayerColor> mask;
  engine::ListenerId modal;
};
