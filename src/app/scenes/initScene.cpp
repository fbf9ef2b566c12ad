#include "app/scenes/initScene.h"

#include "app/common/Body.h"
#include "app/common/RichLabel.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/net.h"
#include "app/common/screenFactory.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/roadRequests.h"
#include "app/scenes/sceneCommon.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/layout/Timeline.h"
#include "engine/ui/Widget.h"
#include "framework/mvc/AppBase.h"
#include "framework/net/SocketTCP.h"
#include "framework/scheduler.h"

initScene::initScene() {
  setName("initScene");
  onReply(CMD_WHO_ARE_YOU, &initScene::onWhoAreYou);
  onReply(CMD_HINT_WINDOW, &initScene::onHintWindow);
  onReply(CMD_CHOICE_FAMILY, &initScene::onChoiceFamily);
  onReply(CMD_DIALOG_LIST, &initScene::addPage);
  onReply(CMD_NOTIFY_SHOW, &initScene::onNotifyShow);
  onReply(CMD_ENTER_WORLD, &initScene::onEnterWorld);
  onReply(CMD_LEAVE_WORLD, &initScene::onLeaveWorld);
  layout = addCentredLayout(this, LAYOUT);
  tip = engine::findByTag(layout.get(), TAG_TIP);
  if (tip) tip->setVisible(false);

  scene = addCentredLayout(this, DIALOG_LAYOUT, 1);
  scene->setVisible(false);
  if (auto* timeline = engine::Timeline::of(scene.get())) timeline->gotoFrameAndPlay(0, true);
  touchArea = engine::findByTag<engine::Widget>(scene.get(), TAG_TOUCH);
  if (auto* area = touchArea.get()) {
    area->setTouchEnabled(false);
    onTapped(area, [this] { onPageTouched(); });
  }
  listenBackKey(this, true);
}

initScene::~initScene() {
  unscheduleGlobal(enterTimer);
}

void initScene::onWhoAreYou(const Value& reply) {
  openScreen("createRoleLayer", scene.get(), reply);
}

void initScene::onHintWindow(const Value& reply) {
  showTip(reply["message"].asString(""));
}

void initScene::onChoiceFamily(const Value& reply) {
  openScreen("selectFamilyLayer", scene.get(), reply);
}

void initScene::onNotifyShow(const Value& reply) {
  notify = true;
  // Above the dialogue view (z 1), which would otherwise cover the board and take its touches.
  openScreen("upgradeLog", this, reply, 2);
}

void initScene::onEnterWorld(const Value&) {
  enterWorld();
}

void initScene::onLeaveWorld(const Value&) {
  // Through the settings dialog's one way out: a quit still waiting for this answer is called off.
  setLayer::endProgram();
}

void initScene::addPage(const Value& reply) {
  scene->setVisible(true);
  textTable.push_back({reply["npcimg"].asInt(0), reply["msg"].asString("")});
  drawFirstPage();
  if (auto* area = touchArea.get()) area->setTouchEnabled(true);
}

void initScene::drawFirstPage() {
  if (textTable.empty()) return;
  const page& first = textTable.front();
  engine::Node* holder = engine::findByTag(scene.get(), TAG_TEXT);
  if (holder) {
    if (auto* old = ricLab.get()) old->removeFromParent();
    auto label =
        engine::make<RichLabel>(RichLabel::param{first.msg, PAGE_FONT, PAGE_FONT_SIZE, PAGE_ROW_WIDTH, 0});
    // The label grows downwards from its top left; the holder's top edge is where the text starts.
    label->setPosition(0, holder->getContentSize().height);
    holder->addChild(label.get());
    ricLab = label.get();
  }
  if (engine::Node* people = engine::findByTag(scene.get(), TAG_PEOPLE))
    people->setVisible(first.npcimg == 1);
}

void initScene::onPageTouched() {
  if (textTable.empty()) return;
  textTable.pop_front();
  if (!textTable.empty()) {
    drawFirstPage();
    return;
  }
  net::getInstance().sendPacket(CMD_DIALOG_READY, "{}");
  if (auto* area = touchArea.get()) area->setTouchEnabled(false);
}

void initScene::enterWorld() {
  if (notify) {
    enterRoadScene("mainScene", {}, ENTER_FADE_AFTER_NOTICE);
    return;
  }
  if (tip) tip->setVisible(true);
  if (enterTimer.valid()) return;
  engine::WeakRef<initScene> self = this;
  enterTimer = performWithDelayGlobal(
      [self] {
        initScene* me = self.get();
        if (!me) return;
        me->enterTimer = {};
        // The player may have been sent back to the login meanwhile: only the scene that is still
        // current goes on into the world.
        if (!app || app->getCurrentScene() != me) return;
        enterRoadScene("mainScene", {}, ENTER_FADE);
      },
      ENTER_DELAY);
}

void initScene::onStatus(const engine::Event& event) {
  ENGINE_LOG_INFO("initScene socket status: %s", event.name.c_str());
  // The connection came up again after a loss: the area server knows this link only once the
  // session id has been sent again.
  if (event.name != SocketTCP::EVENT_CONNECTED) return;
  sendSessionLogin(playerData::getInstance().getSessionData());
}
