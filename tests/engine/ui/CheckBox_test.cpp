/*
 * Checks that a tap toggles the box and reports it, while setSelected from code, a press released
 * elsewhere and a tap on a disabled box report nothing.
 */
#include "engine/ui/CheckBox.h"

#include "UiFixture.h"

namespace {

using namespace engine;
using engine::fixtures::Events;

class CheckBoxTest : public fixtures::UiTest {};

TEST_F(CheckBoxTest, CodeSetsSilentlyAndAPlayerTapTogglesAndReports) {
  CheckBox* box = place(CheckBox::create(), 100, 100, 40, 40);
  box->addEventListener([this](CheckBox* b, CheckBox::EventType t) {
    events.push_back(std::string(t == CheckBox::EventType::SELECTED ? "selected" : "unselected") +
                     (b->isSelected() ? " (on)" : " (off)"));
  });
  box->setSelected(true);
  box->setSelected(false);
  box->setSelected(true);
  EXPECT_TRUE(events.empty());
  // The box is on at this point, so the first tap clears it and the second sets it again;
  // isSelected already gives the new state inside the listener.
  app.touchAt(Vec2(120, 120));
  app.touchAt(Vec2(120, 120));
  EXPECT_EQ(events, (Events{"unselected (off)", "selected (on)"}));
  // A press that slides off changes nothing.
  events.clear();
  app.touchDown(Vec2(120, 120));
  app.touchUp(Vec2(400, 400));
  EXPECT_TRUE(box->isSelected());
  EXPECT_TRUE(events.empty());
  box->setEnabled(false);
  app.touchAt(Vec2(120, 120));
  EXPECT_TRUE(box->isSelected());
}

}  // namespace
