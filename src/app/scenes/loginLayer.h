// The account layer: a modal dialog on the login scene with an account and a password field, a login
// button and a quick login by this device's install id. It stays open after a send and goes with the
// login scene.
#pragma once

#include <string>

#include "app/common/myLayer.h"
#include "engine/ui/TextField.h"

class loginLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "login_scene/loginLayer.csb";
  static constexpr int TAG_ACCOUNT = 223;
  static constexpr int TAG_PASSWORD = 258;
  static constexpr int TAG_LOGIN = 295;
  static constexpr int TAG_QUICK = 294;
  // What the password field shows for a saved digest; it is never a password.
  static constexpr const char* SAVED_PASSWORD = "******";
  static constexpr const char* TEXT_NO_ACCOUNT = "账号不能为空";
  static constexpr const char* TEXT_NO_PASSWORD = "密码不能为空";

  loginLayer();

  void onLogin();
  void onQuickLogin();
  // After a refusal: the saved digest is gone, so the field must not keep showing it.
  void clearPassword();

  engine::TextField* getAccountField() const { return account.get(); }
  engine::TextField* getPasswordField() const { return password.get(); }
  engine::Node* getLayout() const { return layout.get(); }

 private:
  engine::Ref<engine::Node> layout;
  engine::WeakRef<engine::TextField> account;
  engine::WeakRef<engine::TextField> password;
  // The password field shows SAVED_PASSWORD, put there for a saved digest, not typed.
  bool showingSaved = false;
};
