// A help page by name: the page layout "help/help_<name>.csb" centred on a modal base layer named
// "helpLayer" (dark mask, touches kept from below, a touch that ends outside the page's widgets closes
// it) that is not registered with the connection. Its close button (tag 632) removes it. The caller
// adds it. The screens use the names of PAGES.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "app/common/myLayer.h"

class helpLayer : public myLayer {
 public:
  static constexpr int TAG_CLOSE = 632;
  static constexpr std::array<std::string_view, 17> PAGES = {
      "activity", "climb",  "compose", "equip", "family", "map",  "market", "recharge", "refine",
      "refresh",  "regist", "set",     "skill", "strong", "task", "world",  "pk"};

  explicit helpLayer(const std::string& name);

  // "help/help_<name>.csb"
  static std::string layoutFor(const std::string& name);
  engine::Node* getPage() const { return page; }

 private:
  engine::Node* page = nullptr;
};
