// The mail and friends window as the player sees it over the hall, drawn through the real window
// backend headless: the mail tab reading a mail with its attachment, and the friends tab with a
// friend's card (a level-8 weapon, a locked ring, empty boots). The pictures are written out so that
// they can be looked at.
#include <gtest/gtest.h>

#include "../WorldScreenshotFixture.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/scenes/layer/hallLayer.h"
#include "app/scenes/layer/socialLayer.h"
#include "app/ui/itemCell.h"

namespace {

class SocialScreenshot : public worldshot::WorldScreenshotFixture {
 protected:
  socialLayer* openOnTheHall() {
    mainScene* main = enterMain(1.1);
    if (!main) return nullptr;
    itemCell::loadSheets();
    playerData::getInstance().setEmialList(
        record("{mail1={idx=1,sender='系统',title='新手礼包'},mail2={idx=2,title='江湖告示'},"
               "mail3={idx=3,sender='柳如烟',title='问候'}}"));
    playerData::getInstance().saveRedpoint(record("{name='homepage_mail',enable=1}"));
    return dynamic_cast<socialLayer*>(
        openScreen("socialLayer", main->prelayer.get(), Value::table(), ZORDER_UI));
  }
  void settle() {
    for (int i = 0; i < 5; ++i) app->step(0.1);
  }
};

TEST_F(SocialScreenshot, TheMailTabReadingAMailWithItsAttachment) {
  socialLayer* w = openOnTheHall();
  ASSERT_NE(w, nullptr);
  w->onMailOpen(
      record("{idx=1,CreateTime=1767052800,context='少侠初入江湖，特赠金创药三瓶，行走江湖，望少侠珍重。',"
             "Items={idx=5002,ImageIdx=111,bordercolor=1,count=3}}"));
  settle();
  saveScreenshot("social_mail.png");
  ASSERT_NE(w->getPage(), nullptr);
}

TEST_F(SocialScreenshot, TheFriendsTabWithAFriendsCard) {
  socialLayer* w = openOnTheHall();
  ASSERT_NE(w, nullptr);
  w->onFriendList(
      record("{friend90001={idx=90001,name='柳如烟',areaid=3,headimg=2,location='扬州'},"
             "friend90002={idx=90002,name='苏小小',areaid=2,headimg=3,location='杭州'}}"));
  w->onFriendDetail(
      record("{idx=90001,Score=8800,Family='峨眉',Level=42,head_image=2,Equips={Helmet={},"
             "Weapon={ItemID=7001,ImageIdx=11,bordercolor=4,level=8,Lock=0},Cloth={},Belt={},Necklace={},"
             "Ring={ItemID=7002,ImageIdx=12,bordercolor=3,level=6,Lock=1},Armlet={},Boots={}}}"));
  settle();
  saveScreenshot("social_friends.png");
  ASSERT_EQ(w->getCurrentShow(), socialLayer::SHOW_FRIENDS);
}

}  // namespace
