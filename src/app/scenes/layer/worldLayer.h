// The world boss: the player's and the boss's cards with life bars, the event countdown, attack and
// revive with their automatic switches, the gold held, the five best damage dealers with their share
// of the boss's life, the player's own damage and the event's log. The fight is the server's: the
// screen sends the player's actions and draws what the server reports.
#pragma once

#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/ui/damageEffect.h"

namespace engine {
class CheckBox;
class Node;
class Widget;
}  // namespace engine
class labelClock;

class worldLayer : public myLayer, public damageEffect::owner {
 public:
  static constexpr const char* LAYOUT = "game_scene/main/lantern/pkboss.csb";
  static constexpr const char* NAME = "worldLayer";
  static constexpr const char* HELP_PAGE = "world";
  static constexpr const char* CAPTION_STANDBY = "即将开始:";
  static constexpr const char* CAPTION_RUNNING = "挑战剩余时间:";
  static constexpr const char* OWN_DAMAGE = "你对Boss的伤害 ";
  static constexpr float LOG_WIDTH = 650;
  static constexpr float LOG_SCROLL = 0.1f;
  static constexpr int PLACES = 5;

  static constexpr int TAG_PLAYER_CARD = 730;
  static constexpr int TAG_PLAYER_PICTURE = 838, TAG_PLAYER_NAME = 952, TAG_PLAYER_LEVEL = 2318,
                       TAG_PLAYER_BAR = 843, TAG_PLAYER_LIFE = 1073;
  static constexpr int TAG_BOSS_CARD = 731;
  static constexpr int TAG_BOSS_PICTURE = 839, TAG_BOSS_NAME = 953, TAG_BOSS_LEVEL = 2343, TAG_BOSS_BAR = 840,
                       TAG_BOSS_LIFE = 842;
  static constexpr int TAG_CAPTION = 998, TAG_COUNTDOWN = 999;
  static constexpr int TAG_REVIVE_PANEL = 61, TAG_REVIVE_COUNTDOWN = 806;
  static constexpr int TAG_REVIVE = 989, TAG_ATTACK = 990;
  static constexpr int TAG_QUICK_RELIVE = 960, TAG_AUTO_ATTACK = 961;
  static constexpr int TAG_GOLD = 487;
  static constexpr int TAG_RANKING = 144;
  static constexpr int TAG_PLACE_NAMES[PLACES] = {954, 1047, 1050, 1051, 1052};
  static constexpr int TAG_PLACE_DAMAGES[PLACES] = {7632, 7637, 7638, 7639, 7640};
  static constexpr int TAG_OWN_DAMAGE = 955;
  static constexpr int TAG_LOG = 1022;

  worldLayer();

  void onJoin(const Value& reply);
  void updataDetail(const Value& reply);
  void changeRank(const Value& reply);
  void onChange(const Value& reply);
  void onMessage(const Value& reply);
  void onBaseChanged(const Value& reply);
  void showTextEx(const std::string& message);
  // The boss hit flash has ended: the next change of the boss may start another.
  void clean() override;

  // `value` / `max` within 0..1; 0 when `max` is not above 0.
  static double ratio(double value, double max);
  // "(" share "%)" with two decimals.
  static std::string shareText(double damage, double max);

  int eventState() const { return state; }
  bool bossFlashRunning() const { return bossFlash; }
  engine::Node* getLayout() const { return layout; }
  labelClock* eventClock() const { return eventTime; }
  labelClock* reviveClock() const { return reviveTime; }

 private:
  struct side {
    int card, picture, name, level, bar, life;
    const char* picturePrefix;
  };
  static const side PLAYER, BOSS;

  void drawCombatant(const side& s, const Value& record);
  void drawLife(const side& s, const Value& record, double hp);
  void setButtons(bool dead);
  void setShown(int tag, bool on);
  void setText(int tag, const std::string& text);
  labelClock* restartClock(labelClock* old, int holderTag, const Value& seconds);
  void writeGold();

  engine::Node* layout = nullptr;
  engine::Widget* revive = nullptr;
  engine::Widget* attack = nullptr;
  engine::CheckBox* quickRelive = nullptr;
  engine::CheckBox* autoAttack = nullptr;
  int state = 0;
  Value player;
  Value boss;
  std::optional<double> sumdamage;
  bool bossFlash = false;
  labelClock* eventTime = nullptr;
  labelClock* reviveTime = nullptr;
};
