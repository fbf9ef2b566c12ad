// A notice with one button. A black half-opacity layer covers the screen and the notice takes every
// touch; touches never close it. The button runs the callback (or the one set with
// setClickYesCallback) and then closes the notice. The caller adds it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Layer.h"

class warnYes : public engine::Layer {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* LAYOUT = "ui/tiplayer/warnYes.csb";
  static constexpr int TAG_TEXT = 37;
  static constexpr int TAG_YES = 9013;

  // Without msg the layout's own text stays.
  explicit warnYes(std::optional<std::string> msg = std::nullopt, Callback callbackT = {});

  void setClickYesCallback(Callback callback) { clickYes = std::move(callback); }
  void onYes();
  engine::Node* getLayout() const { return layout; }

 private:
  Callback callbackT, clickYes;
  engine::Node* layout = nullptr;
};
