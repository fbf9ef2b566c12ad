/*
 * Checks the short floating message: what text it shows, how it fades and how many may be on
 * screen at once. Time moves only through app.step, so each opacity check belongs to an exact
 * moment of the tip's course. Weak references tell whether a tip is really destroyed, and the
 * static shownCount is compared with them and with the scene's children.
 */
#include "app/ui/tipLayer.h"

#include "UiSceneFixture.h"
#include "engine/ui/RichElement.h"

namespace {

class TipLayerTest : public UiSceneFixture {};

// Joins the text of the rich elements, so colour tags are gone from the result and only what the
// player reads is compared.
std::string shownText(tipLayer& tip) {
  std::string s;
  if (!tip.getText()) return "<nothing>";
  for (const auto& e : tip.getText()->getElements()) s += e->text;
  return s;
}

TEST_F(TipLayerTest, OnlyTheFirstLineOnOneRow) {
  struct Case {
    std::string msg;
    std::string shown;
  };
  const std::string longLine(200, 'x');
  const Case cases[] = {
      {"获得[color=FF0000]金锭[/color]x10", "获得金锭x10"},
      {"第一行\n第二行", "第一行"},
      {"", "<nothing>"},
      {"\n第二行", "<nothing>"},
      {longLine, longLine},
  };
  for (const Case& c : cases) {
    auto tip = engine::make<tipLayer>(c.msg);
    EXPECT_EQ(shownText(*tip), c.shown) << c.msg;
    if (tip->getText()) {
      EXPECT_EQ(tip->getText()->getLineCount(), 1u) << c.msg;
      EXPECT_EQ(tip->getText()->getPosition(), engine::Vec2(640, 460)) << c.msg;
      EXPECT_FLOAT_EQ(tip->getText()->getElements().at(0)->fontSize, 32);
    }
  }
}

TEST_F(TipLayerTest, FadesInStaysFadesOutAndGoes) {
  addGround();
  engine::WeakRef<tipLayer> tip(engine::make<tipLayer>("提示").get());
  scene->addChild(tip.get());
  EXPECT_EQ(tip.get()->getOpacity(), 0);
  // The course is half a second in, two seconds at full opacity and half a second out. The steps
  // in this test add up to 3.05 seconds, just past its end.
  app.step(0.25);
  EXPECT_GT(tip.get()->getOpacity(), 0);
  EXPECT_LT(tip.get()->getOpacity(), 255);
  app.step(0.25);
  EXPECT_EQ(tip.get()->getOpacity(), 255);
  app.touchAt(engine::Vec2(640, 460));  // it takes no touches
  EXPECT_EQ(log, (Log{"below"}));
  app.step(2.0);
  EXPECT_EQ(tip.get()->getOpacity(), 255);
  app.step(0.25);
  EXPECT_LT(tip.get()->getOpacity(), 255);
  app.step(0.3);
  app.step(0);
  EXPECT_EQ(tip.get(), nullptr);
}

TEST_F(TipLayerTest, AFloodOfTipsKeepsAFewOnScreenTheNewestReplacingTheOldest) {
  std::vector<engine::WeakRef<tipLayer>> tips;
  for (int i = 0; i < 200; ++i) {
    auto tip = engine::make<tipLayer>("提示 " + std::to_string(i));
    tips.emplace_back(tip.get());
    scene->addChild(tip.get());
    // Ten steps of 0.01 make 0.1 seconds in all, less than even the fade-in. No tip can end by
    // itself, so only the limit can have removed the older ones.
    if (i % 20 == 19) app.step(0.01);  // a few frames in between: the flood outpaces the fades
  }
  app.step(0);
  EXPECT_EQ(tipLayer::shownCount(), tipLayer::MAX_SHOWN);
  std::size_t alive = 0, onScene = 0;
  for (const auto& t : tips) alive += t.get() != nullptr;
  for (const auto& child : scene->getChildren()) onScene += dynamic_cast<tipLayer*>(child.get()) != nullptr;
  EXPECT_EQ(alive, tipLayer::MAX_SHOWN);  // the replaced ones are destroyed, with their textures
  EXPECT_EQ(onScene, tipLayer::MAX_SHOWN);
  for (std::size_t i = tips.size() - tipLayer::MAX_SHOWN; i < tips.size(); ++i)
    EXPECT_NE(tips[i].get(), nullptr) << "the newest stay: " << i;

  // The survivors still run their course and go.
  app.step(3.0);
  app.step(0);
  EXPECT_EQ(tipLayer::shownCount(), 0u);

  // Tips on another scene count too, and leave the count as their scene goes.
  scene->addChild(engine::make<tipLayer>("一").get());
  EXPECT_EQ(tipLayer::shownCount(), 1u);
  // No step follows the removal: the count has to fall as the tip leaves, not on a later frame.
  scene->removeAllChildren();
  EXPECT_EQ(tipLayer::shownCount(), 0u);
}

}  // namespace
