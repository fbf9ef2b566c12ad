// The card of one combatant in the fight view: name, level, portrait, the HP and MP bars with their
// numbers and, on the own side, a blood overlay that grows stronger as HP falls. The card listens to
// the fight messages itself and shows those that name its combatant: a short lunge when it attacks,
// a floating number when it loses or regains HP (with a recoil and a hit flash for a loss), a
// floating number when its MP rises, and a grey tint once its HP reaches 0. The numbers wait in a
// queue and come out one every half second.
//
// The card never ends the connection's walk. An enemy card at 0 HP leaves the walk for good; an own
// card goes on showing what comes.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "app/scenes/layer/fight/fightCard.h"
#include "app/ui/damageEffect.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"

namespace engine {
class ImageView;
class LoadingBar;
class Text;
class Widget;
}  // namespace engine

class fightLayer;

class peopleLayer : public myLayer, public fightCard, public damageEffect::owner {
 public:
  static constexpr const char* NAME = "peopleLayer";
  static constexpr const char* LAYOUT_OWN = "game_scene/fight/bloodShow.csb";
  static constexpr const char* LAYOUT_ENEMY = "game_scene/fight/bloodShow2.csb";
  static constexpr const char* NUMBER_FONT = "font/numberfont2.ttf";
  static constexpr const char* PORTRAIT = "head/head_";

  // The widgets of one camp's layout.
  struct tags {
    int name, hpBar, hpText, mpBar, mpText, level, portrait, panel, blood;
  };
  static constexpr tags OWN_TAGS{510, 372, 774, 435, 839, 508, 10, 367, 535};
  static constexpr tags ENEMY_TAGS{570, 558, 31, 560, 32, 564, 639, 555, 0};

  static constexpr double SCHEDULE = 0.5;         // one number at most every this often
  static constexpr std::size_t MAX_PENDING = 10;  // more waiting numbers drop the oldest
  static constexpr float LUNGE = 10;              // pixels of a lunge or a recoil
  static constexpr double STEP = 0.1;             // each half of a lunge or a recoil
  static constexpr double RECOIL_DELAY = 0.2;
  static constexpr int PANEL_MOVE = 367001;  // the action tag of the panel's lunge or recoil

  // One floating number.
  struct floatingNumber {
    std::string text;
    engine::Color3B color;
    float size = 0;
    bool hit = false;  // a loss: the panel recoils and the hit flash plays
  };

  peopleLayer(const combatant& who, fightLayer* parent);
  ~peopleLayer() override;

  // ---- What the fight view asks
  void setPanelPosY(float y) override;
  const Value& getId() const override { return data.id; }
  int getCamp() const override { return data.camp; }
  // The hit flash ended: nothing to do, the card starts the next one whenever it likes.
  void clean() override {}

  // ---- Messages
  void onFightDamage(const Value& t);
  void onFightTarget(const Value& t);
  void onFightAttrib(const Value& t);

  // ---- Drawing
  void showData();
  // The first waiting number, if any: it leaves the queue and floats up from the card.
  void showMsg();
  void deadEffect();
  void changeBloodImage(double opacity);

  // The floating number a change of HP by `damage` gives, against `maxHp`.
  static floatingNumber damageNumber(const Value& damage, double maxHp);
  // hp / max, and by sign (1 above 0, else 0) when max is 0 or less.
  static double ratio(double value, double max);

  // ---- State (names as the fight view's other parts know them)
  combatant data;
  int fightState;
  std::deque<floatingNumber> msgTable;
  bool grey = false;

  // ---- Widgets of the card's camp
  engine::Node* getLayout() const { return layout; }
  engine::Widget* getPanel() const { return panel; }
  engine::Widget* getBlood() const { return blood; }
  engine::LoadingBar* getHpBar() const { return hpBar; }
  engine::LoadingBar* getMpBar() const { return mpBar; }
  engine::Text* getHpText() const { return hpText; }
  engine::Text* getMpText() const { return mpText; }
  engine::Text* getLevelText() const { return levelText; }
  engine::Text* getNameText() const { return nameText; }
  engine::ImageView* getPortrait() const { return portrait; }
  // The panel's place in the layout as loaded, where the numbers and hit flashes are placed from.
  engine::Vec2 getPanelOrigin() const { return panelOrigin; }
  // Where the panel rests between moves (its layout place, lowered by setPanelPosY).
  engine::Vec2 getPanelRest() const { return panelRest; }

 private:
  bool own() const { return data.camp == 1; }
  // Whether the message's `id` is this card's combatant.
  bool names(const Value& t) const;
  void queue(floatingNumber n);
  void drawHp();
  void drawMp();
  void drawLevel();
  // Stops a running lunge or recoil and puts the panel back at rest; then, after `delay`, moves it by
  // `first` pixels sideways and back.
  void movePanel(double delay, float first);
  void writeRealMp();

  engine::WeakRef<fightLayer> parent;
  engine::Vec2 origin;  // the card's own position when made (x0, y0)
  engine::Ref<engine::Node> ownLayout;
  engine::Ref<engine::Node> enemyLayout;
  engine::Node* layout = nullptr;  // the camp's layout, once added
  bool added = false;
  engine::Widget* panel = nullptr;
  engine::Widget* blood = nullptr;
  engine::LoadingBar* hpBar = nullptr;
  engine::LoadingBar* mpBar = nullptr;
  engine::Text* hpText = nullptr;
  engine::Text* mpText = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* nameText = nullptr;
  engine::ImageView* portrait = nullptr;
  engine::Vec2 panelOrigin;
  engine::Vec2 panelRest;
};
