// The logo, the login scene and its account layer against a scripted login server.
#include "app/scenes/loginScene.h"

#include <filesystem>
#include <fstream>

#include "RoadFixture.h"
#include "app/common/functions.h"
#include "app/scenes/layer/setLayer.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/logoScene.h"
#include "app/sdk/agentManager.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Digest.h"
#include "engine/ui/TextField.h"
#include "support/StandInSdk.h"

namespace {

using roadtest::Msg;
using roadtest::RoadFixture;
using roadtest::ScriptedGameServer;

// Drives the login screens through taps, typed text and replies from a scripted login server. A
// press in the account layer ends as a CMD_LOGIN body, which the tests compare as a whole string
// with accountBody(). Many tests first put a login or a setting into playerData and save it, then
// call startAtLogin(), so that the scene starts from saved state. The channel tests further down
// reuse this fixture with an SDK in place of the account layer.
class LoginTest : public RoadFixture {
 protected:
  // Hides the fixture's press, so the call inside has to name RoadFixture to reach it.
  void press(loginLayer* layer, int tag) { RoadFixture::press(layer->getLayout(), tag); }
  // Returns an empty string when no login request was sent, which the refusal tests rely on.
  std::string sentLogin() { return sentBody(login, CMD_LOGIN); }
  // Account and quick logins both send ComeFrom=1. The values go in unescaped, so this suits names
  // without quotes; the channel test writes its escaped body out by hand.
  static std::string accountBody(const std::string& user, const std::string& digest) {
    return "{Passport='" + user + "',pwd='" + digest + "',ComeFrom=1}";
  }
};

// The steps follow the logo's schedule: one second to fade in, one second at full opacity, then
// about a second to fade out.
TEST_F(LoginTest, TheLogoFadesInStaysFadesOutAndHandsOverToTheLogin) {
  shell->run();  // the desktop build starts at the login; the logo is entered as the updater would
  step();
  ASSERT_TRUE(shell->enterScene("logoScene"));
  // A step of no length brings the scene up without starting the fade, so the opacity can still be
  // seen at 0.
  step(0);
  auto* logo = currentAs<logoScene>();
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->getLayout()->getOpacity(), 0);
  step(0.5);
  step(0.5);
  EXPECT_EQ(logo->getLayout()->getOpacity(), 255);
  step(1);
  EXPECT_EQ(logo->getLayout()->getOpacity(), 255);
  step(0.5);
  EXPECT_LT(logo->getLayout()->getOpacity(), 255);
  EXPECT_EQ(current(), logo);
  // Together with the half second before, this passes one second by 0.05, so a rounding remainder
  // cannot leave the fade just short of its end.
  step(0.55);
  EXPECT_NE(currentAs<loginScene>(), nullptr);
}

TEST_F(LoginTest, TheSceneShowsTheVersionPlaysItsMusicAndConnectsToTheLoginServer) {
  startAtLogin();
  auto* scene = currentAs<loginScene>();
  ASSERT_NE(scene, nullptr);
  auto* version = dynamic_cast<engine::Text*>(engine::findByTag(scene->getLayout(), loginScene::TAG_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->getString(), "Ver 4.0.0.0");
  EXPECT_TRUE(engine::Audio::shared().isBackgroundMusicPlaying());
  EXPECT_EQ(net::getInstance().port, login.port());
}

// The music setting works as a mute: true keeps the login silent.
TEST_F(LoginTest, TheMusicSwitchKeepsTheLoginSilent) {
  playerData::getInstance().setList.music = true;
  ASSERT_TRUE(saveConfig());
  // The audio object is shared by the whole process, so music left playing by an earlier test
  // would spoil the check below.
  engine::Audio::shared().stopBackgroundMusic();
  startAtLogin();
  EXPECT_FALSE(engine::Audio::shared().isBackgroundMusicPlaying());
}

// The account is checked before the password, so with both empty just the account tip appears.
// Earlier tips stay on the scene, which is why the expected list grows with each press.
TEST_F(LoginTest, EmptyFieldsAreRefusedWithTheirTipsAndNothingIsSent) {
  startAtLogin();
  loginLayer* layer = openAccountLayer();
  ASSERT_NE(layer, nullptr);
  press(layer, loginLayer::TAG_LOGIN);
  EXPECT_EQ(tipsOn(current()), std::vector<std::string>{"账号不能为空"});
  layer->getAccountField()->insertText("hero");
  press(layer, loginLayer::TAG_LOGIN);
  EXPECT_EQ(tipsOn(current()), (std::vector<std::string>{"账号不能为空", "密码不能为空"}));
  // An account of blanks (an ideographic space among them) is no account either.
  layer->getAccountField()->setString(" \xE3\x80\x80 ");
  layer->getPasswordField()->insertText("123456");
  press(layer, loginLayer::TAG_LOGIN);
  EXPECT_EQ(tipsOn(current()), (std::vector<std::string>{"账号不能为空", "密码不能为空", "账号不能为空"}));
  EXPECT_EQ(sentLogin(), "");
}

TEST_F(LoginTest, ASavedDigestIsSentUntilTheAccountIsTypedAgain) {
  // The saved digest is of "old" while "new" is typed, so the body that goes out shows which of
  // the two was used.
  const std::string saved = engine::Digest::md5Hex("old");
  playerData::getInstance().setLoginInfo("hero", saved);
  ASSERT_TRUE(saveConfig());
  startAtLogin();
  loginLayer* layer = openAccountLayer();
  ASSERT_NE(layer, nullptr);

  // Typing over the stand-in replaces it, but the saved digest is what goes out.
  layer->getPasswordField()->insertText("new");
  EXPECT_EQ(layer->getPasswordField()->getString(), "new");
  press(layer, loginLayer::TAG_LOGIN);
  EXPECT_EQ(sentLogin(), accountBody("hero", saved));

  // A key in the account field forgets the saved login and the password field.
  layer->getAccountField()->deleteBackward();
  EXPECT_EQ(layer->getPasswordField()->getString(), "");
  EXPECT_EQ(playerData::getInstance().loginInfo.passwd, "");
  layer->getAccountField()->insertText("a");
  layer->getPasswordField()->insertText("new");
  press(layer, loginLayer::TAG_LOGIN);
  EXPECT_EQ(sentLogin(), accountBody("hera", engine::Digest::md5Hex("new")));
  EXPECT_EQ(playerData::getInstance().loginInfo.user, "hera");
}

TEST_F(LoginTest, TheQuickLoginSendsTheInstallIdAndLeavesTheSavedLoginAlone) {
  playerData::getInstance().setLoginInfo("hero", engine::Digest::md5Hex("old"));
  ASSERT_TRUE(saveConfig());
  startAtLogin();
  loginLayer* layer = openAccountLayer();
  ASSERT_NE(layer, nullptr);
  const std::string id = engine::Device::shared().installId();
  ASSERT_EQ(id.size(), 32u);
  // The install id serves as the account and its MD5 digest as the password. The button is not
  // locked after a press, so two presses send two equal requests.
  press(layer, loginLayer::TAG_QUICK);
  press(layer, loginLayer::TAG_QUICK);
  EXPECT_EQ(sentLogin(), accountBody(id, engine::Digest::md5Hex(id)));
  EXPECT_EQ(sentLogin(), accountBody(id, engine::Digest::md5Hex(id)));
  EXPECT_EQ(playerData::getInstance().loginInfo.user, "hero");
  EXPECT_EQ(playerData::getInstance().loginInfo.passwd, engine::Digest::md5Hex("old"));
  // Anyone who reads the id can work out the whole login from it, so it must not reach the log.
  EXPECT_FALSE(loggedLine(id));
}

TEST_F(LoginTest, OnlyAResultOfOneIsAnAcceptance) {
  startAtLogin();
  // A missing result, 0, a string and 2 are all refusals. A test for "not 0" would wrongly let the
  // last one in.
  for (const char* reply : {"{}", "{Result=0}", "{Result='x'}", "{Result=2}"}) {
    SCOPED_TRACE(reply);
    // A refusal erases the saved password, so it is set again in every round; otherwise the check
    // for an empty one would prove nothing after the first.
    playerData::getInstance().setLoginInfo("hero", engine::Digest::md5Hex("pw"));
    deliver(login, CMD_LOGIN, reply);
    ASSERT_NE(currentAs<loginScene>(), nullptr);
    EXPECT_EQ(tipsOn(current()), std::vector<std::string>{"您输入的密码错误"});
    EXPECT_EQ(playerData::getInstance().loginInfo.passwd, "");
    // A fresh scene has no tips, so the next round again expects exactly one.
    reenterLogin();
  }
  deliver(login, CMD_LOGIN, "{Result=1}");
  EXPECT_EQ(current()->getName(), "selectScene");
}

TEST_F(LoginTest, TheBackKeyOpensTheQuickSettingsOnceTheyAreInstalled) {
  startAtLogin();
  // The shell installs the settings dialog: its quick form opens on the login scene.
  app().typeKey(engine::KeyCode::Back);
  setLayer* dialog = nullptr;
  for (const auto& c : current()->getChildren())
    if (auto* d = dynamic_cast<setLayer*>(c.get())) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isQuick);
  std::vector<std::pair<engine::Scene*, bool>> opened;
  // Replaces the installed opener with one that records its arguments. False as the second
  // argument asks for the quick form.
  setSettingsOpener([&](engine::Scene* scene, bool fullForm) { opened.push_back({scene, fullForm}); });
  app().typeKey(engine::KeyCode::Back);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].first, current());
  EXPECT_FALSE(opened[0].second);
}

// The phone login of release builds goes through the channel SDK.
class ChannelLoginTest : public LoginTest {
 protected:
  // Turns the login scene into its channel form. The SDK has to report a successful start before
  // the agent counts as initialised, and then the scene is given the agent, all before a test
  // calls startAtLogin().
  void SetUp() override {
    LoginTest::SetUp();
    resetBuildFlagsForTesting();
    ASSERT_TRUE(setBuildFlags({4, false, true}));
    // The process id in the name keeps test programs running side by side from sharing one file.
    settingsPath =
        (std::filesystem::temp_directory_path() / ("road_sdk_" + std::to_string(getpid()))).string();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before the agent is given its path.
    std::ofstream(settingsPath) << "appKey=0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D\n"
                                << "appSecret=0123456789abcdef0123456789abcdef\n"
                                << "privateKey=FEDCBA9876543210FEDCBA9876543210\n"
                                << "loginServer=http://127.0.0.1:1008/login\n";
    engine::Device::shared().setPlatformNameForTests("android");
    StandInSdk::Options options;
    options.channelId = "000054";
    sdk = std::make_shared<StandInSdk>(options);
    bridge = std::make_unique<agentManager>(sdk, settingsPath);
    bridge->init();
    sdk->emitUser(sdkUserResult::initSucceeded);
    ASSERT_TRUE(bridge->isInit());
    loginScene::setChannelAgent(bridge.get());
  }
  // The scene holds a plain pointer to the agent, so it is cleared first, and the agent is
  // destroyed after the fixture has been taken down.
  void TearDown() override {
    loginScene::setChannelAgent(nullptr);
    LoginTest::TearDown();
    bridge.reset();
    std::filesystem::remove(settingsPath);
  }
  std::string settingsPath;
  std::shared_ptr<StandInSdk> sdk;
  std::unique_ptr<agentManager> bridge;
};

TEST_F(ChannelLoginTest, ASuccessfulChannelLoginSendsThePassportAndARefusalEnablesTheButtonAgain) {
  startAtLogin();
  auto* scene = currentAs<loginScene>();
  ASSERT_NE(scene, nullptr);
  app().tapNode(scene->getLoginButton());
  EXPECT_TRUE(scene->isPolling());
  EXPECT_FALSE(scene->getLoginButton()->isEnabled());
  step(0.1);
  EXPECT_TRUE(scene->isPolling());  // nothing reported yet

  // The result waits until the scene polls in the next step. The passport inside is ch'an, with
  // its quote escaped in the record.
  sdk->emitUser(sdkUserResult::loginSucceeded,
                engine::Digest::base64Encode("{passport='ch\\'an',comefrom=7}"));
  step(0.1);
  EXPECT_FALSE(scene->isPolling());
  // The digest is taken from the plain passport, while the body escapes the quote again. ComeFrom
  // is the channel's 7, not the 1 of an account login.
  EXPECT_EQ(sentLogin(), "{Passport='ch\\'an',pwd='" + engine::Digest::md5Hex("ch'an") + "',ComeFrom=7}");
  // The button stays off until the server has answered, so a second login cannot start meanwhile.
  EXPECT_FALSE(scene->getLoginButton()->isEnabled());
  EXPECT_EQ(playerData::getInstance().comefrom.asInt(0), 7);
  const std::vector<std::string> calls = sdk->calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "user.showToolBar(topLeft)"), calls.end());

  deliver(login, CMD_LOGIN, "{Result=0}");
  EXPECT_TRUE(scene->getLoginButton()->isEnabled());
}

TEST_F(ChannelLoginTest, AnAcceptedChannelLoginGivesTheFriendStoreToTheChannelAccount) {
  startAtLogin();
  auto* scene = currentAs<loginScene>();
  ASSERT_NE(scene, nullptr);
  app().tapNode(scene->getLoginButton());
  sdk->emitUser(sdkUserResult::loginSucceeded, engine::Digest::base64Encode("{passport='p42',comefrom=3}"));
  step(0.1);
  ASSERT_NE(sentLogin(), "");
  deliver(login, CMD_LOGIN, "{Result=1}");
  // The friend store follows the passport the channel reported, so friends are kept per channel
  // account.
  EXPECT_EQ(friendData::getInstance().owner(), "p42");
  EXPECT_EQ(current()->getName(), "selectScene");
}

TEST_F(ChannelLoginTest, AFailedChannelLoginSendsNothingAndEnablesTheButton) {
  startAtLogin();
  auto* scene = currentAs<loginScene>();
  app().tapNode(scene->getLoginButton());
  // A cancelled login also ends the polling. Without that the button would stay off and the player
  // could not try again.
  sdk->emitUser(sdkUserResult::loginCancelled);
  step(0.1);
  EXPECT_FALSE(scene->isPolling());
  EXPECT_TRUE(scene->getLoginButton()->isEnabled());
  EXPECT_EQ(sentLogin(), "");
}

}  // namespace
