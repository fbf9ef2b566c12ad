// A new character's road into the world against the local game server program: the role creation
// form, the sect choice and the notice board as the server drives them, then the dialogue and the
// request for the main scene.
#include "DevServerFixture.h"
#include "app/scenes/initScene.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "app/scenes/layer/upgradeLog.h"
#include "app/scenes/loginLayer.h"
#include "app/scenes/selectScene.h"
#include "app/ui/warnTip.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"

namespace {

// Drives the client through a new character's first entry by tapping real widgets and polling with
// until() for what the server sends next. enterAs() covers login and area choice and hands back
// the world-entry scene, and find() then picks out the screens that scene receives. The stages
// must run in this order, since the server brings up the next one only after the current one is
// answered.
class RoleRoad : public devservertest::DevServerFixture {
 protected:
  std::string scenarioName() const override { return "role.scenario"; }

  // Looks only at direct children and returns the first whose dynamic type fits, or null. A layer
  // nested deeper is not found, so callers pass the exact parent: the dialog view for the form and
  // the sects, the scene itself for the notice board.
  template <class T>
  static T* find(engine::Node* parent) {
    for (const auto& c : parent->getChildren())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // From the login scene to the world-entry scene with the account given.
  initScene* enterAs(const std::string& account) {
    // A stage that does not arrive ends the walk with nullptr, so the test's ASSERT_NE on the
    // result stops it before a missing scene is used.
    shell->run();
    step();
    if (!connectedTo(loginPort)) return nullptr;
    auto* scene = currentAs<loginScene>();
    if (!scene) return nullptr;
    app().tapNode(scene->getLoginButton());
    step(0);
    loginLayer* layer = scene->getAccountLayer();
    if (!layer) return nullptr;
    layer->getAccountField()->insertText(account);
    layer->getPasswordField()->insertText("123456");
    app().tapNode(engine::findByTag(layer->getLayout(), loginLayer::TAG_LOGIN));
    if (!until([&] { return currentAs<selectScene>() != nullptr; })) return nullptr;
    step(1);
    app().tapNode(engine::findByTag(currentAs<selectScene>()->getAreaLayout(), selectScene::TAG_ENTER));
    if (!until([&] { return currentAs<initScene>() != nullptr; })) return nullptr;
    return currentAs<initScene>();
  }
};

TEST_F(RoleRoad, ANewCharacterIsCreatedJoinsASectReadsTheNoticesAndAsksForTheWorld) {
  initScene* entry = enterAs("new");
  ASSERT_NE(entry, nullptr);

  ASSERT_TRUE(until([&] { return find<createRoleLayer>(entry->getDialogView()) != nullptr; }));
  createRoleLayer* form = find<createRoleLayer>(entry->getDialogView());
  step(1);
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_FEMALE));
  form->editBox->setString("青山");
  app().tapNode(engine::findByTag(form->getLayout(), createRoleLayer::TAG_CONFIRM));
  // Checked with no step or wait in between: the form drops its layout during the tap itself, not
  // on the server's answer.
  EXPECT_EQ(form->getLayout(), nullptr);

  ASSERT_TRUE(until([&] { return find<selectFamilyLayer>(entry->getDialogView()) != nullptr; }));
  selectFamilyLayer* sects = find<selectFamilyLayer>(entry->getDialogView());
  // Holds a reference so that sects can still be read after the layer leaves its parent; the wait
  // on getParent() below depends on it.
  engine::Ref<selectFamilyLayer> keep(sects);
  step(1);
  sects->showPage(7);
  EXPECT_EQ(sects->currentFamily, "wudang");
  app().tapNode(engine::findByTag(sects->getLayout(), selectFamilyLayer::TAG_CONFIRM));
  // Confirming a sect first raises a warning, and the layer goes away only after its yes button is
  // tapped.
  ASSERT_NE(warnTip::getInstance(), nullptr);
  app().tapNode(engine::findByTag(warnTip::getInstance()->getLayout(), warnTip::TAG_YES));
  ASSERT_TRUE(until([&] { return sects->getParent() == nullptr; }));

  ASSERT_TRUE(until([&] { return find<upgradeLog>(entry) != nullptr; }));
  upgradeLog* board = find<upgradeLog>(entry);
  step(0.2);
  EXPECT_TRUE(entry->notify);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_UPDATE_TAB));
  EXPECT_EQ(board->getCurrentTab(), 2);
  EXPECT_EQ(board->getList()->count(), 3u);
  app().tapNode(engine::findByTag(board->getLayout(), upgradeLog::TAG_CLOSE));
  EXPECT_EQ(find<upgradeLog>(entry), nullptr);

  // Both dialogue pages must be in before the touches start, as the loop below taps exactly twice,
  // once for each page.
  ASSERT_TRUE(until([&] { return entry->textTable.size() == 2; }));
  engine::Node* touchArea = engine::findByTag(entry->getDialogView(), initScene::TAG_TOUCH);
  for (int i = 0; i < 2; ++i) {
    app().tapNode(touchArea);
    step(0);
  }
  // After a notice board the world is entered at once.
  ASSERT_TRUE(until([&] { return loggedLine("enter mainScene: that scene is not part of this build yet"); }));
}

}  // namespace
