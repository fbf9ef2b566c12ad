// The sect choice, opened by the world-entry scene with the reply of CMD_CHOICE_FAMILY. Twelve pages,
// one per sect, each with its description; the player leafs through them by swiping or with the
// arrows, confirms, and the layer goes when the server accepts CMD_JOIN_FAMILY.
//
// The sect's code goes into the body bare, so only the twelve codes of the name table are ever sent:
// a page whose code is not one of them cannot be confirmed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/myLayer.h"

class Value;
namespace engine {
class Node;
class PageView;
class Text;
}  // namespace engine

class selectFamilyLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "init_scene/selectFamily.csb";
  static constexpr int TAG_PAGES = 105;
  static constexpr int TAG_DESC = 106;
  static constexpr int TAG_LEFT = 145;
  static constexpr int TAG_RIGHT = 146;
  static constexpr int TAG_CONFIRM = 104;
  static constexpr int TAG_FIRST_BOOK = 1182;
  static constexpr int TAG_FIRST_FRAME = 367;
  static constexpr int FAMILY_COUNT = 12;
  static constexpr float BOOK_SCALE = 1.1f;
  // Six blanks open every description.
  static constexpr const char* DESC_INDENT = "      ";
  static constexpr const char* CONFIRM_TEXT = "是否确定加入";

  struct familyEntry {
    std::string desc;
    std::string code;  // `short` of the reply
  };
  struct bookPair {
    engine::Node* book = nullptr;
    engine::Node* frame = nullptr;
  };

  // The name of a sect by its code, or nothing for a code outside the twelve.
  static std::optional<std::string_view> familyName(std::string_view code);
  // The twelve entries of a CMD_CHOICE_FAMILY reply, by the number after the first six characters of
  // each key (1 to 12); keys of any other form are passed over.
  static std::array<familyEntry, FAMILY_COUNT> readFamilies(const Value& reply);

  explicit selectFamilyLayer(const Value& reply);

  // Shows page `index` (0 to 11): scrolls the page view there, shows the description, makes its code
  // the current sect and moves the enlarged book and the highlight frame to it.
  void showPage(int index);
  void onLeft();
  void onRight();
  // Opens the confirmation for the current sect (nothing for a code outside the twelve).
  void onConfirm();
  // What the confirmation's confirm button sends.
  void joinFamily();

  // The server's answer to the choice: the layer goes when it accepted.
  void onJoinFamily(const Value& reply);

  int getPageIndex() const { return pageIndex; }
  engine::Node* getLayout() const { return layout; }

  std::array<familyEntry, FAMILY_COUNT> familyList;
  std::string currentFamily;
  bookPair chooseBook;

 private:
  void labelPages();

  engine::Node* layout = nullptr;
  engine::PageView* pages = nullptr;
  engine::Text* desc = nullptr;
  int pageIndex = -1;
};
