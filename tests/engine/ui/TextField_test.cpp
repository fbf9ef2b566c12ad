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

TEST_F(TextFieldTest, TabMovesTheEditingToTheNextReachableFieldInReadingOrder) {
  TextField* password = makeField();  // placed first, but lower on the screen
  password->setPosition(100, 200);
  password->setPasswordEnabled(true);
  TextField* account = makeField();
  TextField* hidden = place(TextField::create(), 100, 150, 400, 32);
  hidden->setVisible(false);
  Widget* box = place(Widget::create(), 0, 0, 10, 10);
  TextField* insideHidden = place(TextField::create(), 100, 100, 400, 32, box);
  box->setVisible(false);
  TextField* disabled = place(TextField::create(), 100, 50, 400, 32);
  disabled->setEnabled(false);
  TextField* last = place(TextField::create(), 100, 10, 400, 32);

  app.tapNode(account);
  app.typeText("test");
  app.typeKey(KeyCode::Tab);
  EXPECT_FALSE(account->isAttached());
  EXPECT_TRUE(password->isAttached());
  app.typeText("123456");
  EXPECT_EQ(account->getString(), "test");  // the tab is no character of either
  EXPECT_EQ(password->getString(), "123456");
  EXPECT_EQ(password->getShownText(), "******");
  app.typeKey(KeyCode::Tab);  // past the hidden and the disabled ones
  EXPECT_EQ(TextField::getAttached(), last);
  EXPECT_FALSE(hidden->isAttached() || insideHidden->isAttached() || disabled->isAttached());
  app.typeKey(KeyCode::Tab);  // after the last comes the first
  EXPECT_EQ(TextField::getAttached(), account);
  // Each move ends the editing of the field left, as Enter does.
  EXPECT_EQ(events, (Events{"attach ", "insert test", "detach test", "attach ", "insert 123456",
                            "detach 123456", "attach test"}));
  app.typeKey(KeyCode::Enter);
  EXPECT_EQ(TextField::getAttached(), nullptr);
  EXPECT_EQ(events.back(), "detach test");
}

TEST_F(TextFieldTest, TheOnlyFieldKeepsTheEditingOnTab) {
  TextField* f = makeField();
  app.tapNode(f);
  app.typeKey(KeyCode::Tab);
  EXPECT_TRUE(f->isAttached());
  EXPECT_EQ(events, (Events{"attach "}));
}

TEST_F(TextFieldTest, TheCaretFollowsTheTextAndALongTextScrollsToKeepItsEndInTheBox) {
  TextField* f = makeField();                 // a 400 by 32 box
  EXPECT_EQ(f->getCaretRect().size, Size());  // no caret until attached
  app.tapNode(f);
  Rect caret = f->getCaretRect();
  EXPECT_EQ(caret.origin.x, 0);  // at the start, over the placeholder
  EXPECT_GT(caret.size.height, 0);
  EXPECT_LE(caret.getMaxY(), 32);
  EXPECT_GE(caret.getMinY(), 0);

  app.typeText("江湖");
  const float twoWide = f->getCaretRect().origin.x;
  EXPECT_GT(twoWide, 0);
  EXPECT_EQ(f->getScrollOffset(), 0);  // it fits: no scrolling

  for (int i = 0; i < 10; ++i) app.typeText("江湖");  // 24 characters of 32 points: wider than 400
  EXPECT_GT(f->getScrollOffset(), 0);
  caret = f->getCaretRect();
  EXPECT_FLOAT_EQ(caret.getMaxX(), 400);  // the end and the caret sit at the right edge of the box
  app.typeKey(KeyCode::Backspace);
  EXPECT_FLOAT_EQ(f->getCaretRect().getMaxX(), 400);

  // A masked password scrolls the same way; its characters never show.
  f->setPasswordEnabled(true);
  app.typeText("abcdefghijklmnopqrstuvwxyz");
  EXPECT_GT(f->getScrollOffset(), 0);
  EXPECT_FLOAT_EQ(f->getCaretRect().getMaxX(), 400);
  EXPECT_EQ(f->getShownText().find("江"), std::string::npos);

  app.typeKey(KeyCode::Enter);  // editing over: no caret, the start of the text shows again
  EXPECT_EQ(f->getCaretRect().size, Size());
  EXPECT_EQ(f->getScrollOffset(), 0);
  app.step(0);
}

}  // namespace
