// The role creation form, opened by the world-entry scene when the area server asks who the player is
// (CMD_WHO_ARE_YOU). The player picks a gender, types a name or draws a random one, and confirms; the
// form checks the name and sends CMD_CREATE_ROLE. The form has no close button: it ends with a
// confirmed name (its layout goes, the empty layer stays) or with its scene.
//
// The name is written into the body without quotes, so a name is sent only when it reads back as one
// bare name: the listed special characters are refused, and so is anything else that is not a name of
// the notation (a leading digit, a control or blank character of any script, "true", "false", "nil").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/common/myLayer.h"

namespace engine {
class Node;
class TextField;
}  // namespace engine

class createRoleLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "init_scene/createRole.csb";
  static constexpr int TAG_MALE = 3641;
  static constexpr int TAG_FEMALE = 3642;
  static constexpr int TAG_MARKER = 103;
  static constexpr int TAG_NAME_HOLDER = 4385;
  static constexpr int TAG_RANDOM = 34;
  static constexpr int TAG_CONFIRM = 42;

  static constexpr const char* PLACEHOLDER = "请输入您的大名";
  static constexpr const char* FIELD_IMAGE = "common/empty_bk.png";
  static constexpr const char* FIELD_FONT = "font/huakang.ttf";
  static constexpr float FIELD_FONT_SIZE = 32;
  static constexpr float FIELD_WIDTH = 400;
  static constexpr float FIELD_HEIGHT = 32;
  static constexpr std::size_t FIELD_MAX_LENGTH = 21;
  static constexpr std::size_t NAME_SHORTEST = 2;
  static constexpr std::size_t NAME_LONGEST = 7;

  static constexpr const char* TIP_TOO_LONG = "角色名称长度不能多于7个字符！";
  static constexpr const char* TIP_TOO_SHORT = "角色名称长度不能少于2个字符！";
  static constexpr const char* TIP_EMPTY = "请输入您的大名！";
  static constexpr const char* TIP_FILTER = "请使用文明用语";
  static constexpr const char* TIP_SPECIAL = "角色名称不能含有特殊字符！";

  // The reply of CMD_WHO_ARE_YOU is not used.
  explicit createRoleLayer(const std::string& reply = "");

  // ---- The rules, usable without a form ----

  // The text without leading and trailing blanks, tabs, line breaks and ideographic spaces.
  static std::string trimName(std::string_view text);
  // The tip the length rule gives for a trimmed name, or nothing when it has 2 to 7 characters.
  static std::optional<std::string> lengthTip(std::string_view trimmed);
  // True when the name, written bare, reads back as one name: a letter, an underscore or a character
  // beyond ASCII first, then letters, digits, underscores and characters beyond ASCII; valid UTF-8
  // with no control, format or blank character of any script; not a word of the notation itself.
  static bool isBareName(std::string_view name);
  // The checks of the confirm button, in their order, on the text of the field: the tip of the first
  // that fails, or nothing when the name may be sent. A character the field's font has no glyph for
  // (an emoji, say) is refused as a special character: it would show as an empty box.
  static std::optional<std::string> confirmTip(std::string_view fieldText);
  // "{RoleName=<name>, Gender=<gender>}", or nothing when the name cannot be written bare.
  static std::optional<std::string> roleBody(std::string_view name, int gender);

  // ---- The form ----

  void selectGender(int gender);
  void drawRandomName();
  // What the end of editing does: the length rule, emptying the field when it fails.
  void onEditingEnded();
  // What the confirm button does.
  void onConfirm();

  int gender = 1;
  engine::TextField* editBox = nullptr;
  engine::Node* getLayout() const { return layout; }

 private:
  engine::Node* layout = nullptr;
};
