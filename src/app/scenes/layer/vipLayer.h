// The VIP book: one page a VIP level (1 to 15), each with what the level gives and how far the
// player's cumulative top-up has come against the level's mark. Opened by the hall with the server's
// VIP record ({viplevel, sum_recharge}) on the page of the player's level; the arrows (and a swipe)
// turn the pages, and each page is filled the first time it shows, so the book keeps the record it
// was opened with. Its recharge button opens the recharge screen on the main scene and closes it.
#pragma once

#include <array>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/RefCounted.h"

namespace engine {
class Node;
class PageView;
}  // namespace engine

class vipLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/vip/vipScene.csb";
  static constexpr const char* PAGE_LAYOUT = "game_scene/main/vip/vip.csb";
  static constexpr const char* NAME = "vipLayer";
  static constexpr int LEVELS = 15;
  // The cumulative top-up each level's page measures against (the last two are the same).
  static constexpr std::array<long long, LEVELS> toplist{30,   100,  250,   450,   750,   1000,  1500, 2500,
                                                         4000, 7000, 11000, 16000, 22000, 30000, 30000};

  static constexpr int TAG_PAGES = 924;
  static constexpr int TAG_FIRST_PAGE = 538;
  static constexpr int TAG_LEFT = 927;
  static constexpr int TAG_RIGHT = 926;
  static constexpr int TAG_RECHARGE = 1635;

  // Tags of a page.
  static constexpr int TAG_LEVEL = 916;
  static constexpr int TAG_LEVEL_CAPTION = 1221;
  static constexpr int TAG_PAY_LEVEL = 213;
  static constexpr int TAG_SO_FAR = 917;
  static constexpr int TAG_TARGET = 919;
  static constexpr int TAG_BAR = 508;
  static constexpr int TAG_MORE_TEXT = 920;
  static constexpr int TAG_MORE = 921;
  static constexpr int TAG_NEXT_TEXT = 922;
  static constexpr int TAG_NEXT = 923;
  static constexpr int TAG_BUYS = 107;
  static constexpr int TAG_FIGHTS = 108;
  static constexpr int TAG_BONUS = 109;
  static constexpr int TAG_PAY_LINE = 110;
  // The payment benefit line is a level's from this level on.
  static constexpr int PAY_LINE_LEVEL = 3;

  // `parent` is where the recharge screen goes (the main scene); `record` the VIP record.
  vipLayer(engine::Node* parent, const Value& record);

  // The page index (0..14) the book opens on for a VIP level: its own page, the first for 0 or less,
  // the last above 15.
  static int startPage(const Value& viplevel);
  // The cumulative top-up of a record: a number, not below 0.
  static long long sumOf(const Value& record);

  int shownPage() const { return index; }
  engine::PageView* pages() const { return pageView; }
  // The page panel of index i (0..14).
  engine::Node* page(int i) const;
  bool isFilled(int i) const { return filled.at(static_cast<std::size_t>(i)); }
  engine::Node* getLayout() const { return layout; }

 private:
  void show(int i);
  void fill(int i);
  void turn(int by);
  void openRecharge();

  engine::WeakRef<engine::Node> parent;
  long long sum = 0;
  int index = 0;
  engine::Node* layout = nullptr;
  engine::PageView* pageView = nullptr;
  std::array<bool, LEVELS> filled{};
};
