/*
 * Tests the settings dialog in its quick and its full form: opening and closing, the four
 * switches, help, return to login and quitting. Dialogs come either from the back key or from
 * setLayer::openOn, and the scene's setlayer flag keeps a second one from opening on the same
 * scene. The switches live in playerData's setList, where true means switched off and a selected
 * box. Tests of saving read them back through storedSwitches or a new login scene. Exits are
 * observed through ends, platform calls through bridge->calls and traffic through sent.
 */
#include "app/scenes/layer/setLayer.h"

#include "RoleFixture.h"
#include "app/common/functions.h"
#include "app/scenes/initScene.h"
#include "app/scenes/loginScene.h"
#include "app/ui/helpLayer.h"
#include "engine/ui/CheckBox.h"
#include "framework/scheduler.h"

namespace {

using roletest::Msg;

class SetLayerTest : public roletest::RoleFixture {
 protected:
  void TearDown() override {
    // Some tests point the login at the scripted server. That setting is static and would outlast
    // the test, so the usual address is put back here.
    loginScene::setLoginServer(LOGIN_IP_ADDRESS, LOGIN_PORT);
    RoleFixture::TearDown();
  }
  std::vector<setLayer*> dialogsOn(engine::Node* scene) { return childrenOf<setLayer>(scene); }
  engine::Node* widget(setLayer* dialog, int tag) { return engine::findByTag(dialog->getLayout(), tag); }
  engine::CheckBox* box(setLayer* dialog, int tag) {
    return dynamic_cast<engine::CheckBox*>(widget(dialog, tag));
  }
  void tap(setLayer* dialog, int tag) {
    // A failed assertion ends only this helper, not the calling test. The empty frame afterwards
    // lets the effects of the tap take place before the caller checks them.
    ASSERT_TRUE(app().tapNode(widget(dialog, tag)));
    app().step(0);
  }
  // The settings as the next start reads them: the player data made anew, then the stored record.
  playerData::switchList storedSwitches() {
    // Without the reset, the values still in memory could pass for stored ones. The live data is
    // replaced by this call, so checks on the running state belong before it.
    playerData::resetForTesting();
    EXPECT_TRUE(loadConfig());
    return playerData::getInstance().setList;
  }
};

TEST_F(SetLayerTest, TheBackKeyOpensOneDialogUntilItIsClosed) {
  listenBackKey(stage, true);
  app().typeKey(engine::KeyCode::Back);
  ASSERT_EQ(dialogsOn(stage).size(), 1u);
  setLayer* dialog = dialogsOn(stage)[0];
  EXPECT_FALSE(dialog->isQuick);
  EXPECT_EQ(dialog->getLayerName(), "setLayer");
  EXPECT_NE(dialog->getMask(), nullptr);
  EXPECT_TRUE(dialog->isModal());
  EXPECT_TRUE(stage->setlayer);
  // The flag is still set, so the key adds no second dialog.
  app().typeKey(engine::KeyCode::Back);
  EXPECT_EQ(dialogsOn(stage).size(), 1u);

  tap(dialog, TAG_EXIT);
  EXPECT_TRUE(dialogsOn(stage).empty());
  EXPECT_FALSE(stage->setlayer);
  // Closing cleared the flag, which is what lets the key open a dialog again.
  app().typeKey(engine::KeyCode::Back);
  ASSERT_EQ(dialogsOn(stage).size(), 1u);

  // A touch outside its widgets closes it as well.
  app().touchAt(engine::Vec2(20, 20));
  app().step(0);
  EXPECT_TRUE(dialogsOn(stage).empty());
  EXPECT_FALSE(stage->setlayer);
}

TEST_F(SetLayerTest, TheQuickAndTheFullFormByScene) {
  // The argument of listenBackKey is the opposite of the dialog's isQuick: false gives the quick
  // form, true the full one.
  struct Case {
    bool fullForm;
    bool quick;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    auto scene = engine::make<roletest::stageScene>();
    listenBackKey(scene.get(), c.fullForm);
    app().director().runWithScene(scene.get());
    app().step(0);
    app().typeKey(engine::KeyCode::Back);
    ASSERT_EQ(dialogsOn(scene.get()).size(), 1u);
    EXPECT_EQ(dialogsOn(scene.get())[0]->isQuick, c.quick);
  }
}

TEST_F(SetLayerTest, TheFlagIsClearedOnTheDialogsOwnScene) {
  setLayer* first = setLayer::openOn(stage, false);
  ASSERT_NE(first, nullptr);
  engine::Ref<setLayer> keep(first);
  // Another scene becomes current (the fade has just begun) and opens a dialog of its own.
  auto* next = dynamic_cast<roletest::stageScene*>(shell->enterScene("stage", {}, "fade", 1));
  ASSERT_NE(next, nullptr);
  setLayer* second = setLayer::openOn(next, false);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(stage->setlayer);
  EXPECT_TRUE(next->setlayer);
  // By now the other scene is current. The dialog has to clear the flag of the scene it was opened
  // on; clearing the current scene's flag would allow a second dialog there.
  first->removeFromParent();
  EXPECT_FALSE(stage->setlayer);
  EXPECT_TRUE(next->setlayer);  // still open there
  // openOn returns null while the scene's flag is set.
  EXPECT_EQ(setLayer::openOn(next, false), nullptr);
  second->removeFromParent();
  EXPECT_FALSE(next->setlayer);
}

TEST_F(SetLayerTest, TheBoxesShowTheSwitchesAndEachChangeIsApplied) {
  connect();
  playerData::switchList& on = playerData::getInstance().setList;
  // The order is chat, myinfo, music, sound, as the four box checks below show.
  on = {true, false, true, false};
  playerData::getInstance().soundPlay = true;
  setLayer* dialog = setLayer::openOn(stage, false);
  EXPECT_TRUE(box(dialog, setLayer::TAG_CHAT)->isSelected());
  EXPECT_FALSE(box(dialog, setLayer::TAG_MYINFO)->isSelected());
  EXPECT_TRUE(box(dialog, setLayer::TAG_MUSIC)->isSelected());
  EXPECT_FALSE(box(dialog, setLayer::TAG_SOUND)->isSelected());

  tap(dialog, setLayer::TAG_CHAT);
  EXPECT_FALSE(on.chat);
  tap(dialog, setLayer::TAG_MYINFO);
  EXPECT_TRUE(on.myinfo);
  tap(dialog, setLayer::TAG_MYINFO);
  EXPECT_FALSE(on.myinfo);
  // Switching myinfo off (true) sends enable=0 and switching it on (false) sends enable=1. The
  // chat tap before them sent nothing.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_SHOW_LOCATION, "{enable=0}"}, {CMD_SHOW_LOCATION, "{enable=1}"}}));
  tap(dialog, setLayer::TAG_SOUND);
  EXPECT_TRUE(on.sound);
  // soundPlay is the inverse of the stored switch: sound true means that effects are off.
  EXPECT_FALSE(playerData::getInstance().soundPlay);
  tap(dialog, setLayer::TAG_SOUND);
  EXPECT_FALSE(on.sound);
  EXPECT_TRUE(playerData::getInstance().soundPlay);
}

// The switches follow the box, whatever happens to be playing or what the click sound was set to.
TEST_F(SetLayerTest, MusicAndEffectsFollowTheBoxNotWhatPlays) {
  engine::Audio& audio = engine::Audio::shared();
  playerData& data = playerData::getInstance();
  data.setList.music = false;  // music on, but this scene has not started any
  ASSERT_FALSE(audio.isBackgroundMusicPlaying());
  setLayer* dialog = setLayer::openOn(stage, false);
  tap(dialog, setLayer::TAG_MUSIC);  // switched off
  EXPECT_TRUE(data.setList.music);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  tap(dialog, setLayer::TAG_MUSIC);  // switched on
  EXPECT_FALSE(data.setList.music);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  ASSERT_FALSE(audio.history().empty());
  EXPECT_EQ(audio.history().back().path, setLayer::MUSIC);
  EXPECT_TRUE(audio.history().back().loop);
  // The length is noted so that the next tap can be shown to stop the music without starting
  // another track.
  const std::size_t played = audio.history().size();
  tap(dialog, setLayer::TAG_MUSIC);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  EXPECT_EQ(audio.history().size(), played);

  // The click sound was left on although the effects switch says off.
  dialog->removeFromParent();
  data.setList.sound = true;
  data.soundPlay = true;
  dialog = setLayer::openOn(stage, false);
  ASSERT_TRUE(box(dialog, setLayer::TAG_SOUND)->isSelected());
  tap(dialog, setLayer::TAG_SOUND);  // switched on
  EXPECT_FALSE(data.setList.sound);
  // The two values began in conflict. Flipping soundPlay would have made it false here, so it must
  // be set from the box.
  EXPECT_TRUE(data.soundPlay);
}

TEST_F(SetLayerTest, HelpOpensTheSettingsPageAboveTheDialog) {
  setLayer* dialog = setLayer::openOn(stage, false);
  tap(dialog, TAG_HELP);
  std::vector<helpLayer*> help = childrenOf<helpLayer>(stage);
  ASSERT_EQ(help.size(), 1u);
  // With equal z order the later arrival is drawn on top, so both values together put the help
  // page above the dialog, which stays open below it.
  EXPECT_EQ(help[0]->getLocalZOrder(), dialog->getLocalZOrder());
  EXPECT_GT(help[0]->getOrderOfArrival(), dialog->getOrderOfArrival());
  EXPECT_EQ(dialogsOn(stage).size(), 1u);
}

TEST_F(SetLayerTest, ReturnSavesLeavesTheWorldLogsOutAndEntersTheLogin) {
  connect();
  // Has to come before the return button, because the login scene connects to this address when it
  // is entered.
  loginScene::setLoginServer(roletest::ScriptedGameServer::kHost, area.port());
  engine::Audio::shared().playBackgroundMusic(setLayer::MUSIC, true);
  setLayer* dialog = setLayer::openOn(stage, false);
  tap(dialog, setLayer::TAG_CHAT);
  tap(dialog, setLayer::TAG_SOUND);
  tap(dialog, setLayer::TAG_RETURN);
  // Sent on the old link; the login scene has opened a new one.
  std::optional<Msg> leave = area.waitForCommand(CMD_LEAVE_WORLD, 0);
  ASSERT_TRUE(leave);
  EXPECT_EQ(leave->body, "{}");
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"logout", "resetLogoutSuccess"}));
  EXPECT_NE(dynamic_cast<loginScene*>(shell->getCurrentScene()), nullptr);
  // Returning to the login logs out but does not end the application.
  EXPECT_TRUE(ends.empty());
  playerData::switchList stored = storedSwitches();
  EXPECT_TRUE(stored.chat);
  EXPECT_TRUE(stored.sound);
  EXPECT_FALSE(stored.music);
  // storedSwitches has reloaded the data by now, so this shows that loading also silences the
  // click sound when the stored effects switch says off.
  EXPECT_FALSE(playerData::getInstance().soundPlay);
}

// The round trip through the real scenes: switches changed on the login scene's quick dialog are in
// the settings after return, and the next login scene starts with them.
TEST_F(SetLayerTest, SwitchesChangedAreRestoredByTheNextLoginScene) {
  loginScene::setLoginServer(roletest::ScriptedGameServer::kHost, area.port());
  shell->enterScene("loginScene");
  app().step(0);
  auto* login = dynamic_cast<loginScene*>(shell->getCurrentScene());
  ASSERT_NE(login, nullptr);
  app().typeKey(engine::KeyCode::Back);
  ASSERT_EQ(dialogsOn(login).size(), 1u);
  setLayer* dialog = dialogsOn(login)[0];
  EXPECT_TRUE(dialog->isQuick);
  tap(dialog, setLayer::TAG_MUSIC);
  tap(dialog, setLayer::TAG_MYINFO);
  tap(dialog, setLayer::TAG_RETURN);
  app().step(1.1);

  playerData::resetForTesting();  // nothing of this run's player data is left
  engine::Audio::shared().clearHistory();
  // Entering the scene is what loads the stored switches here; the test makes no load call of its
  // own.
  shell->enterScene("loginScene");
  app().step(0);
  const playerData::switchList& now = playerData::getInstance().setList;
  EXPECT_TRUE(now.music);
  EXPECT_TRUE(now.myinfo);
  // Chat and sound were not touched, so they keep the value false.
  EXPECT_FALSE(now.chat);
  EXPECT_FALSE(now.sound);
  EXPECT_FALSE(engine::Audio::shared().isBackgroundMusicPlaying());  // the music stays off
  auto* next = dynamic_cast<loginScene*>(shell->getCurrentScene());
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->setlayer);  // a new scene starts without the flag
  app().typeKey(engine::KeyCode::Back);
  ASSERT_EQ(dialogsOn(next).size(), 1u);
  EXPECT_TRUE(box(dialogsOn(next)[0], setLayer::TAG_MUSIC)->isSelected());
  EXPECT_TRUE(box(dialogsOn(next)[0], setLayer::TAG_MYINFO)->isSelected());
}

TEST_F(SetLayerTest, QuickQuitSavesAndEndsAtOnceSendingNothing) {
  // With a link open, the empty sent() at the end shows that the quick form sends nothing, not
  // merely that it had no way to.
  connect();
  setLayer* dialog = setLayer::openOn(stage, true);
  // Keeps the dialog alive for the direct onQuit call after the quit has already run.
  engine::Ref<setLayer> keep(dialog);
  tap(dialog, setLayer::TAG_CHAT);
  tap(dialog, setLayer::TAG_QUIT);
  EXPECT_EQ(ends, std::vector<int>{0});
  dialog->onQuit();  // a second press starts no second exit
  EXPECT_EQ(ends, std::vector<int>{0});
  // The quick form makes just the exit call, with none of the logout calls of the full form.
  EXPECT_EQ(bridge->calls, std::vector<std::string>{"exit"});
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(storedSwitches().chat);
}

TEST_F(SetLayerTest, FullQuitEndsThreeSecondsLaterWhenTheServerIsSilent) {
  connect();
  setLayer* dialog = setLayer::openOn(stage, false);
  engine::Ref<setLayer> keep(dialog);
  tap(dialog, setLayer::TAG_SOUND);
  tap(dialog, setLayer::TAG_QUIT);
  // Reading sent() also empties it, which is why the check after the repeated presses expects no
  // messages at all.
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_LEAVE_WORLD, "{}"}}));
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"logout", "resetLogoutSuccess"}));
  EXPECT_EQ(dialog->getParent(), stage);  // the dialog stays
  EXPECT_TRUE(storedSwitches().sound);
  EXPECT_TRUE(setLayer::isQuitPending());

  // Pressed again, and again on a new dialog: still one quit.
  dialog->onQuit();
  // The pending quit does not belong to the dialog: it outlives the removal, and a press on a new
  // dialog neither sends a second message nor restarts the wait.
  dialog->removeFromParent();
  setLayer* another = setLayer::openOn(stage, false);
  tap(another, setLayer::TAG_QUIT);
  EXPECT_TRUE(sent().empty());

  // 1.0 + 1.0 + 0.9 makes 2.9 seconds, just short of the limit, and the last 0.1 reaches 3.0. The
  // time counts from the first press.
  app().step(1.0);
  app().step(1.0);
  app().step(0.9);
  EXPECT_TRUE(ends.empty());
  app().step(0.1);
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_TRUE(loggedLine("3s已到，强制离开世界！"));
  EXPECT_FALSE(setLayer::isQuitPending());
  // Four more seconds would bring out a second exit from the repeated presses.
  for (int i = 0; i < 40; ++i) app().step(0.1);
  EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(SetLayerTest, FullQuitEndsAtOnceWhenTheServerAnswersAndTheTimeOutThenDoesNothing) {
  connect();
  auto* entry = dynamic_cast<initScene*>(shell->enterScene("initScene"));
  ASSERT_NE(entry, nullptr);
  app().step(0);
  app().typeKey(engine::KeyCode::Back);
  ASSERT_EQ(dialogsOn(entry).size(), 1u);
  setLayer* dialog = dialogsOn(entry)[0];
  EXPECT_FALSE(dialog->isQuick);
  tap(dialog, setLayer::TAG_QUIT);
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_LEAVE_WORLD, "{}"}}));
  const double pressed = app().clock().now();
  deliver(CMD_LEAVE_WORLD, "{}");
  // Less than three seconds of the application's clock have passed, so it was the answer that
  // ended the run and not the time limit.
  EXPECT_LT(app().clock().now() - pressed, 3.0);
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_FALSE(setLayer::isQuitPending());
  // Runs four seconds on, past the moment the limit would have struck. There must be neither a
  // second exit nor the line that the forced exit logs.
  for (int i = 0; i < 40; ++i) app().step(0.1);
  EXPECT_EQ(ends, std::vector<int>{0});
  EXPECT_FALSE(loggedLine("3s已到"));
}

}  // namespace
