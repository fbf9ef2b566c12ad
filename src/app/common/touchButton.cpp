#include "app/common/touchButton.h"

#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/guideManager.h"
#include "app/data/playerData.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"

bool touchButton::attach(engine::Node* widget, Callback touchCallback, std::optional<double> delay) {
  auto* button = dynamic_cast<engine::Button*>(widget);
  if (!button) return false;
  button->setPressedActionEnabled(true);
  button->setCascadeColorEnabled(false);
  if (delay) enableButton::attach(button);
  button->addTouchEventListener([touchCallback, delay](engine::Widget* sender, engine::TouchEventType type) {
    switch (type) {
      case engine::TouchEventType::BEGAN:
        sender->setColor(COLOR_TOUCH);
        break;
      case engine::TouchEventType::ENDED: {
        sender->setColor(COLOR_NORMAL);
        // The tutorial hears the touch before the callback runs: a callback that opens a screen makes
        // that screen announce itself, and the guide must see the touch that ended its step first.
        guideManager::getInstance().dispatchMessage(guideEvent::touch(sender->getTag()));
        if (touchCallback) {
          touchCallback(sender, TOUCH_ENDED);
          if (playerData::getInstance().soundPlay) engine::Audio::shared().playEffect(CLICK_SOUND);
          if (delay) {
            enableButton::setEnabledEx(sender, false);
            // A timer of the button itself: it goes with the button if the screen closes meanwhile.
            sender->scheduleOnce([sender](double) { enableButton::setEnabledEx(sender, true); }, *delay);
          }
        }
        break;
      }
      case engine::TouchEventType::CANCELED:
        sender->setColor(COLOR_NORMAL);
        break;
      case engine::TouchEventType::MOVED:
        break;
    }
  });
  return true;
}
