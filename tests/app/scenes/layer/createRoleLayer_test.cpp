#include "app/scenes/layer/createRoleLayer.h"

#include "RoleFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/data/filterWord.h"
#include "app/data/randomName.h"
#include "engine/text/Utf8.h"
#include "engine/ui/TextField.h"

namespace {

using roletest::Msg;

// ---- The rules of the confirm button, without a form

TEST(createRoleRules, ConfirmChecksGiveTheirTipsInOrder) {
  filterWord::getInstance().setWords({"傻逼", "外挂"});
  struct Case {
    const char* field;
    const char* tip;  // nullptr: the name may be sent
  };
  const Case cases[] = {
      {"", createRoleLayer::TIP_EMPTY},
      {"   ", createRoleLayer::TIP_EMPTY},
      {"\xE3\x80\x80 \t", createRoleLayer::TIP_EMPTY},
      {"请输入您的大名", createRoleLayer::TIP_EMPTY},
      {" 请输入您的大名 ", createRoleLayer::TIP_EMPTY},
      {"我是傻逼", createRoleLayer::TIP_FILTER},
      {"卖外挂", createRoleLayer::TIP_FILTER},
      {"傻逼 {x}", createRoleLayer::TIP_FILTER},  // the banned word wins over the special character
      {"青 山", createRoleLayer::TIP_SPECIAL},
      {"青山,", createRoleLayer::TIP_SPECIAL},
      {"a=b", createRoleLayer::TIP_SPECIAL},
      {"青}山", createRoleLayer::TIP_SPECIAL},
      {"青'山", createRoleLayer::TIP_SPECIAL},
      {"青/山", createRoleLayer::TIP_SPECIAL},
      // Not listed as special, but each would end or reshape a bare value, or be no name at all.
      {"青山-", createRoleLayer::TIP_SPECIAL},
      {"青--山", createRoleLayer::TIP_SPECIAL},
      {"9号", createRoleLayer::TIP_SPECIAL},
      {"12345", createRoleLayer::TIP_SPECIAL},
      {"青.山", createRoleLayer::TIP_SPECIAL},
      {"青(山)", createRoleLayer::TIP_SPECIAL},
      {"青山!", createRoleLayer::TIP_SPECIAL},
      {"nil", createRoleLayer::TIP_SPECIAL},
      {"true", createRoleLayer::TIP_SPECIAL},
      {"青\x7Fn山", createRoleLayer::TIP_SPECIAL},
      {"青\xE3\x80\x80山", createRoleLayer::TIP_SPECIAL},  // an ideographic space inside
      {"青\xE2\x80\x8B山", createRoleLayer::TIP_SPECIAL},  // a zero-width space
      {"青\xC2\xA0山", createRoleLayer::TIP_SPECIAL},      // a no-break space
      {"青\xEF\xBB\xBF山", createRoleLayer::TIP_SPECIAL},  // a byte order mark
      {"青\xE2\x80\xAE山", createRoleLayer::TIP_SPECIAL},  // a direction override
      {"青\xFF山", createRoleLayer::TIP_SPECIAL},          // not UTF-8
      {"青\xC0\xBB山", createRoleLayer::TIP_SPECIAL},      // an overlong ";"
      {"青\xED\xA0\x80山", createRoleLayer::TIP_SPECIAL},  // a lone surrogate
      // Characters the game's font has no glyph for would show as empty boxes.
      {"青山\xF0\x9F\x98\x80", createRoleLayer::TIP_SPECIAL},              // an emoji
      {"\xF0\x9F\x90\x89\xF0\x9F\x90\x89", createRoleLayer::TIP_SPECIAL},  // emoji alone
      {"青\xEE\x80\x80山", createRoleLayer::TIP_SPECIAL},                  // a private-use character
      // The length rule holds at confirm too.
      {"青", createRoleLayer::TIP_TOO_SHORT},
      {"a", createRoleLayer::TIP_TOO_SHORT},
      {"一二三四五六七八", createRoleLayer::TIP_TOO_LONG},
      {"abcdefgh", createRoleLayer::TIP_TOO_LONG},
      // Names that go.
      {"青山", nullptr},
      {"  青山 ", nullptr},
      {"一二三四五六七", nullptr},
      {"Jack_7", nullptr},
      {"_影", nullptr},
      {"欧阳锋2", nullptr},
      {"ｋｉｎｇ", nullptr},  // full-width letters are characters of a name
  };
  for (const Case& c : cases) {
    std::optional<std::string> tip = createRoleLayer::confirmTip(c.field);
    if (c.tip) {
      EXPECT_EQ(tip, std::optional<std::string>(c.tip)) << "[" << c.field << "]";
    } else {
      EXPECT_EQ(tip, std::nullopt) << "[" << c.field << "]";
    }
  }
  filterWord::getInstance().reload();
}

TEST(createRoleRules, TheBodyIsTheBareNameAndTheGenderAndReadsBackAsThem) {
  EXPECT_EQ(createRoleLayer::roleBody("青山", 2), std::optional<std::string>("{RoleName=青山, Gender=2}"));
  EXPECT_EQ(createRoleLayer::roleBody("Jack_7", 1),
            std::optional<std::string>("{RoleName=Jack_7, Gender=1}"));
  // To the notation a bare name is one word that stands for no value: read back, the body is the
  // gender alone, so the name neither ended the record early nor added a field of its own.
  for (const char* name : {"青山", "欧阳锋2", "_影", "ｋｉｎｇ"}) {
    std::optional<Value> back = parsePayloadRecord(*createRoleLayer::roleBody(name, 1));
    ASSERT_TRUE(back) << name;
    EXPECT_EQ(back->fieldCount(), 1u) << name;
    EXPECT_EQ((*back)["Gender"].asInt(0), 1) << name;
  }
  // What is not one bare name is never written.
  for (const char* name : {"", "青 山", "a,b", "9号", "nil", "青\xE2\x80\x8B山", "x}y"}) {
    EXPECT_EQ(createRoleLayer::roleBody(name, 1), std::nullopt) << name;
  }
}

TEST(createRoleRules, LengthCountsCharactersNotBytes) {
  struct Case {
    const char* text;
    const char* tip;
  };
  const Case cases[] = {{"一二三四五六七八", createRoleLayer::TIP_TOO_LONG},
                        {"一", createRoleLayer::TIP_TOO_SHORT},
                        {"", createRoleLayer::TIP_TOO_SHORT},
                        {"一二", nullptr},
                        {"一二三四五六七", nullptr},
                        {"ab", nullptr}};
  for (const Case& c : cases) {
    std::optional<std::string> tip = createRoleLayer::lengthTip(c.text);
    EXPECT_EQ(tip.value_or("none"), c.tip ? c.tip : "none") << c.text;
  }
}

// ---- The form in a running client

class CreateRoleTest : public roletest::RoleFixture {
 protected:
  createRoleLayer* open() {
    auto form = engine::make<createRoleLayer>();
    stage->addChild(form.get());
    app().step(0);
    return form.get();
  }
  // Types into the field as the player does and ends the editing with Enter.
  void type(createRoleLayer* form, const std::string& text) {
    EXPECT_TRUE(app().tapNode(form->editBox));
    EXPECT_TRUE(form->editBox->isAttached());
    app().typeText(text);
    app().typeKey(engine::KeyCode::Enter);
    app().step(0);
  }
  engine::Node* widget(createRoleLayer* form, int tag) { return engine::findByTag(form->getLayout(), tag); }
};

TEST_F(CreateRoleTest, OpensOnTheMaleGenderWithAnEmptyFieldAndNoCloseOrHelp) {
  createRoleLayer* form = open();
  EXPECT_EQ(form->getLayerName(), "createRoleLayer");
  EXPECT_EQ(form->getMask(), nullptr);
  EXPECT_FALSE(form->isModal());
  EXPECT_TRUE(net::getInstance().isRegistered(form));
  EXPECT_EQ(form->gender, 1);
  ASSERT_NE(form->editBox, nullptr);
  EXPECT_EQ(form->editBox->getString(), "");
  EXPECT_EQ(form->editBox->getPlaceHolder(), "请输入您的大名");
  EXPECT_EQ(form->editBox->getMaxLength(), 21u);
  EXPECT_EQ(form->editBox->getParent(), widget(form, createRoleLayer::TAG_NAME_HOLDER));
  EXPECT_FALSE(widget(form, TAG_EXIT)->isVisible());
  EXPECT_FALSE(widget(form, TAG_HELP)->isVisible());
}

TEST_F(CreateRoleTest, EndingTheEditingAppliesTheLengthRule) {
  createRoleLayer* form = open();
  struct Case {
    std::string typed;
    const char* tip;  // nullptr: kept
  };
  const Case cases[] = {{"一二三四五六七八", createRoleLayer::TIP_TOO_LONG},
                        {"一", createRoleLayer::TIP_TOO_SHORT},
                        {"一二", nullptr},
                        {"一二三四五六七", nullptr},
                        {" 一二三四五六七 ", nullptr}};
  for (const Case& c : cases) {
    form->editBox->setString("");
    const std::size_t tipsBefore = tipsOn(stage).size();
    type(form, c.typed);
    const std::vector<std::string> tips = tipsOn(stage);
    if (c.tip) {
      ASSERT_EQ(tips.size(), tipsBefore + 1) << c.typed;
      EXPECT_EQ(tips.back(), c.tip) << c.typed;
      EXPECT_EQ(form->editBox->getString(), "") << c.typed;
    } else {
      EXPECT_EQ(tips.size(), tipsBefore) << c.typed;
      EXPECT_EQ(form->editBox->getString(), c.typed) << c.typed;
    }
  }
}

TEST_F(CreateRoleTest, ConfirmSendsTheTrimmedNameAndGenderOnceAndTakesTheFormAway) {
  connect();
  createRoleLayer* form = open();
  ASSERT_TRUE(app().tapNode(widget(form, createRoleLayer::TAG_FEMALE)));
  EXPECT_EQ(form->gender, 2);
  form->editBox->setString(" 青山 ");
  engine::Node* confirm = widget(form, createRoleLayer::TAG_CONFIRM);
  engine::Ref<engine::Node> keep(confirm);
  ASSERT_TRUE(app().tapNode(confirm));
  EXPECT_EQ(sent(), (std::vector<Msg>{{CMD_CREATE_ROLE, "{RoleName=青山, Gender=2}"}}));
  EXPECT_EQ(form->getLayout(), nullptr);
  EXPECT_EQ(form->getParent(), stage);  // the empty layer stays with the scene
  EXPECT_TRUE(form->getChildren().empty());
  // Its button is gone with the layout: a second tap reaches nothing.
  app().tapNode(confirm);
  EXPECT_TRUE(sent().empty());
}

TEST_F(CreateRoleTest, ARefusedConfirmShowsItsTipOnTheSceneAndSendsNothing) {
  connect();
  createRoleLayer* form = open();
  ASSERT_TRUE(app().tapNode(widget(form, createRoleLayer::TAG_CONFIRM)));
  form->editBox->setString("青 山");
  ASSERT_TRUE(app().tapNode(widget(form, createRoleLayer::TAG_CONFIRM)));
  EXPECT_EQ(tipsOn(stage), (std::vector<std::string>{"请输入您的大名！", "角色名称不能含有特殊字符！"}));
  EXPECT_TRUE(sent().empty());
  EXPECT_NE(form->getLayout(), nullptr);
}

TEST_F(CreateRoleTest, ConfirmingWhileTypingShowsOneTip) {
  struct Case {
    const char* typed;
    const char* tip;
  };
  const Case cases[] = {{"", createRoleLayer::TIP_EMPTY},
                        {"  ", createRoleLayer::TIP_EMPTY},
                        {"一", createRoleLayer::TIP_TOO_SHORT},
                        {"一二三四五六七八", createRoleLayer::TIP_TOO_LONG}};
  for (const Case& c : cases) {
    createRoleLayer* form = open();
    ASSERT_TRUE(app().tapNode(form->editBox));
    app().typeText(c.typed);
    ASSERT_TRUE(form->editBox->isAttached());
    // The touch on the button ends the editing first, then confirms.
    ASSERT_TRUE(app().tapNode(widget(form, createRoleLayer::TAG_CONFIRM)));
    EXPECT_FALSE(form->editBox->isAttached());
    EXPECT_EQ(tipsOn(stage), std::vector<std::string>{c.tip}) << "[" << c.typed << "]";
    for (tipLayer* t : childrenOf<tipLayer>(stage)) t->removeFromParent();
    form->removeFromParent();
    app().step(0);
  }
}

TEST_F(CreateRoleTest, GenderButtonsMoveTheMarkerToTheButtonsSlot) {
  createRoleLayer* form = open();
  engine::Node* marker = widget(form, createRoleLayer::TAG_MARKER);
  engine::Node* male = widget(form, createRoleLayer::TAG_MALE);
  engine::Node* female = widget(form, createRoleLayer::TAG_FEMALE);
  ASSERT_TRUE(marker && male && female);
  EXPECT_EQ(marker->getPosition(), male->getParent()->getPosition());
  app().tapNode(female);
  EXPECT_EQ(form->gender, 2);
  EXPECT_EQ(marker->getPosition(), female->getParent()->getPosition());
  app().tapNode(female);  // the current gender: nothing changes
  EXPECT_EQ(form->gender, 2);
  app().tapNode(male);
  EXPECT_EQ(form->gender, 1);
  EXPECT_EQ(marker->getPosition(), male->getParent()->getPosition());
}

TEST_F(CreateRoleTest, TheRandomButtonFillsInANameOfTheCurrentGender) {
  createRoleLayer* form = open();
  auto endsInOneOf = [](const std::string& name, std::span<const std::string_view> given) {
    for (std::string_view g : given)
      if (name.size() == 6 + g.size() && name.ends_with(g)) return true;
    return false;
  };
  std::srand(7);
  app().tapNode(widget(form, createRoleLayer::TAG_RANDOM));
  EXPECT_TRUE(endsInOneOf(form->editBox->getString(), randomName::maleNames())) << form->editBox->getString();
  app().tapNode(widget(form, createRoleLayer::TAG_FEMALE));
  app().tapNode(widget(form, createRoleLayer::TAG_RANDOM));
  EXPECT_TRUE(endsInOneOf(form->editBox->getString(), randomName::femaleNames()))
      << form->editBox->getString();
  EXPECT_TRUE(tipsOn(stage).empty());  // a drawn name is checked only at confirm
}

}  // namespace
