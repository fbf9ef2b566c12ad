/*
 * Checks a notice board with two tabs, activities and updates, whose texts arrive together as
 * context1 and context2 of one record given at construction. The fixture puts the board on a
 * stage, and the tests read the list back as plain strings, so the colour markup has to be gone
 * and each line break has to have become a row of its own. Switching tabs refills the same list
 * from the record without asking the server. The only message comes at closing, and only from a
 * board that was built with a record.
 */
#include "app/scenes/layer/upgradeLog.h"

#include "RoleFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/common/constants.h"
#include "engine/ui/ListView.h"

namespace {

using roletest::Msg;

class UpgradeLogTest : public roletest::RoleFixture {
 protected:
  // The local reference ends with this function, so the returned pointer is valid only while the
  // stage keeps the board as its child. The step gives the list time to lay out its rows.
  upgradeLog* open(const std::string& body) {
    auto board = engine::make<upgradeLog>(*ParseScriptData(body));
    stage->addChild(board.get());
    app().step(0.2);
    return board.get();
  }
  engine::Node* widget(upgradeLog* board, int tag) { return engine::findByTag(board->getLayout(), tag); }
  // The list's rows as plain text, top first.
  static std::vector<std::string> rows(upgradeLog* board) {
    std::vector<std::string> out;
    for (const auto& item : board->getList()->getItems()) {
      std::string line;
      for (const auto& c : item->getChildren())
        if (auto* rich = dynamic_cast<engine::RichText*>(c.get()))
          for (const auto& e : rich->getElements()) line += e->text;
      out.push_back(line);
    }
    return out;
  }
  // The inner container is placed by its bottom edge, so at the top its y is the view height minus
  // the inner height: a view of 300 over rows of 500 gives -200, while the bottom end is 0.
  static bool atTop(upgradeLog* board) {
    engine::ListView* list = board->getList();
    return list->getInnerContainerPosition().y ==
           list->getContentSize().height - list->getInnerContainerSize().height;
  }
  static constexpr const char* BODY =
      "{context1='[color=FFD700]新服开启[/color]\\n登录即送金锭100',"
      "context2='更新一\\n更新二\\n更新三\\n更新四\\n更新五\\n更新六\\n更新七\\n更新八\\n更新九\\n更新十'}";
};

TEST_F(UpgradeLogTest, OpensOnTheActivitiesWithTheUpdateTabGreyed) {
  upgradeLog* board = open(BODY);
  EXPECT_EQ(board->getCurrentTab(), 1);
  EXPECT_EQ(rows(board), (std::vector<std::string>{"新服开启", "登录即送金锭100"}));
  EXPECT_EQ(widget(board, upgradeLog::TAG_ACTIVITY_TAB)->getColor(), COLOR_NORMAL);
  EXPECT_EQ(widget(board, upgradeLog::TAG_UPDATE_TAB)->getColor(), COLOR_DISABLE);
  EXPECT_FALSE(net::getInstance().isRegistered(board));
}

TEST_F(UpgradeLogTest, EachTabShowsItsTextFromTheTop) {
  upgradeLog* board = open(BODY);
  app().tapNode(widget(board, upgradeLog::TAG_UPDATE_TAB));
  app().step(0.2);
  EXPECT_EQ(board->getCurrentTab(), 2);
  EXPECT_EQ(rows(board).size(), 10u);
  EXPECT_EQ(rows(board).front(), "更新一");
  EXPECT_TRUE(atTop(board));
  EXPECT_EQ(widget(board, upgradeLog::TAG_ACTIVITY_TAB)->getColor(), COLOR_DISABLE);
  EXPECT_EQ(widget(board, upgradeLog::TAG_UPDATE_TAB)->getColor(), COLOR_NORMAL);

  // The list is moved away from the top first, because a refill would bring it back there; still
  // being away from it after the tap shows that the current tab was not filled again.
  board->getList()->jumpToBottom();
  app().tapNode(widget(board, upgradeLog::TAG_UPDATE_TAB));  // the current tab: nothing changes
  app().step(0.2);
  EXPECT_FALSE(atTop(board));

  app().tapNode(widget(board, upgradeLog::TAG_ACTIVITY_TAB));
  app().step(0.2);
  EXPECT_EQ(rows(board), (std::vector<std::string>{"新服开启", "登录即送金锭100"}));
  app().tapNode(widget(board, upgradeLog::TAG_UPDATE_TAB));
  app().step(0.2);
  EXPECT_EQ(rows(board).size(), 10u);
  EXPECT_TRUE(atTop(board));
}

TEST_F(UpgradeLogTest, AMissingTextShowsAnEmptyList) {
  upgradeLog* board = open("{context2=5}");
  EXPECT_TRUE(rows(board).empty());
  board->showTab(2);
  EXPECT_EQ(rows(board), std::vector<std::string>{"5"});  // a number stands for its text
  board->showTab(1);
  EXPECT_TRUE(rows(board).empty());
}

TEST_F(UpgradeLogTest, ClosingTellsTheServerOnceAndRemovesTheBoard) {
  connect();
  upgradeLog* board = open(BODY);
  // Closing takes the board off the stage, which could destroy it and its button during the tap.
  // Both references keep them alive for the checks and for the second onClose.
  engine::Ref<upgradeLog> keep(board);
  engine::Ref<engine::Node> close(widget(board, upgradeLog::TAG_CLOSE));
  ASSERT_TRUE(app().tapNode(close.get()));
  EXPECT_EQ(board->getParent(), nullptr);
  EXPECT_TRUE(loggedLine("upgradeLog Exit"));
  // A second close must not send the notification again, so the list of messages below still holds
  // just one.
  board->onClose();
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_NOTIFY_CLICK, "{}"}}));

  // A board opened without a reply tells nobody.
  auto quiet = engine::make<upgradeLog>();
  stage->addChild(quiet.get());
  quiet->onClose();
  EXPECT_EQ(quiet->getParent(), nullptr);
  EXPECT_TRUE(sent().empty());
}

}  // namespace
