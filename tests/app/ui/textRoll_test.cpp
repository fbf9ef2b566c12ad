#include "app/ui/textRoll.h"

#include <gtest/gtest.h>

#include "EffectsFixture.h"

namespace {

// The main scene's part: it hears when a strip is done.
class ownerStandIn : public engine::Node, public textRoll::owner {
 public:
  void cleanRoll(int id) override { cleaned.push_back(id); }
  std::vector<int> cleaned;
};

class TextRollTest : public EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    owner = engine::make<ownerStandIn>();
    scene->addChild(owner.get());
  }
  textRoll* make(const std::string& msg, float speed, int loop, int id) {
    auto roll = engine::make<textRoll>(msg, speed, loop, 28, engine::Color3B{255, 255, 255}, id, owner.get());
    owner->addChild(roll.get());
    // The parent holds the only lasting reference, so the returned pointer is good only until the
    // strip removes itself.
    return roll.get();
  }
  engine::Ref<ownerStandIn> owner;
};

TEST_F(TextRollTest, TheStripsSitAboveAndBelowTheMiddle) {
  EXPECT_EQ(make("上", 100, 1, textRoll::TOP)->getStrip()->getPosition(), engine::Vec2(640, 360 + 285));
  EXPECT_EQ(make("下", 200, 1, textRoll::BOTTOM)->getStrip()->getPosition(), engine::Vec2(640, 360 - 240));
  textRoll* roll = make("字", 200, 1, textRoll::BOTTOM);
  EXPECT_EQ(roll->getLabel()->getParent(), engine::findByTag(roll->getStrip(), textRoll::TEXT_PANEL_TAG));
  EXPECT_FLOAT_EQ(roll->getLabel()->getFontSize(), 28);
}

TEST_F(TextRollTest, EachPassCrossesAtTheGivenSpeed) {
  struct Case {
    std::string msg;
    float speed;
    int loop;
  };
  const Case cases[] = {
      {"欢迎来到江湖，祝各位大侠武运昌隆", 100, 1}, {"系统维护通知", 200, 2}, {"x", 400, 3}};
  for (const Case& c : cases) {
    owner->cleaned.clear();
    // Without this reference the strip would be gone by the time its parent is checked below.
    engine::Ref<textRoll> roll(make(c.msg, c.speed, c.loop, textRoll::TOP));  // kept to look at it afterwards
    const float w = roll->getLabel()->getContentSize().width;
    ASSERT_GT(w, 0) << c.msg;
    EXPECT_EQ(roll->startPosition(), engine::Vec2(878 + w / 2, 20)) << c.msg;
    // The label starts just past the right edge, centred at 878 + w/2, and ends just past the left
    // one at -w/2, a way of w + 878. A label 122 wide at speed 100 needs 10 seconds.
    EXPECT_DOUBLE_EQ(roll->passTime(), (w + 878) / c.speed) << c.msg;
    EXPECT_EQ(roll->getLabel()->getPosition(), roll->startPosition());

    const double pass = roll->passTime();
    for (int p = 0; p < c.loop; ++p) {
      // Halfway the width cancels out, leaving x at 439 for any text. The tolerance is the way
      // covered in a thirtieth of a second.
      run(pass / 2);
      // Halfway through the pass, halfway along the way.
      EXPECT_NEAR(roll->getLabel()->getPositionX(), (878 + w / 2 + -w / 2) / 2, c.speed / 30.0)
          << c.msg << " pass " << p;
      run(pass / 2);
    }
    EXPECT_TRUE(owner->cleaned.empty()) << "the strip still fades";
    run(0.7);
    EXPECT_EQ(owner->cleaned, std::vector<int>{textRoll::TOP}) << c.msg;
    EXPECT_EQ(roll->getParent(), nullptr) << c.msg;
  }
}

TEST_F(TextRollTest, APassCountBelowOneStillEndsAndFreesTheLine) {
  for (int loop : {0, -3}) {
    owner->cleaned.clear();
    textRoll* roll = make("维护", 500, loop, textRoll::BOTTOM);
    EXPECT_EQ(roll->getLoop(), 1);
    // passTime is read before time moves on; afterwards the strip may be freed, so only the owner
    // is asked.
    run(roll->passTime() + 0.6);
    EXPECT_EQ(owner->cleaned, std::vector<int>{textRoll::BOTTOM}) << loop;
  }
}

TEST_F(TextRollTest, ANoticeWithoutOwnerOrSpeedStillEnds) {
  auto roll = engine::make<textRoll>("无主", 0.0f);
  scene->addChild(roll.get());
  // A speed of zero would divide by zero; the strip falls back to 200 instead.
  EXPECT_DOUBLE_EQ(roll->passTime(), (roll->getLabel()->getContentSize().width + 878) / 200);
  run(roll->passTime() + 0.6);
  EXPECT_EQ(roll->getParent(), nullptr);
}

}  // namespace
