#include "app/scenes/mainScene.h"

#include <algorithm>
#include <cmath>

#include "app/common/Value.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/guideManager.h"
#include "app/common/moduleRegistry.h"
#include "app/common/myLayer.h"
#include "app/common/net.h"
#include "app/common/screenFactory.h"
#include "app/common/screenForm.h"
#include "app/common/touchButton.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/mainPage.h"
#include "app/scenes/roadRequests.h"
#include "app/scenes/sceneCommon.h"
#include "app/scenes/worldRequests.h"
#include "app/sdk/shellBridge.h"
#include "app/ui/labelScore.h"
#include "app/ui/labelWaterfall.h"
#include "app/ui/screenKit.h"
#include "app/ui/tipLayer.h"
#include "app/ui/vipEffect.h"
#include "app/ui/warnTip.h"
#include "app/ui/warnYes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Logger.h"
#include "engine/core/WallClock.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "framework/mvc/AppBase.h"
#include "framework/net/SocketTCP.h"

namespace {

// Red-point name -> the tab button that carries its marker, and the marker's tag inside it.
struct redpointSpec {
  const char* name;
  int button;
  int marker;
};
constexpr redpointSpec REDPOINTS[] = {
    {"homepage", TAG_HALL, 356},
    {"main_fight", TAG_FIGHT, 360},
    {"main_equip", TAG_EQUIP, 364},
    {"main_skills", mainScene::TAG_SKILL, 368},
    {"main_bag", TAG_PACKAGE, 372},
    {"main_chat", TAG_CHAT, 376},
    {"main_quest", mainScene::TAG_TASK, 169},
};

}  // namespace

const std::array<mainScene::tabSpec, 7> mainScene::TABS = {{
    {TAG_HALL, "hallLayer", "弹出主页", false, true},
    {TAG_FIGHT, "fightLayer", "弹出战斗层", true, false},
    {TAG_EQUIP, "equipLayer", "弹出装备层", true, false},
    {TAG_SKILL, "skillLayer", "弹出技能层", true, false},
    {TAG_PACKAGE, "packageLayer", "弹出包裹层", true, false},
    {TAG_TASK, "taskLayer", "弹出任务层", true, false},
    {TAG_CHAT, "chatLayer", "弹出聊天层", true, false},
}};

mainScene::mainScene() {
  setName(NAME);
  // 1. The layout.
  scene = addCentredLayout(this, LAYOUT);
  table();

  // 2. The shell's background notices. The scene removes both listeners when it leaves the screen,
  // so a scene that has been replaced never renews the link.
  if (app) {
    engine::WeakRef<mainScene> self = this;
    backgroundListener =
        app->addEventListener(AppBase::APP_ENTER_BACKGROUND_EVENT, [self](const engine::Event&) {
          if (mainScene* me = self.get()) me->enterBackground();
        });
    foregroundListener =
        app->addEventListener(AppBase::APP_ENTER_FOREGROUND_EVENT, [self](const engine::Event&) {
          if (mainScene* me = self.get()) me->enterForeground();
        });
  }

  // 3. Into the world.
  sendEnterWorld();

  // 4. The character record is empty until the server's first one: the level reads 0.
  playerData& pd = playerData::getInstance();
  pd.setPropData(Value::table());

  // 5. The page and notice state starts empty (the fields' initial values); no dialog is open.
  setlayer = false;

  // 6. The shared sheets.
  for (const char* sheet : SHEETS) engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);

  // 7 to 10. The bottom menu, the bar, the markers, the music and the settings button.
  wireMenu();
  if (!pd.setList.music) engine::Audio::shared().playBackgroundMusic(MUSIC, true);

  // 11. The hall as the first page.
  if (engine::Ref<engine::Node> hall = makePage("hallLayer")) showPage(TAG_HALL, hall.get(), nullptr);
}

mainScene::~mainScene() {
  unsubscribe();
}

void mainScene::unsubscribe() {
  if (app) {
    app->removeEventListener(backgroundListener);
    app->removeEventListener(foregroundListener);
  }
  backgroundListener = {};
  foregroundListener = {};
}

mainScene* mainScene::current() {
  return dynamic_cast<mainScene*>(currentScene());
}

void mainScene::table() {
  onReply(CMD_CHAR_ATTRIB, &mainScene::onCharAttrib);
  onReply(CMD_BASE_CHANGED, &mainScene::onBaseChanged);
  onReply(CMD_OFFLINE_NOTICE, &mainScene::onOfflineNotice);
  onReply(CMD_OFFLINE_VENTURE, &mainScene::onOfflineVenture);
  onReply(CMD_LEAVE_WORLD, &mainScene::onLeaveWorld);
  onReply(CMD_EQUIP_LIST, &mainScene::onEquipList);
  onReply(CMD_EQUIP_ADD, &mainScene::onEquipAdd);
  onReply(CMD_EQUIP_DEL, &mainScene::onEquipDel);
  onReply(CMD_ITEM_LIST, &mainScene::onItemList);
  onReply(CMD_ITEM_ADD, &mainScene::onItemAdd);
  onReply(CMD_ITEM_DEL, &mainScene::onItemDel);
  onReply(CMD_SKILL_CHG, &mainScene::onSkillChg);
  onReply(CMD_SKILL_ADD, &mainScene::onSkillAdd);
  onReply(CMD_SKILL_DEL, &mainScene::onSkillDel);
  onReply(CMD_RED_POINTS, &mainScene::onRedPoints);
  onReply(CMD_HINT_WINDOW, &mainScene::onHintWindow);
  onReply(CMD_FLOAT_WORD, &mainScene::onFloatWord);
  onReply(CMD_MSG_SCROLL, &mainScene::onMsgScroll);
  onReply(CMD_RECHARGE_TIPS, &mainScene::onRechargeTips);
  onReply(CMD_RECHARGE_SUCCESS, &mainScene::onRechargeSuccess);
  onReply(CMD_WHISPER_GUY, &mainScene::onWhisperGuy);
  onReply(CMD_MSG_WHISPER, &mainScene::onMsgWhisper);
  onReply(CMD_RECONNECT, &mainScene::onReconnect);
  onReply(CMD_TOLLGATE_STATUS, &mainScene::onTollgateStatus);
  onReply(CMD_ITEM_DETAIL_EXT, &mainScene::onItemDetailExt);
  onReply(CMD_SHOP_BUY, &mainScene::onShopBuy);
  onReply(CMD_SHOW_LOCATION, &mainScene::onShowLocation);
  onReply(CMD_NEW_SYSTEM_OPEN, &mainScene::onNewSystemOpen);
  onReply(CMD_LANTERN_OPEN, &mainScene::onLanternOpen);
  onReply(CMD_LANTERN_CLOSE, &mainScene::onLanternClose);
}

void mainScene::wireMenu() {
  engine::Node* root = scene;
  auto button = [root](int tag) { return engine::findByTag<engine::Button>(root, tag); };
  homeButton = button(TAG_HALL);
  fightButton = button(TAG_FIGHT);
  equipButton = button(TAG_EQUIP);
  skillButton = button(TAG_SKILL);
  packageButton = button(TAG_PACKAGE);
  chatButton = button(TAG_CHAT);
  taskButton = button(TAG_TASK);
  btnSetup = button(TAG_SETUP);
  if (taskButton) questPlace = taskButton->getPosition();
  if (chatButton) chatPlace = chatButton->getPosition();
  proExp = engine::findByTag<engine::LoadingBar>(root, TAG_EXP);

  for (const tabSpec& tab : TABS) {
    engine::Button* b = tabButton(tab.tag);
    if (!b) {
      ENGINE_LOG_WARN("mainScene: no tab button %d in %s", tab.tag, LAYOUT);
      continue;
    }
    enableButton::attach(b);
    const int tag = tab.tag;
    touchButton::attach(b, [this, tag](engine::Widget*, int kind) {
      if (kind == TOUCH_ENDED) openTab(tag);
    });
  }

  for (const redpointSpec& r : REDPOINTS) {
    // Inside its own button: the layout may use a marker tag elsewhere too.
    if (engine::Button* b = tabButton(r.button)) {
      if (engine::Node* marker = engine::findByTag(b, r.marker)) redpoint[r.name] = marker;
    }
  }
  onRefreshRedpoint();

  if (btnSetup) {
    touchButton::attach(btnSetup, [this](engine::Widget*, int kind) {
      if (kind != TOUCH_ENDED) return;
      ENGINE_LOG_INFO("弹出设置界面");
      setLayer::openOn(this, false);
    });
  }
}

engine::Button* mainScene::tabButton(int tag) const {
  switch (tag) {
    case TAG_HALL:
      return homeButton;
    case TAG_FIGHT:
      return fightButton;
    case TAG_EQUIP:
      return equipButton;
    case TAG_SKILL:
      return skillButton;
    case TAG_PACKAGE:
      return packageButton;
    case TAG_CHAT:
      return chatButton;
    case TAG_TASK:
      return taskButton;
    default:
      return nullptr;
  }
}

engine::Ref<engine::Node> mainScene::makePage(std::string_view module) {
  const pageFactory* make = reloadModule<pageFactory>(module);
  if (!make || !*make) return nullptr;
  engine::Ref<engine::Node> page = (*make)(this);
  if (!page)
    ENGINE_LOG_WARN("mainScene: the page %.*s could not be made", static_cast<int>(module.size()),
                    module.data());
  return page;
}

void mainScene::openTab(int tag) {
  const auto tab = std::find_if(TABS.begin(), TABS.end(), [tag](const tabSpec& t) { return t.tag == tag; });
  if (tab == TABS.end()) return;
  if (!tab->opensAgain && pretag == tag) return;
  ENGINE_LOG_INFO("%s", tab->line);
  // The new page is made before the old one goes; one that cannot be made keeps the current page.
  engine::Ref<engine::Node> page = makePage(tab->module);
  if (!page) return;
  showPage(tag, page.get(), tab->passButton ? tabButton(tag) : nullptr);
}

void mainScene::showPage(int tag, engine::Node* page, engine::Widget* button) {
  if (!page) return;
  if (page->getParent() != this) addChild(page);
  onClosePreLayer(tag, page, button);
}

bool mainScene::showFightPage() {
  engine::Ref<engine::Node> fight = makePage("fightLayer");
  if (!fight) return false;
  showPage(TAG_FIGHT, fight.get(), fightButton);
  return true;
}

void mainScene::onClosePreLayer(int tag, engine::Node* layer, engine::Widget* button, bool isreturn) {
  engine::Ref<engine::Node> page = layer;
  engine::Widget* disable = button;
  if (isreturn) {
    // Back to whichever of the hall and the fight view was built last. The new page is made first:
    // one that cannot be made keeps the current page.
    const bool toFight = playerData::getInstance().prelayer == PRE_LAYER_FIGHT;
    page = makePage(toFight ? "fightLayer" : "hallLayer");
    if (!page) return;
    addChild(page.get());
    tag = toFight ? TAG_FIGHT : TAG_HALL;
    disable = toFight ? fightButton : nullptr;
  }

  if (engine::Node* old = prelayer.get(); old && old != page.get()) old->removeFromParent();
  if (engine::Widget* b = prebutton.get()) enableButton::setEnabledEx(b, true);

  pretag = tag;
  prelayer = page.get();
  // A return to the hall keeps the button that was just enabled again, as the description has it.
  if (!isreturn || disable) prebutton = disable;
  if (disable) enableButton::setEnabledEx(disable, false);
  // The fight view is the one page without the settings button.
  if (btnSetup) btnSetup->setVisible(pretag != TAG_FIGHT);
}

mainPage* mainScene::currentPage() const {
  return dynamic_cast<mainPage*>(prelayer.get());
}

void mainScene::onRefreshRedpoint() {
  const playerData& pd = playerData::getInstance();
  for (auto& [name, handle] : redpoint) {
    engine::Node* marker = handle.get();
    if (!marker) continue;
    if (std::optional<bool> shown = pd.redpointVisible(name)) marker->setVisible(*shown);
  }
}

// ---- Scrolling notices

bool mainScene::addWaiting(std::deque<rollEntry>& queue, rollEntry entry) {
  if (queue.size() >= MAX_WAITING) {
    ENGINE_LOG_WARN("mainScene: %zu notices already wait for line %d; this one is dropped", queue.size(),
                    entry.id);
    return false;
  }
  queue.push_back(std::move(entry));
  return true;
}

void mainScene::queueRoll(rollEntry entry) {
  if (entry.id == textRoll::TOP) {
    addWaiting(upRoll, std::move(entry));
  } else if (entry.id == textRoll::BOTTOM) {
    addWaiting(downRoll, std::move(entry));
  }
  showTextRoll();
}

void mainScene::showTextRoll() {
  if (!upRoll.empty() && !upobj.get()) {
    const rollEntry e = std::move(upRoll.front());
    upRoll.pop_front();
    auto roll = engine::make<textRoll>(e.msg, 100, e.loop, 28, COLOR_WHITE_3B, textRoll::TOP, this);
    addChild(roll.get(), ZORDER_EFFECT);
    upobj = roll.get();
  }
  if (!downRoll.empty() && !downobj.get()) {
    const rollEntry e = std::move(downRoll.front());
    downRoll.pop_front();
    auto roll = engine::make<textRoll>(e.msg, 200, e.loop, 28, COLOR_WHITE_3B, textRoll::BOTTOM, this);
    addChild(roll.get(), ZORDER_EFFECT);
    downobj = roll.get();
  }
}

void mainScene::cleanRoll(int id) {
  if (id == textRoll::TOP) {
    upobj.reset();
  } else if (id == textRoll::BOTTOM) {
    downobj.reset();
  } else {
    return;
  }
  if (!leaving) showTextRoll();
}

// ---- Feature-unlocked notices

void mainScene::queueFeature(int value) {
  if (!openlist) openlist.emplace();
  if (openlist->size() >= MAX_WAITING) {
    ENGINE_LOG_WARN("mainScene: %zu feature notices already wait; %d is dropped", openlist->size(), value);
    return;
  }
  openlist->push_back(value);
  openNewFunction();
}

void mainScene::openNewFunction() {
  if (leaving || !openlist) return;
  while (!openlist->empty() && !openobj.get()) {
    // Taken off the queue before the notice is made, so a notice that closes at once (or cannot be
    // made) lets the next one follow instead of showing the same value again.
    const int value = openlist->front();
    openlist->pop_front();
    if (std::find(FEATURES.begin(), FEATURES.end(), value) == FEATURES.end()) {
      ENGINE_LOG_WARN("mainScene: no notice for the feature %d", value);
      continue;
    }
    engine::Node* notice =
        openScreen("openNewLayer", this, Value::table().set("value", value), ZORDER_EFFECT);
    if (!notice) return;
    openobj = notice;
  }
}

void mainScene::cleanOpenNew(const engine::Node* notice) {
  // Only the notice that shows may make way for the next; a notice taken down with the scene
  // shows nothing more.
  if (leaving || !notice || notice != openobj.get()) return;
  openobj.reset();
  openNewFunction();
}

// ---- Link and background

void mainScene::onStatus(const engine::Event& event) {
  ENGINE_LOG_INFO("socket status: %s", event.name.c_str());
  // A player the server has sent away is not logged in again behind the notice.
  if (event.name != SocketTCP::EVENT_CONNECTED || kicked) return;
  // The link has been renewed: the area server knows it only after the session login. Without a
  // session to log in with there is no way back into the world but the login.
  if (!app) return;
  if (!sendSessionLogin(playerData::getInstance().getSessionData())) {
    ENGINE_LOG_WARN("mainScene: no session to log in with again; back to the login");
    app->enterScene("loginScene", {}, "fade", 1);
    return;
  }
  app->enterScene(NAME);
}

void mainScene::enterBackground() {
  labelWaterfall& waterfall = labelWaterfall::getInstance();
  waterfall.unMySchedule();
  waterfall.myQueue.clear();
  recordTime = engine::WallClock::current().nowMillis() / 1000;
}

void mainScene::enterForeground() {
  if (!recordTime) return;
  const long long away = engine::WallClock::current().nowMillis() / 1000 - *recordTime;
  recordTime.reset();
  ENGINE_LOG_INFO("mainScene:enterForeground %lld", away);
  if (away >= RENEW_AFTER && !kicked) net::getInstance().reconnect();
}

void mainScene::onEnter() {
  baseScene::onEnter();
  leaving = false;
  listenBackKey(this, true);
  saveConfig();
}

void mainScene::onExit() {
  // Off the screen for good (a scene is never shown twice): the notices that go down with it start
  // no others.
  leaving = true;
  unsubscribe();
  baseScene::onExit();
}

// ---- The server's state messages

void mainScene::onOfflineNotice(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_OFFLINE_NOTICE");
  openProfit(PROFIT_OFFLINE, t);
}

void mainScene::onOfflineVenture(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_OFFLINE_VENTURE");
  openProfit(PROFIT_VENTURE, t);
}

void mainScene::openProfit(int kind, const Value& t) {
  const profitFactory* make = reloadModule<profitFactory>("profitLayer");
  if (!make || !*make) return;
  if (engine::Ref<engine::Node> report = (*make)(kind, t)) addChild(report.get());
}

void mainScene::onLeaveWorld(const Value&) {
  ENGINE_LOG_INFO("mainScene CMD_LEAVE_WORLD");
  // Through the settings dialog's one way out: a quit still waiting for this answer is called off.
  setLayer::endProgram();
}

void mainScene::onEquipList(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_EQUIP_LIST");
  playerData::getInstance().setEquipList(t);
}

void mainScene::onEquipAdd(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_EQUIP_ADD");
  playerData::getInstance().changeEquip(t);
  refreshEquipPage();
}

void mainScene::onEquipDel(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_EQUIP_DEL");
  playerData::getInstance().delEquipFromList(t);
  refreshEquipPage();
}

void mainScene::refreshEquipPage() {
  if (pretag != TAG_EQUIP) return;
  if (mainPage* page = currentPage()) page->onUpdateEquip();
}

void mainScene::onItemList(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_ITEM_LIST");
  playerData::getInstance().setItemList(t);
}

void mainScene::onItemAdd(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_ITEM_ADD");
  playerData::getInstance().addItemToList(t);
}

void mainScene::onItemDel(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_ITEM_DEL");
  playerData::getInstance().delItemFromList(t);
}

void mainScene::onSkillChg(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_SKILL_CHG");
  playerData::getInstance().updataSkillList(t);
}

void mainScene::onSkillAdd(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_SKILL_ADD");
  playerData::getInstance().addSkillList(t);
}

void mainScene::onSkillDel(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_SKILL_DEL");
  playerData::getInstance().delSkillFromList(t);
}

void mainScene::onRedPoints(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_RED_POINTS");
  playerData::getInstance().saveRedpoint(t);
  onRefreshRedpoint();
}

void mainScene::onHintWindow(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_HINT_WINDOW");
  showTip(t["message"].asString(""));
}

void mainScene::onFloatWord(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_FLOAT_WORD");
  labelWaterfall::getInstance().pushText({t["msg"].asString("")});
}

void mainScene::onMsgScroll(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_MSG_SCROLL");
  const Value& top = t["top"];
  if (top.isNumber() && (top.asNumber(-1) == textRoll::TOP || top.asNumber(-1) == textRoll::BOTTOM)) {
    queueRoll({t["message"].asString(""), top.asInt(textRoll::BOTTOM), t["count"].asInt(1)});
  } else {
    showTextRoll();
  }
}

void mainScene::onRechargeTips(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_RECHARGE_TIPS");
  engine::WeakRef<mainScene> self = this;
  // The dialog puts itself on the current scene: the dark mask, closed by a touch outside, no countdown.
  engine::make<warnTip>(
      t["message"].asString("") + "\n\n" + RECHARGE_ASK,
      [self] {
        ENGINE_LOG_INFO("弹出充值窗口");
        if (mainScene* me = self.get()) openScreen("rechargeLayer", me, Value::table());
      },
      warnTip::Callback{}, screenForm::popup);
}

void mainScene::onRechargeSuccess(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_RECHARGE_SUCCESS");
  openScreen("successTip", this, t, ZORDER_UI);
}

void mainScene::onWhisperGuy(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_WHISPER_GUY");
  friendData& friends = friendData::getInstance();
  if (t["idx"].isNumber() && !friends.isHaveThisFriend(t["idx"].asInt64(0))) friends.insertFriendData(t);
}

void mainScene::onTollgateStatus(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_TOLLGATE_STATUS");
  openScreen("beatBossLayer", this, t, ZORDER_UI);
}

void mainScene::onShowLocation(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_SHOW_LOCATION");
  playerData::getInstance().setList.myinfo = t["enable"].isNumber() && t["enable"].asNumber(-1) == 0;
}

void mainScene::onNewSystemOpen(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_NEW_SYSTEM_OPEN");
  queueFeature(t["value"].asInt(0));
}

void mainScene::onLanternOpen(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_LANTERN_OPEN");
  // The open lanterns outlive the hall: they are kept here, and a hall lays out what it finds.
  if (t["kind"].isNumber()) playerData::getInstance().lanternList[t["kind"].asInt64(0)] = 1;
}

void mainScene::onLanternClose(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_LANTERN_CLOSE");
  if (t["kind"].isNumber()) playerData::getInstance().lanternList.erase(t["kind"].asInt64(0));
}

std::optional<float> mainScene::ratio(const Value& exp, const Value& nextExp) {
  if (!exp.isNumber() || !nextExp.isNumber()) return std::nullopt;
  const double next = nextExp.asNumber(0);
  if (!(next > 0)) return std::nullopt;
  const double r = exp.asNumber(0) / next;
  if (!std::isfinite(r)) return std::nullopt;
  return static_cast<float>(std::clamp(r, 0.0, 1.0));
}

void mainScene::onCharAttrib(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_CHAR_ATTRIB");
  playerData& pd = playerData::getInstance();
  // What the player data holds before this record.
  const Value held = pd.propData;
  const int heldLevel = held["level"].asInt(0);
  const int level = t["level"].asInt(0);

  // 1. The combat-power counter, for a real change of a score that was known.
  if (held["score"].isNumber() && t["score"].isNumber() &&
      held["score"].asInt64(0) != t["score"].asInt64(0) && held["score"].asInt64(0) != 0) {
    removeChildByTag(scoretag);
    addChild(engine::make<labelScore>(held["score"].asInt64(0), t["score"].asInt64(0)).get(), ZORDER_EFFECT,
             scoretag);
  }
  // 2. The level-up report, built while the player data still holds the old values.
  if (heldLevel > 0 && level >= 4 && heldLevel < level) openScreen("upgradeLayer", this, t, ZORDER_UI);
  // 3. The bar.
  moveExpBar(1, held, t);
  // 4. The gains and losses, once the character was known.
  if (heldLevel != 0) {
    for (const playerData::propText& line : pd.comparePropdata(t))
      labelWaterfall::getInstance().pushText({line.msg, line.color});
  }
  // 5. The record.
  pd.setPropData(t);
  // 6. The quests tab.
  placeQuestTab(pd.propData["level"].asInt(0));
  // 7. Analytics, for every record.
  const accountInformation info = getAccountInformation();
  shellAgent().analyticsLogin(info.user, info.shortName, std::to_string(info.level), std::to_string(info.age),
                              std::to_string(info.gender), info.comefrom);
  // 8. The tutorial, once per main scene.
  if (guide == 1) startGuide();
}

void mainScene::startGuide() {
  guide = 2;
  // Nothing may be touched until the tutorial has had its chance to start.
  auto cover = engine::make<engine::LayerColor>(engine::Color4B{0, 0, 0, 0});
  myLayer::takeTouches(cover.get());
  addChild(cover.get(), ZORDER_GUIDE);
  guideCover = cover.get();
  // A timer of this scene: a scene that has been replaced starts no tutorial.
  scheduleOnce(
      [this](double) {
        if (engine::Node* c = guideCover.get()) c->removeFromParent();
        guideCover.reset();
        guideManager::getInstance().init(1);
      },
      GUIDE_DELAY);
}

void mainScene::onBaseChanged(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_BASE_CHANGED");
  playerData& pd = playerData::getInstance();
  const Value held = pd.propData;
  // 1. The VIP level-up flash.
  if (held["viplevel"].isNumber() && t["viplevel"].isNumber() &&
      held["viplevel"].asNumber(0) < t["viplevel"].asNumber(0)) {
    auto flash = engine::make<vipEffect>();
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    flash->setPosition(screen.width / 2, screen.height / 2 + 220);
    addChild(flash.get(), ZORDER_EFFECT);
  }
  // 2. The bar.
  moveExpBar(2, held, t);
  // 3. The change and its floating lines.
  for (const playerData::propText& line : pd.propDataChange(t))
    labelWaterfall::getInstance().pushText({line.msg, line.color});
  // 4. The page that shows the player's figures.
  if (mainPage* page = currentPage()) {
    if (pretag == TAG_HALL) page->onUpdatePlayerdata();
    if (pretag == TAG_EQUIP) page->onUpdateProp();
  }
}

void mainScene::moveExpBar(int mode, const Value& held, const Value& change) {
  if (!proExp) return;
  const Value& oldExp = held["exp"];
  const Value& oldNext = held["next_exp"];
  // Mode 1 takes the record's values once the held record had experience; mode 2 the message's
  // experience against the held requirement.
  Value newExp, newNext;
  if (mode == 1) {
    if (oldExp.asNumber(0) != 0) {
      newExp = change["exp"];
      newNext = change["next_exp"];
    }
  } else {
    newExp = change["exp"];
    newNext = oldNext;
  }
  const std::optional<float> now = ratio(newExp, newNext);
  if (!now) return;
  proExp->setPercent(*now * 100);

  const std::optional<float> before = ratio(oldExp, oldNext);
  if (!before) return;
  const engine::Rect box = proExp->getBoundingBox();
  const float y = box.size.height / 2;
  const bool sameNext = newNext.asNumber(0) == oldNext.asNumber(0);
  const bool rose = newExp.asNumber(0) > oldExp.asNumber(0);
  const bool levelGained = newNext.asNumber(0) > oldNext.asNumber(0);
  const engine::Vec2 end(*now * box.size.width, y);
  const engine::Vec2 start(sameNext && rose ? *before * box.size.width : 0.0f, y);

  if (((sameNext && rose) || levelGained) && !proExp->getChildByTag(exptag)) {
    engine::Ref<engine::ParticleSystem> travel = engine::ParticleSystem::create(BAR_TRAVEL);
    travel->setDuration(BAR_EFFECT_TIME);
    travel->setAutoRemoveOnFinish(true);
    travel->setPosition(start);
    proExp->addChild(travel.get(), ZORDER_EFFECT, exptag);
    travel->runAction(engine::MoveTo::create(BAR_EFFECT_TIME, end));
  }
  if (levelGained) {
    engine::Ref<engine::ParticleSystem> burst = engine::ParticleSystem::create(BAR_LEVEL);
    burst->setDuration(BAR_EFFECT_TIME);
    burst->setAutoRemoveOnFinish(true);
    burst->setPosition(LEVEL_BURST_X, 0);
    proExp->addChild(burst.get(), ZORDER_EFFECT);
  }
}

void mainScene::placeQuestTab(int level) {
  if (!taskButton || !chatButton) return;
  const bool open = level >= OPEN_FOUND;
  taskButton->setVisible(open);
  chatButton->setPosition(open ? chatPlace : questPlace);
}

void mainScene::onMsgWhisper(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_MSG_WHISPER");
  // A system line is for the chat page alone. Only true or 1 mark one: any other value is a whisper.
  const Value& system = t["system"];
  if ((system.isBool() && system.asBool()) || (system.isNumber() && system.asNumber(0) == 1)) return;
  if (engine::Node* marker = redpoint["main_chat"].get()) marker->setVisible(true);
  // Typed brackets in another player's name and line must not open markup of their own.
  const std::string name = t["name"].asString("");
  std::string text = WHISPER_LINE;
  const std::string shownName = bracket2special(name);
  const std::string shownMsg = bracket2special(t["msg"].asString(""));
  text.replace(text.find("%s"), 2, shownName);
  text.replace(text.find("%s"), 2, shownMsg);
  friendData& friends = friendData::getInstance();
  friends.insertChatDataByName(t, text);
  std::optional<long long> areaid;
  if (t["areaid"].isNumber()) areaid = t["areaid"].asInt64(0);
  friends.setHaveMsg(true, std::nullopt, name, areaid, true);
}

void mainScene::onReconnect(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_RECONNECT");
  // The server has sent the player away: this link must not be renewed, nor the session logged in
  // again behind the player's back, while the notice waits for its button.
  kicked = true;
  net::getInstance().close();
  if (!t["msg"].isNil()) {
    auto notice = engine::make<warnYes>(t["msg"].asString(""), [] {
      shellAgent().logout();
      if (app) app->enterScene("loginScene", {}, "fade", 1);
      shellAgent().resetLogoutSuccess();
    });
    addChild(notice.get(), ZORDER_TIP);
    return;
  }
  if (app) app->enterScene("loginScene", {}, "fade", 1);
}

void mainScene::onItemDetailExt(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_ITEM_DETAIL_EXT");
  // Equipment (an `exp`, any value) has its own popup; any other item the plain one.
  openScreen(t.has("exp") ? "equipDetail" : "detailLayer", this, t);
}

void mainScene::onShopBuy(const Value& t) {
  ENGINE_LOG_INFO("mainScene CMD_SHOP_BUY");
  if (t["result"].asNumber(0) != 1 || t["id"].isNil()) return;
  Value& goods = playerData::getInstance().shopList;
  const Value& id = t["id"];
  for (std::size_t i = 0; i < goods.size(); ++i) {
    if (goods.at(i)["idx"] == id) {
      goods.setKey(Value(static_cast<int>(i + 1)), Value());
      return;
    }
  }
  for (const Value::Field& f : goods.fields()) {
    if (f.value["idx"] == id) {
      const Value key = f.key;
      goods.setKey(key, Value());
      return;
    }
  }
}
