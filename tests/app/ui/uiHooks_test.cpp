/*
 * Runs the connection with its real overlays and reconnect dialog against a scripted server.
 * Frames drive both the socket and the scene, and the tests then look among the scene's children
 * for what the hooks put up or took down. An overlay lives as long as the attempt or wait it
 * stands for, while a failed attempt brings up the dialog instead.
 */
#include "app/ui/uiHooks.h"

#include "../net/NetFixture.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/ui/netTipLayer.h"
#include "app/ui/warnTip.h"
#include "engine/core/ReleasePool.h"
#include "engine/res/ImageResolver.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Text.h"

namespace {

// The connection with the real overlays and dialog, against the scripted server.
class UiHooksTest : public nettest::NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    engine::ImageResolver::shared().installForSprites();
    conn().setUiHooks(std::make_shared<uiHooks>());
  }
  std::vector<netTipLayer*> overlaysOn(engine::Node* parent) {
    // Pending releases are carried out first, so that the search sees the scene in its settled
    // state.
    engine::ReleasePool::drain();
    std::vector<netTipLayer*> found;
    for (const auto& c : parent->getChildren()) {
      if (auto* o = dynamic_cast<netTipLayer*>(c.get())) found.push_back(o);
    }
    return found;
  }
  static std::string textOf(netTipLayer* overlay) {
    auto* t = dynamic_cast<engine::Text*>(engine::findByTag(overlay->getLayout(), netTipLayer::TAG_TEXT));
    return t ? t->getString() : "<none>";
  }
};

TEST_F(UiHooksTest, TheConnectingOverlayStaysWhileTheAttemptRunsAndGoesWithTheLink) {
  // The server holds the attempt open; otherwise it could finish within the five frames and take
  // the overlay with it.
  ASSERT_TRUE(server.holdNewConnects());
  conn().connect(nettest::ScriptedGameServer::kHost, server.port());
  for (int i = 0; i < 5; ++i) frame();
  auto shown = overlaysOn(scene);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->getLocalZOrder(), ZORDER_TIP);
  EXPECT_TRUE(shown[0]->isBoundTo(conn().socket.get()));
  EXPECT_EQ(textOf(shown[0]), "正在连接服务器...");
  conn().close();
  EXPECT_TRUE(overlaysOn(scene).empty());
}

TEST_F(UiHooksTest, TheConnectingOverlayGoesWhenTheLinkIsUp) {
  connectToServer();
  EXPECT_TRUE(overlaysOn(scene).empty());
  EXPECT_EQ(conn().connetNetLayer.get(), nullptr);
}

TEST_F(UiHooksTest, TheWaitOverlayGoesWithTheNextBytesAndWithTheClient) {
  connectToServer();
  // The true asks for the wait overlay along with the packet.
  conn().sendPacket(CMD_ITEM_DETAIL, "{ItemID=1}", true);
  auto shown = overlaysOn(scene);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(textOf(shown[0]), "请稍候，正在加载中...");
  // Message 99 is not an answer to the item request. Whatever arrives next ends the wait.
  server.send(99, "{}");
  deliver();
  EXPECT_TRUE(overlaysOn(scene).empty());

  conn().sendPacket(CMD_ITEM_DETAIL, "{ItemID=2}", true);
  ASSERT_EQ(overlaysOn(scene).size(), 1u);
  conn().close();
  EXPECT_TRUE(overlaysOn(scene).empty());
}

TEST_F(UiHooksTest, AFailedConnectAsksToReconnectAndDoesSoByItselfAfterElevenSeconds) {
  server.stopListening();
  conn().connect(nettest::ScriptedGameServer::kHost, server.port());
  // This copy holds on to the first socket, so comparing it with the current one reliably shows
  // whether a new attempt has begun.
  auto first = conn().socket;
  // Waits up to 40 frames for the failure to come through and stops as soon as the dialog is
  // there.
  for (int i = 0; i < 40 && !warnTip::getInstance(); ++i) readyFrame();
  warnTip* dialog = warnTip::getInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->getParent(), scene);
  EXPECT_EQ(dialog->getLocalZOrder(), ZORDER_CONNECT);
  EXPECT_NE(dynamic_cast<engine::LayerColor*>(dialog->getChildren().front().get()), nullptr);
  EXPECT_EQ(dialog->getCountdown(), 10);
  EXPECT_TRUE(overlaysOn(scene).empty());
  // Ten seconds take the countdown from 10 to 0 with the old socket still in place. Only the
  // eleventh confirms and connects again.
  for (int s = 0; s < 10; ++s) frame(1.0);
  EXPECT_EQ(dialog->getCountdown(), 0);
  EXPECT_EQ(conn().socket, first);
  frame(1.0);
  EXPECT_EQ(warnTip::getInstance(), nullptr);
  EXPECT_NE(conn().socket, first);
  EXPECT_EQ(overlaysOn(scene).size(), 1u);  // the new attempt's connecting overlay
}

}  // namespace
