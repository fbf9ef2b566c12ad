#include "app/scenes/layer/hallLayer.h"

#include <algorithm>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/worldRequests.h"
#include "app/ui/screenKit.h"
#include "app/ui/tipLayer.h"
#include "engine/core/Logger.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

const std::array<hallScene::building, 7> hallScene::BUILDINGS = {{
    {TAG_PK, "pkLayer", false, OPEN_PK, "级开放比武场!", TAG_PK_COVER, "homepage_fight", 526},
    {TAG_FAMILY, "familyLayer", false, 0, "", 0, "homepage_family", 530},
    {TAG_SHOP, "marketLayer", true, 0, "", 0, "homepage_shop", 534},
    {TAG_FACTORY, "factoryLayer", true, 0, "", 0, "homepage_union", 538},
    {TAG_FOUND, "foundLayer", false, OPEN_FOUND, "级开放探索!", TAG_FOUND_COVER, nullptr, 0},
    {TAG_EXERCISE, "climbLayer", false, OPEN_EXERCISE, "级开放试练!", TAG_EXERCISE_COVER, "homepage_exercise",
     546},
    {TAG_RECHARGE, "rechargeLayer", true, 0, "", 0, nullptr, 0},
}};

const std::array<hallScene::lantern, 10> hallScene::LANTERNS = {{
    {1, 201, action::screen, "registLayer", nullptr, "homepage_regist", 550},
    {2, 463, action::screen, "socialLayer", nullptr, "homepage_relation", 154},
    {3, 756, action::request, nullptr, sendWorldBossJoin, "rd_world_boss", 243},
    {4, 1051, action::none, nullptr, nullptr, nullptr, 0},
    {5, 1057, action::none, nullptr, nullptr, nullptr, 0},
    {11, 193, action::request, nullptr, sendVipQuery, nullptr, 0},
    {12, 899, action::screen, "activityLayer", nullptr, "homepage_act", 3182},
    {13, 900, action::request, nullptr, sendSevendayGift, "seven_gift", 197},
    {14, 202, action::screen, "firstLayer", nullptr, "act_first_recharge", 855},
    {15, 901, action::request, nullptr, sendSevendayLimitBuy, "seven_buy", 859},
}};

Value hallScene::argumentOf(const char* module) {
  const std::string_view m(module);
  if (m == "foundLayer") return Value(true);
  if (m == "activityLayer") return Value(TAG_EVERYDAY);
  return Value::table();
}

namespace {
int currentLevel() {
  return playerData::getInstance().propData["level"].asInt(0);
}
}  // namespace

hallScene::hallScene(mainScene* main) : myLayer(NAME), parent(main) {
  // 1. The layout; the exits of the tab pages now lead back here.
  layerhall = addCentredLayout(this, LAYOUT);
  playerData& pd = playerData::getInstance();
  pd.prelayer = PRE_LAYER_HALL;

  // 2. The header.
  lv = engine::findByTag<engine::Text>(layerhall, TAG_LEVEL);
  score = engine::findByTag<engine::Text>(layerhall, TAG_SCORE);
  sliver = engine::findByTag<engine::Text>(layerhall, TAG_SILVER);
  gold = engine::findByTag<engine::Text>(layerhall, TAG_GOLD);
  playername = engine::findByTag<engine::Text>(layerhall, TAG_NAME);
  playerimage = engine::findByTag<engine::ImageView>(layerhall, TAG_HEAD);
  vip = engine::findByTag<engine::Text>(layerhall, TAG_VIP);
  playerFamily = engine::findByTag<engine::ImageView>(layerhall, TAG_EMBLEM);
  if (pd.propData.fieldCount() > 0) onUpdatePlayerdata();

  // 3. The covers, each inside its building.
  pkCover = engine::findByTag(buildingOf(TAG_PK), TAG_PK_COVER);
  exerciseCover = engine::findByTag(buildingOf(TAG_EXERCISE), TAG_EXERCISE_COVER);
  foundCover = engine::findByTag(buildingOf(TAG_FOUND), TAG_FOUND_COVER);
  refreshCovers();

  // 4. The red points, each inside its building or lantern.
  for (const building& b : BUILDINGS)
    if (b.redpoint) redpoint[b.redpoint] = engine::findByTag(buildingOf(b.tag), b.marker);
  for (const lantern& l : LANTERNS) {
    if (!l.redpoint) continue;
    redpoint[l.redpoint] = engine::findByTag(engine::findByTag(layerhall, l.tag), l.marker);
  }
  onRefreshRedpoint();

  // 5. The lanterns, all hidden until laid out.
  for (const lantern& l : LANTERNS) {
    auto* button = engine::findByTag<engine::Button>(layerhall, l.tag);
    if (!button) {
      ENGINE_LOG_WARN("hallScene: the layout has no lantern %d", l.tag);
      continue;
    }
    button->setVisible(false);
    lanternbutton.push_back({l.kind, button});
  }

  // 6. The touches.
  wireLanterns();
  wireBuildings();

  onReply(CMD_VIP_QUERY, &hallScene::onVipQuery);
  onReply(CMD_CHAR_ATTRIB, &hallScene::onCharAttrib);
  onReply(CMD_REGIST_LIST, &hallScene::onRegistList);
  onReply(CMD_LANTERN_OPEN, &hallScene::onLanternChanged);
  onReply(CMD_LANTERN_CLOSE, &hallScene::onLanternChanged);
  onReply(CMD_RED_POINTS, &hallScene::onRedPoints);
  onReply(CMD_WORLD_BOSS_JOIN, &hallScene::onWorldBossJoin);
  onReply(CMD_SEVENDAY_GIFT, &hallScene::onSevendayGift);
  onReply(CMD_SEVENDAY_LIMIT_BUY, &hallScene::onSevendayLimitBuy);

  // 7. The lanterns open now.
  onRefreshLantern();

  // 8. The home-page state.
  sendHomePage();
}

engine::Button* hallScene::buildingOf(int tag) const {
  return engine::findByTag<engine::Button>(layerhall, tag);
}

engine::Button* hallScene::lanternOf(int kind) const {
  for (const lanternButton& l : lanternbutton)
    if (l.flag == kind) return l.button;
  return nullptr;
}

void hallScene::wireBuildings() {
  for (const building& b : BUILDINGS) {
    engine::Button* button = buildingOf(b.tag);
    if (!button) {
      ENGINE_LOG_WARN("hallScene: the layout has no building %d", b.tag);
      continue;
    }
    if (b.buttonBehaviour) {
      touchButton::attach(button, [this, &b](engine::Widget*, int) { openBuilding(b); });
    } else {
      onTapped(button, [this, &b] { openBuilding(b); });
    }
  }
}

void hallScene::wireLanterns() {
  for (const lantern& l : LANTERNS) {
    if (l.act == action::none) continue;
    touchButton::attach(lanternOf(l.kind), [this, &l](engine::Widget*, int) { openLantern(l); });
  }
}

void hallScene::openBuilding(const building& b) {
  // The level is read at the touch: before the first character record it is 0, which is below every
  // opening level, so the tip shows though no cover does.
  if (b.openLevel > 0 && currentLevel() < b.openLevel) {
    tip(std::to_string(b.openLevel) + b.lockedText);
    return;
  }
  open(b.module, argumentOf(b.module));
}

void hallScene::openLantern(const lantern& l) {
  if (l.act == action::screen) {
    open(l.module, argumentOf(l.module));
  } else if (l.act == action::request && l.send) {
    l.send();
  }
}

engine::Node* hallScene::open(const char* module, const Value& record) {
  return openScreen(module, this, record, ZORDER_UI);
}

void hallScene::tip(const std::string& text) {
  addChild(engine::make<tipLayer>(text).get(), ZORDER_TIP);
}

void hallScene::refreshCovers() {
  const int level = currentLevel();
  const auto place = [level](engine::Node* cover, int openLevel) {
    if (cover) cover->setVisible(level != 0 && level < openLevel);
  };
  place(pkCover, OPEN_PK);
  place(exerciseCover, OPEN_EXERCISE);
  place(foundCover, OPEN_FOUND);
}

void hallScene::onUpdatePlayerdata() {
  const Value& prop = playerData::getInstance().propData;
  const auto set = [](engine::Text* label, const Value& v) {
    if (label) label->setString(v.asString(""));
  };
  set(vip, prop["viplevel"]);
  set(score, prop["score"]);
  set(sliver, prop["silver"]);
  set(gold, prop["gold"]);
  set(lv, prop["level"]);
  set(playername, prop["short"]);
  // Both pictures are named from numbers the server sends; only a whole number names one.
  if (playerimage && prop["Head_Image"].asNumber(0) != 0) {
    if (std::optional<std::string> head = numberImage(HEAD_IMAGE, prop["Head_Image"], ".png")) {
      playerimage->setVisible(true);
      playerimage->loadTexture(*head, engine::TextureResType::PLIST);
    }
  }
  if (playerFamily) {
    const Value& id = prop["familyid"];
    std::optional<std::string> emblem = numberImage(EMBLEM, id.isNil() ? Value(1) : id, ".png");
    if (!emblem) emblem = numberImage(EMBLEM, Value(1), ".png");
    playerFamily->loadTexture(*emblem);
  }
}

void hallScene::onRefreshLantern() {
  const auto& open = playerData::getInstance().lanternList;
  int left = 0;
  int right = 0;
  for (const lanternButton& l : lanternbutton) {
    if (!open.contains(l.flag)) {
      l.button->setVisible(false);
      continue;
    }
    l.button->setVisible(true);
    if (l.flag > 10) {
      l.button->setPosition(LEFT_X, TOP_Y - STEP_Y * static_cast<float>(left++));
    } else {
      l.button->setPosition(RIGHT_X, TOP_Y - STEP_Y * static_cast<float>(right++));
    }
  }
}

void hallScene::onVipQuery(const Value& t) {
  open("vipLayer", t);
}

void hallScene::onCharAttrib(const Value&) {
  // The main scene has stored the record already.
  refreshCovers();
  onUpdatePlayerdata();
}

// The sign-in screen answers it; the hall only writes the message's line.
void hallScene::onRegistList(const Value&) {}

// The main scene has changed the open lanterns already.
void hallScene::onLanternChanged(const Value&) {
  onRefreshLantern();
}

// The main scene has stored the red point already.
void hallScene::onRedPoints(const Value&) {
  onRefreshRedpoint();
}

void hallScene::onWorldBossJoin(const Value& t) {
  const std::string status = t["status"].asString("");
  if (status == "stop") {
    tip(BOSS_WAIT + formatHms(wholeSeconds(t["delay"])));
  } else if (status == "standby" || status == "start") {
    // Every such reply adds a screen, also while one from an earlier reply is open. Registered during
    // this walk, the new screen hears this same reply right after the hall and draws from it.
    if (engine::Node* boss = open("worldLayer", Value())) worldLayer = boss;
  }
}

void hallScene::openWithFullReply(const char* module, engine::WeakRef<engine::Node>& shown, const Value& t) {
  // A reply of one field only says there is nothing to show (the wait overlay has gone with it).
  if (t.fieldCount() + t.size() <= 1) return;
  // One screen of each kind: a second reply (a lantern tapped twice) finds it open already.
  if (engine::Node* open = shown.get(); open && open->getParent()) return;
  shown = open(module, t);
}

void hallScene::onSevendayGift(const Value& t) {
  openWithFullReply("sevendayLayer", sevendayScreen, t);
}

void hallScene::onSevendayLimitBuy(const Value& t) {
  openWithFullReply("limitLayer", limitScreen, t);
}
