#include "app/scenes/layer/setLayer.h"

#include "app/common/Body.h"
#include "app/common/baseScene.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/net.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/sdk/shellBridge.h"
#include "app/ui/screenKit.h"
#include "engine/audio/Audio.h"
#include "engine/core/Logger.h"
#include "engine/scene/Director.h"
#include "engine/ui/CheckBox.h"
#include "framework/mvc/AppBase.h"
#include "framework/scheduler.h"

namespace {

// The one quit of the full form that waits for the server's answer. Handles are never reused, so a
// handle of an earlier run or of a timer that has fired is simply no longer scheduled.
engine::TimerId quitTimer;

}  // namespace

setLayer::setLayer(bool isQuick) : popupLayer("setLayer", LAYOUT, HELP_PAGE), isQuick(isQuick) {
  if (baseScene* scene = baseScene::from(currentScene())) {
    scene->setlayer = true;
    ownScene = engine::WeakRef<baseScene>(scene);
  }

  const playerData::switchList& on = playerData::getInstance().setList;
  const struct {
    int tag;
    bool state;
    void (setLayer::*changed)(bool);
  } boxes[] = {
      {TAG_CHAT, on.chat, &setLayer::onChatChanged},
      {TAG_MYINFO, on.myinfo, &setLayer::onMyinfoChanged},
      {TAG_MUSIC, on.music, &setLayer::onMusicChanged},
      {TAG_SOUND, on.sound, &setLayer::onSoundChanged},
  };
  for (const auto& b : boxes) {
    auto* box = widget<engine::CheckBox>(b.tag);
    if (!box) continue;
    box->setSelected(b.state);
    box->addEventListener([this, changed = b.changed](engine::CheckBox*, engine::CheckBox::EventType type) {
      (this->*changed)(type == engine::CheckBox::EventType::SELECTED);
    });
  }

  touchButton::attach(engine::findByTag(layout, TAG_RETURN), [this](engine::Widget*, int) { onReturn(); });
  touchButton::attach(engine::findByTag(layout, TAG_QUIT), [this](engine::Widget*, int) { onQuit(); });
}

setLayer::~setLayer() {
  clearSceneFlag();
}

void setLayer::onExit() {
  clearSceneFlag();
  myLayer::onExit();
}

void setLayer::cleanup() {
  // A dialog taken off a scene that has already left the screen gets no onExit.
  clearSceneFlag();
  myLayer::cleanup();
}

void setLayer::clearSceneFlag() {
  if (baseScene* scene = ownScene.get()) scene->setlayer = false;
  ownScene = {};
}

setLayer* setLayer::openOn(baseScene* scene, bool isQuick) {
  if (!scene || scene->setlayer) return nullptr;
  auto dialog = engine::make<setLayer>(isQuick);
  // The dialog belongs to the scene whose Back key opened it, even should another be current.
  if (baseScene* flagged = dialog->ownScene.get(); flagged != scene) {
    if (flagged) flagged->setlayer = false;
    scene->setlayer = true;
    dialog->ownScene = engine::WeakRef<baseScene>(scene);
  }
  scene->addChild(dialog.get(), ZORDER_TIP);
  return dialog.get();
}

bool setLayer::isQuitPending() {
  return globalScheduler().isScheduled(quitTimer);
}

void setLayer::endProgram() {
  if (isQuitPending()) unscheduleGlobal(quitTimer);
  quitTimer = {};
  if (app) app->exit();
}

void setLayer::onChatChanged(bool selected) {
  playerData::getInstance().setList.chat = selected;
}

void setLayer::onMyinfoChanged(bool selected) {
  playerData::getInstance().setList.myinfo = selected;
  // The server is asked to show the player's area when the box has just been cleared.
  if (std::optional<std::string> body = Body().field("enable", selected ? 0 : 1).str()) {
    net::getInstance().sendPacket(CMD_SHOW_LOCATION, *body);
  }
}

void setLayer::onMusicChanged(bool selected) {
  // A selected box means the music is off. The box decides, not whether music happens to be playing
  // now: a scene may not have started it yet, and the switch must still end up as the box shows.
  engine::Audio& audio = engine::Audio::shared();
  if (selected) {
    if (audio.isBackgroundMusicPlaying()) audio.stopBackgroundMusic();
  } else if (!audio.isBackgroundMusicPlaying()) {
    audio.playBackgroundMusic(MUSIC, true);
  }
  playerData::getInstance().setList.music = selected;
}

void setLayer::onSoundChanged(bool selected) {
  // A selected box means the effects are off; the click sound follows the box for the same reason.
  playerData& data = playerData::getInstance();
  data.soundPlay = !selected;
  data.setList.sound = selected;
}

void setLayer::onReturn() {
  saveConfig();
  net::getInstance().sendPacket(CMD_LEAVE_WORLD, "{}");
  engine::Audio::shared().stopBackgroundMusic();
  shellAgent().logout();
  if (app) app->enterScene("loginScene", {}, "fade", 1);
  // The shell's logout watcher must not send the player back a second time for this logout.
  shellAgent().resetLogoutSuccess();
}

void setLayer::onQuit() {
  // One quit per dialog, and one waiting quit per run: a second press starts no second exit.
  if (quitting || isQuitPending()) return;
  quitting = true;
  saveConfig();
  if (isQuick) {
    endProgram();
    return;
  }
  net::getInstance().sendPacket(CMD_LEAVE_WORLD, "{}");
  quitTimer = performWithDelayGlobal(
      [] {
        ENGINE_LOG_INFO("%s", QUIT_TIMEOUT_LINE);
        quitTimer = {};
        if (app) app->exit();
      },
      QUIT_DELAY);
  shellAgent().logout();
  shellAgent().resetLogoutSuccess();
}
