// The settings dialog: the player's four switches (chat, hiding the own area information, music off,
// sound effects off), the way back to the login and the way out of the game. Two forms: the quick one
// on the login and selection scenes, where nobody is in the world yet and quitting ends the program
// at once, and the full one on the world-entry and main scenes, where quitting first tells the area
// server that the player leaves the world and ends the program when it answers, or 3 seconds later.
//
// A modal popup (the kit's popup base: exit button, help page "set"): a touch outside its widgets
// closes it. While it is open its scene's `setlayer` flag is set, and it clears the flag of that same
// scene when it goes, whichever scene is current by then.
#pragma once

#include "app/ui/popupLayer.h"
#include "engine/core/Ids.h"
#include "engine/core/RefCounted.h"

class baseScene;
namespace engine {
class CheckBox;
class Node;
}  // namespace engine

class setLayer : public popupLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/common/setNode.csb";
  static constexpr int TAG_CHAT = 616;
  static constexpr int TAG_MYINFO = 617;
  static constexpr int TAG_MUSIC = 618;
  static constexpr int TAG_SOUND = 619;
  static constexpr int TAG_RETURN = 620;
  static constexpr int TAG_QUIT = 622;
  static constexpr const char* MUSIC = "music/bjmusic.mp3";
  static constexpr const char* HELP_PAGE = "set";
  static constexpr double QUIT_DELAY = 3;
  static constexpr const char* QUIT_TIMEOUT_LINE = "3s已到，强制离开世界！";

  // Builds the dialog and sets the flag of the current scene; the caller adds it to that scene.
  explicit setLayer(bool isQuick);
  ~setLayer() override;

  // The Back key of a scene: unless a settings dialog is open on it, a new one in the given form,
  // added to the scene at ZORDER_TIP. nullptr when none was opened.
  static setLayer* openOn(baseScene* scene, bool isQuick);

  // Ends the program once: a quit that is still waiting for the server's answer is called off first,
  // so the answer and the time-out never both end it. The world-entry and main scenes call it when
  // the server answers CMD_LEAVE_WORLD.
  static void endProgram();
  // True while a quit of the full form waits for the server's answer.
  static bool isQuitPending();

  void onChatChanged(bool selected);
  void onMyinfoChanged(bool selected);
  void onMusicChanged(bool selected);
  void onSoundChanged(bool selected);
  void onReturn();
  void onQuit();

  const bool isQuick;

 protected:
  void onExit() override;
  void cleanup() override;

 private:
  void clearSceneFlag();

  engine::WeakRef<baseScene> ownScene;
  bool quitting = false;
};
