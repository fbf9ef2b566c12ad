/*
 * Builds one nested widget tree, clones it and finds the nodes again in the copy by tag. The tags
 * link the two trees, so they must stay unique within the template. Type, properties and list
 * contents are compared first; then the copy is edited and tapped, to show that the template does
 * not change with it.
 */
#include "UiFixture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

class CloneTest : public fixtures::UiTest {};

TEST_F(CloneTest, DeepCopyKeepsTagsNamesVisibilityAndProperties) {
  // A row template as a layout would give it: a panel with a button, a label, a sprite, a plain
  // node and a list inside.
  auto row = Widget::create();
  row->setTag(95);
  row->setName("row");
  row->ignoreContentAdaptWithSize(false);
  row->setContentSize(Size(300, 80));
  auto button = Button::create();
  button->setTag(96);
  button->setName("1234567");
  button->setTitleText("私聊");
  button->setPosition(10, 20);
  button->setPressedActionEnabled(true);
  row->addChild(button.get(), 2);
  auto label = Text::create("名字", "font/huakang.ttf", 24);
  label->setTag(98);
  label->setVisible(false);
  label->setColor(Color3B{1, 2, 3});
  button->addChild(label.get());
  auto sprite = Sprite::create();
  sprite->setTag(1234);
  sprite->setScale(0.5f);
  row->addChild(sprite.get(), -1);
  auto plain = Node::create();
  plain->setTag(1355);
  plain->setVisible(false);
  plain->setUserData(std::string("kept"));
  row->addChild(plain.get());
  auto list = ListView::create();
  list->setTag(60);
  list->ignoreContentAdaptWithSize(false);
  list->setContentSize(Size(100, 50));
  for (int i = 0; i < 3; ++i) {
    auto item = ImageView::create();
    // Tags 700 to 702 record the insertion order, which is why item 2 of the copied list must
    // carry 702.
    item->setTag(700 + i);
    item->ignoreContentAdaptWithSize(false);
    item->setContentSize(Size(100, 30));
    list->pushBackCustomItem(item.get());
  }
  row->addChild(list.get());

  Ref<Widget> copy = row->clone();
  EXPECT_EQ(copy->getTag(), 95);
  EXPECT_EQ(copy->getName(), "row");
  EXPECT_EQ(copy->getContentSize(), Size(300, 80));
  // The cast gives null if the clone holds some other type under this tag, so the check below
  // covers the concrete class as well as the presence of the node.
  auto* b = dynamic_cast<Button*>(findByTag(copy.get(), 96));
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, button.get());
  EXPECT_EQ(b->getName(), "1234567");
  EXPECT_EQ(b->getTitleText(), "私聊");
  EXPECT_TRUE(b->isPressedActionEnabled());
  EXPECT_EQ(b->getPosition(), Vec2(10, 20));
  EXPECT_EQ(b->getLocalZOrder(), 2);
  // The label hangs under the button, not under the row, so finding it from the root shows that
  // the clone goes deeper than one level.
  auto* t = dynamic_cast<Text*>(findByTag(copy.get(), 98));
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isVisible());
  EXPECT_EQ(t->getString(), "名字");
  EXPECT_EQ(t->getColor(), (Color3B{1, 2, 3}));
  auto* s = dynamic_cast<Sprite*>(findByTag(copy.get(), 1234));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getScale(), 0.5f);
  Node* p = findByTag(copy.get(), 1355);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(std::any_cast<std::string>(p->getUserData()), "kept");
  auto* l = dynamic_cast<ListView*>(findByTag(copy.get(), 60));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->count(), 3u);
  EXPECT_EQ(l->getItem(2)->getTag(), 702);
  EXPECT_EQ(l->getInnerContainer()->getChildrenCount(), 3u);  // items are not doubled

  // The copy is its own: changing it leaves the template alone, and its button takes touches.
  b->setTitleText("changed");
  EXPECT_EQ(button->getTitleText(), "私聊");
  // Anchor and position at zero make the copy's local coordinates equal to the scene's, which the
  // touch point below relies on.
  copy->setAnchorPoint(Vec2(0, 0));
  copy->setPosition(0, 0);
  b->ignoreContentAdaptWithSize(false);
  b->setContentSize(Size(50, 30));
  b->setAnchorPoint(Vec2(0, 0));
  scene->addChild(copy.get());
  int clicks = 0;
  b->addClickEventListener([&](Widget*) { ++clicks; });
  // The button kept its position (10, 20) from the template and is now 50 by 30, so it covers x 10
  // to 60 and y 20 to 50; (20, 30) falls inside.
  app.touchAt(Vec2(20, 30));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
