#include "app/scenes/mainScene.h"

#include <algorithm>
#include <cmath>

#include "app/MyApp.h"
#include "app/common/Value.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/net.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/mainPage.h"
#include "app/scenes/sceneCommon.h"
#include "app/ui/labelWaterfall.h"
#include "engine/audio/Audio.h"
#include "engine/core/Logger.h"
#include "engine/core/WallClock.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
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
  ENGINE_LOG_INFO("net:sendPacket(CMD_ENTER_WORLD)，进入世界");
  net::getInstance().sendPacket(CMD_ENTER_WORLD, "{}");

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
  return app ? dynamic_cast<mainScene*>(app->getCurrentScene()) : nullptr;
}

void mainScene::wireMenu() {
  engine::Node* root = scene.get();
  auto button = [root](int tag) { return dynamic_cast<engine::Button*>(engine::findByTag(root, tag)); };
  homeButton = button(TAG_HALL);
  fightButton = button(TAG_FIGHT);
  equipButton = button(TAG_EQUIP);
  skillButton = button(TAG_SKILL);
  packageButton = button(TAG_PACKAGE);
  chatButton = button(TAG_CHAT);
  taskButton = button(TAG_TASK);
  btnSetup = button(TAG_SETUP);
  proExp = dynamic_cast<engine::LoadingBar*>(engine::findByTag(root, TAG_EXP));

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
    const noticeFactory* make = reloadModule<noticeFactory>("openNewLayer");
    if (!make || !*make) return;
    engine::Ref<engine::Node> notice = (*make)(value, this);
    if (!notice) continue;
    openobj = notice.get();
    addChild(notice.get(), ZORDER_EFFECT);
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
  if (event.name != SocketTCP::EVENT_CONNECTED) return;
  // The link has been renewed: the area server knows it only after the session login. Without a
  // session to log in with there is no way back into the world but the login.
  MyApp* shell = MyApp::instance();
  if (!shell) return;
  if (!sendSessionLogin(playerData::getInstance().getSessionData())) {
    ENGINE_LOG_WARN("mainScene: no session to log in with again; back to the login");
    shell->enterScene("loginScene", {}, "fade", 1);
    return;
  }
  shell->enterScene(NAME);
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
  if (away >= RENEW_AFTER) net::getInstance().reconnect();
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
