/*
 * Passes messages to onInsertItem and inspects the list view it fills: how many entries result,
 * which one is oldest, and how each is sized and coloured. One message can add several entries,
 * but a full list gives up only one entry per call.
 */
#include "app/common/onInsertItem.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ListView.h"
#include "engine/ui/RichText.h"

namespace {

// The text of the list's oldest entry.
std::string firstText(engine::ListView* list) {
  // Entries are appended at the end, so index 0 is the oldest. Its text sits in the first child,
  // and at(0) throws if an entry has none.
  auto* rich = dynamic_cast<engine::RichText*>(list->getItem(0)->getChildren().at(0).get());
  return rich ? rich->getElements().at(0)->text : "";
}

TEST(OnInsertItemTest, LinesBecomeEntriesAndTheOldestGoAtFifty) {
  struct Case {
    const char* what;
    std::size_t before;
    const char* msg;
    std::size_t after;
  };
  // With three lines on a full list, one entry goes and three come: 50 - 1 + 3 = 52. The count can
  // therefore pass fifty.
  const Case cases[] = {
      {"one line on a full list", 50, "新", 50},
      {"three lines on a full list", 50, "一\n二\n三", 52},
      {"empty lines are no entries", 10, "一\n\n二\n", 12},
      {"a short list only grows", 3, "一\n二", 5},
      {"nothing to show", 50, "", 49},  // the limit makes room before anything is appended
  };
  for (const Case& c : cases) {
    auto list = engine::ListView::create();
    // Filling never reaches the limit, since the fiftieth insert still finds 49 entries.
    for (std::size_t i = 0; i < c.before; ++i) onInsertItem(list.get(), "旧" + std::to_string(i), 400);
    onInsertItem(list.get(), c.msg, 400);
    EXPECT_EQ(list->count(), c.after) << c.what;
    if (c.before == 50) {
      EXPECT_EQ(firstText(list.get()), "旧1") << c.what;
    }
  }
}

TEST(OnInsertItemTest, EntriesHaveTheSizeOfTheirLineAndTheGivenColour) {
  auto list = engine::ListView::create();
  onInsertItem(list.get(), "[color=FF0000]红[/color]字\n短", 300, engine::Color3B{10, 20, 30});
  ASSERT_EQ(list->count(), 2u);
  auto* rich = dynamic_cast<engine::RichText*>(list->getItem(0)->getChildren().at(0).get());
  ASSERT_TRUE(rich);
  // Element 0 is the tagged red run, so the given colour shows on element 1.
  EXPECT_EQ(rich->getElements().at(1)->color, (engine::Color3B{10, 20, 30}));
  EXPECT_FLOAT_EQ(list->getItem(0)->getContentSize().width, 290);
  EXPECT_FLOAT_EQ(list->getItem(0)->getContentSize().height, rich->getContentSize().height + 10);
  EXPECT_FLOAT_EQ(rich->getElements().at(0)->fontSize, 26);
}

}  // namespace
