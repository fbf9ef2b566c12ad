// The confirm dialog: a text, a confirm and a cancel button, an optional countdown that confirms by
// itself. Only one is shown at a time: a new one first removes the one still shown (its callbacks do
// not run). It adds itself to the current scene.
//
//   form       screenForm::screen: no mask, touches outside the buttons reach what lies beneath;
//              screenForm::shaded: the black half-opacity mask, touches still pass (the mask takes
//              none); screenForm::popup: mask, and the dialog takes every touch that no widget above
//              it takes, a touch that ends there closing it without a callback; screenForm::fixedPopup:
//              the same, without the closing.
//   secends    the countdown: the number is shown and goes down by one every second; at 0 the next
//              second confirms (as the confirm button, without its sound or tutorial event), so 10
//              confirms 11 s after the dialog opened. Such a dialog is drawn at ZORDER_CONNECT,
//              above the connection overlays.
//
// Each button runs its callback, or the fallback set with setClickYesCallback / setClickNoCallback,
// and then closes the dialog. A callback may open a new dialog: closing afterwards closes this one
// only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/common/screenForm.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Layer.h"

namespace engine {
class Node;
}

class warnTip : public engine::Layer {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* LAYOUT = "ui/tiplayer/warnTip.csb";
  static constexpr const char* DEFAULT_TEXT = "是否重连?";
  static constexpr int TAG_TEXT = 37;
  static constexpr int TAG_YES = 9013;
  static constexpr int TAG_NO = 36;
  static constexpr int TAG_COUNTDOWN = 82;
  static constexpr int TAG_COUNTDOWN_NUMBER = 81;

  warnTip(std::optional<std::string> msg, Callback callbackT = {}, Callback callbackF = {},
          screenForm form = screenForm::screen, std::optional<int> secends = std::nullopt);
  ~warnTip() override;

  // The dialog on screen, or nullptr.
  static warnTip* getInstance();

  void setClickYesCallback(Callback callback) { clickYes = std::move(callback); }
  void setClickNoCallback(Callback callback) { clickNo = std::move(callback); }

  // What the two buttons do (the countdown confirms the same way).
  void onYes();
  void onNo();

  // The number the countdown shows now, or nothing without a countdown.
  std::optional<int> getCountdown() const { return countdown; }
  engine::Node* getLayout() const { return layout; }

 private:
  void close();
  void tick();

  Callback callbackT, callbackF, clickYes, clickNo;
  std::optional<int> countdown;
  engine::Node* layout = nullptr;
};
