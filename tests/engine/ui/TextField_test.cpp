#include "engine/ui/TextField.h"

#include "UiFixture.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"

namespace {

using namespace engine;
using engine::fixtures::Events;

class TextFieldTest : public fixtures::UiTest {
 protected:
  TextField* makeField() {
    TextField* f = place(TextField::create("请输入您的大名", "font/huakang.ttf", 32), 100, 300, 400, 32);
    f->addEventListener([this](TextField* field, TextField::EventType t) {
      static const char* names[] = {"attach", "detach", "insert", "delete"};
      events.push_back(std::string(names[static_cast<int>(t)]) + " " + field->getString());
    });
    return f;
  }
};

TEST_F(TextFieldTest, MaximumLengthCountsCharactersNotBytes) {
  TextField* f = makeField();
  f->setMaxLengthEnabled(true);
  f->setMaxLength(5);
  f->insertText("一二三");
  f->insertText("四五六七");  // only two more fit
  EXPECT_EQ(f->getString(), "一二三四五");
  EXPECT_EQ(f->getStringLength(), 5u);
  EXPECT_EQ(f->getString().size(), 15u);
  f->insertText("x");  // full: nothing, and no report
  EXPECT_EQ(events, (Events{"insert 一二三", "insert 一二三四五"}));
  f->deleteBackward();  // one whole character
  EXPECT_EQ(f->getString(), "一二三四");
  f->insertText("ab");
  EXPECT_EQ(f->getString(), "一二三四a");
  f->setString("天下武功唯快不破");  // setting text obeys the limit too
  EXPECT_EQ(f->getString(), "天下武功唯");
  f->setString("\xE4\xB8\xAD\xE4");  // a cut character at the end counts as one, never splits the good one
  EXPECT_EQ(Utf8::length(f->getString()), 2u);
}

TEST_F(TextFieldTest, PasswordModeAndPlaceholder) {
  TextField* f = makeField();
  EXPECT_TRUE(f->isShowingPlaceHolder());
  EXPECT_EQ(f->getShownText(), "请输入您的大名");
  f->setPasswordEnabled(true);
  f->insertText("密码ab");
  EXPECT_EQ(f->getShownText(), "****");  // one mark per character, not per byte
  EXPECT_EQ(f->getString(), "密码ab");
  f->setPasswordStyleText("●x");
  EXPECT_EQ(f->getShownText(), "●●●●");
  f->setPasswordEnabled(false);
  EXPECT_EQ(f->getShownText(), "密码ab");
  EXPECT_EQ(f->getContentSize(), Size(400, 32));  // the input box keeps its size
}

TEST_F(TextFieldTest, EditingEndsOnReturnOnDetachAndWhenAButtonIsTouched) {
  TextField* f = makeField();
  Button* b = place(Button::create(), 100, 100, 80, 40);
  record(b, "button");
  app.touchAt(Vec2(150, 310));  // tap the field
  EXPECT_TRUE(f->isAttached());
  EXPECT_EQ(TextField::getAttached(), f);
  f->insertText("少侠");
  app.touchAt(Vec2(120, 120));  // tap the button
  EXPECT_FALSE(f->isAttached());
  EXPECT_EQ(TextField::getAttached(), nullptr);
  EXPECT_EQ(events, (Events{"attach ", "insert 少侠", "detach 少侠", "button began", "button ended",
                            "button click"}));

  events.clear();
  f->attachWithIME();
  f->insertText("你好\n世界");  // return ends editing; nothing after it is typed
  EXPECT_EQ(events, (Events{"attach 少侠", "insert 少侠你好", "detach 少侠你好"}));
  f->detachWithIME();  // already ended: no second report
  EXPECT_EQ(events.size(), 3u);
  // Control characters never get into the one line.
  f->setString("a\tb");
  EXPECT_EQ(f->getString(), "ab");
}

TEST_F(TextFieldTest, TakesTypedTextAndKeysOnlyWhileAttached) {
  TextField* f = makeField();
  app.typeText("无主");
  EXPECT_EQ(f->getString(), "");
  app.tapNode(f);
  app.typeText("江湖");
  app.typeKey(KeyCode::Backspace);
  app.typeText("山");
  EXPECT_EQ(f->getString(), "江山");
  app.typeKey(KeyCode::Enter);
  EXPECT_FALSE(f->isAttached());
  app.typeText("后来");
  app.typeKey(KeyCode::Backspace);
  EXPECT_EQ(f->getString(), "江山");
  // A field removed while attached lets go of the keyboard.
  f->attachWithIME();
  f->removeFromParent();
  app.step(0);
  app.typeText("x");
  EXPECT_EQ(TextField::getAttached(), nullptr);
}

}  // namespace
