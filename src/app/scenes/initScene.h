// The world-entry scene: the current scene between the session login on the area server and the main
// scene. The area server drives it: role creation, hints, the sect choice, the pages of the opening
// dialogue and the notice board, until CMD_ENTER_WORLD takes the player into the main scene.
#pragma once

#include <deque>
#include <string>

#include "app/common/RichLabel.h"
#include "app/common/Value.h"
#include "app/common/baseScene.h"
#include "engine/core/Ids.h"
#include "engine/ui/Widget.h"

class initScene : public baseScene {
 public:
  static constexpr const char* LAYOUT = "init_scene/initScene.csb";
  static constexpr const char* DIALOG_LAYOUT = "init_scene/initScene2.csb";
  static constexpr int TAG_TIP = 245;
  static constexpr int TAG_TOUCH = 913;
  static constexpr int TAG_TEXT = 914;
  static constexpr int TAG_PEOPLE = 916;
  static constexpr int TAG_ARROW = 935;
  static constexpr const char* PAGE_FONT = "font/huakang.ttf";
  static constexpr float PAGE_FONT_SIZE = 28;
  static constexpr float PAGE_ROW_WIDTH = 890;
  // Seconds the entering notice shows before the fade into the main scene, and the fades.
  static constexpr double ENTER_DELAY = 1;
  static constexpr double ENTER_FADE = 1;
  static constexpr double ENTER_FADE_AFTER_NOTICE = 0.1;

  struct page {
    int npcimg = 0;
    std::string msg;
  };

  initScene();
  ~initScene() override;

  void onStatus(const engine::Event& event) override;

  // The end of a touch on the dialogue's touch area: the next page, or the answer that all are read.
  void onPageTouched();

  engine::Node* getLayout() const { return layout.get(); }
  engine::Node* getDialogView() const { return scene.get(); }
  engine::Node* tip = nullptr;        // the entering notice
  engine::Ref<engine::Node> scene;    // the dialogue view
  std::deque<page> textTable;         // the page queue
  engine::WeakRef<RichLabel> ricLab;  // the label of the first page
  bool notify = false;                // a notice board was shown
  bool isEntering() const { return enterTimer.valid(); }

 private:
  // The answers of the area server. The screens it opens here are found by module name
  // ("createRoleLayer", "selectFamilyLayer", "upgradeLog") and handed the reply.
  void onWhoAreYou(const Value& reply);
  void onHintWindow(const Value& reply);
  void onChoiceFamily(const Value& reply);
  void addPage(const Value& reply);
  void onNotifyShow(const Value& reply);
  void onEnterWorld(const Value& reply);
  void onLeaveWorld(const Value& reply);
  void drawFirstPage();
  void enterWorld();

  engine::Ref<engine::Node> layout;
  engine::WeakRef<engine::Widget> touchArea;
  engine::TimerId enterTimer;
};
