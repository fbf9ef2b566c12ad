/*
 * Fills the account dialog from the saved login, keeps the fields and that saved login in step
 * while the player types, and sends the chosen login to the server. The showingSaved flag tells
 * the placeholder stars from typed text; the field listeners and clearPassword drop it. The answer
 * does not come back here: loginScene receives it and calls clearPassword on a refusal.
 */
#include "app/scenes/loginLayer.h"

#include "app/common/functions.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/roadRequests.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/platform/Device.h"
#include "engine/platform/Digest.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

loginLayer::loginLayer() : myLayer("loginLayer", screenForm::popup) {
  layout = addCentredLayout(this, LAYOUT);
  account = engine::findByTag<engine::TextField>(layout.get(), TAG_ACCOUNT);
  password = engine::findByTag<engine::TextField>(layout.get(), TAG_PASSWORD);
  for (int tag : {TAG_EXIT, TAG_HELP}) {
    if (engine::Node* n = engine::findByTag(layout.get(), tag)) n->setVisible(false);
  }
  // Without both fields the constructor stops before any listener or button handler is attached,
  // so the login and quick login buttons do nothing.
  if (!account.get() || !password.get()) {
    ENGINE_LOG_WARN("loginLayer: the layout lacks the account or the password field");
    return;
  }

  const playerData::loginRecord& saved = playerData::getInstance().loginInfo;
  if (!saved.user.empty()) account.get()->setString(saved.user);
  if (!saved.passwd.empty()) {
    password.get()->setString(SAVED_PASSWORD);
    showingSaved = true;
  }

  // A new account makes the saved login meaningless: its digest belongs to the old account.
  account.get()->addEventListener([this](engine::TextField*, engine::TextField::EventType type) {
    using E = engine::TextField::EventType;
    if (type != E::INSERT_TEXT && type != E::DELETE_BACKWARD) return;
    if (auto* p = password.get()) p->setString("");
    showingSaved = false;
    playerData::getInstance().setLoginInfo("", "");
  });
  // Typing over the stand-in for a saved digest replaces it instead of adding to it.
  password.get()->addEventListener([this](engine::TextField* field, engine::TextField::EventType type) {
    using E = engine::TextField::EventType;
    if (!showingSaved || (type != E::INSERT_TEXT && type != E::DELETE_BACKWARD)) return;
    showingSaved = false;
    const std::string& text = field->getString();
    const std::string placeholder = SAVED_PASSWORD;
    // Searching backwards from position 0 makes this a prefix test. Typing "a" after the stars
    // gives "******a", and dropping the first six characters leaves "a". A backspace gives
    // "*****", which is nothing the player typed, so the field is emptied.
    if (type == E::INSERT_TEXT && text.rfind(placeholder, 0) == 0) {
      field->setString(text.substr(placeholder.size()));
    } else {
      field->setString("");
    }
  });

  touchButton::attach(engine::findByTag(layout.get(), TAG_LOGIN),
                      [this](engine::Widget*, int) { onLogin(); });
  touchButton::attach(engine::findByTag(layout.get(), TAG_QUICK),
                      [this](engine::Widget*, int) { onQuickLogin(); });
}

void loginLayer::onLogin() {
  if (!account.get() || !password.get()) return;
  const std::string user = account.get()->getString();
  std::string typed = password.get()->getString();
  playerData& pd = playerData::getInstance();
  // The stand-in shown for a digest that is no longer saved is not a password the player typed.
  if (showingSaved && pd.loginInfo.passwd.empty()) typed.clear();
  // An account of blanks is no account: the server would only refuse it.
  const bool noAccount = isBlankText(user);
  if (noAccount || typed.empty()) {
    showTip(noAccount ? TEXT_NO_ACCOUNT : TEXT_NO_PASSWORD);
    return;
  }
  // The record keeps the MD5 digest of the typed text, not the text itself; a refusal empties it
  // again through loginScene.
  if (pd.loginInfo.passwd.empty()) pd.setLoginInfo(user, engine::Digest::md5Hex(typed));
  sendLogin(user, pd.loginInfo.passwd, Value(1));
}

void loginLayer::onQuickLogin() {
  // The install id is the account name and its digest takes the password's place, so neither field
  // is read.
  const std::string device = engine::Device::shared().installId();
  sendLogin(device, engine::Digest::md5Hex(device), Value(1));
}

void loginLayer::clearPassword() {
  if (auto* p = password.get()) p->setString("");
  showingSaved = false;
}
