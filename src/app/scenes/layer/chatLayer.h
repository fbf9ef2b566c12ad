// The chat page, one of the bottom menu's pages: the world pane (the server-wide chat of all areas
// and a list of players to pick from) and the private pane (one conversation per contact, the
// contacts and their lines kept by friendData for the whole run). The main scene hears every message
// first: it makes the sender of a whisper a contact, stores the whisper in that conversation and
// flags it unread; this page shows what the store holds.
//
//   auto page = engine::make<chatLayer>(chatLayer::SHOW_PRIVATE, 90001);   // a contact selected
//   page->addExpression("#12");                                           // the emote picker's call
//
// Others open it by module: the chat tab ("chatLayer", world pane), and openChatWith(idx)
// (socialScreens.h) for the private pane with a contact selected.
#pragma once

#include <optional>
#include <string>

#include "app/common/Value.h"
#include "app/common/myLayer.h"
#include "engine/core/Geometry.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Node.h"

namespace engine {
class Button;
class ListView;
class Node;
class Text;
class TextField;
class Widget;
}  // namespace engine
struct friendRecord;

class chatLayer : public myLayer {
 public:
  static constexpr const char* LAYOUT = "game_scene/chat/chatScene.csb";
  static constexpr const char* TIPS_NODE = "ui/tiplayer/tipsNode.csb";
  // The emote pictures every chat line may show; the page loads the sheet.
  static constexpr const char* EXPRESSION_SHEET = "png_resource/expression.plist";
  static constexpr const char* INPUT_IMAGE = "common/empty_bk.png";
  static constexpr const char* INPUT_FONT = "font/huakang.ttf";
  static constexpr float INPUT_FONT_SIZE = 30;
  static constexpr const char* PLACEHOLDER = "请在这里输入聊天内容";

  static constexpr const char* TIP_EMPTY = "发送内容为空";
  static constexpr const char* TIP_BANNED = "请使用文明用语";
  static constexpr const char* TIP_TOO_LONG = "聊天内容过长！";
  static constexpr const char* TIP_NO_CONTACT = "请先选择私聊的玩家";
  static constexpr const char* TIP_UNKNOWN_CONTACT = "本地不存在该玩家数据，请先选择私聊玩家！";
  static constexpr const char* TITLE_WORLD = "世 界";
  static constexpr const char* TITLE_PRIVATE = "私 聊";

  // The panes (`currentShow`).
  static constexpr int SHOW_WORLD = 1;
  static constexpr int SHOW_PRIVATE = 2;

  static constexpr int TAG_WORLD = 75;
  static constexpr int TAG_PRIVATE = 71;
  static constexpr int TAG_EMOTE = 195;
  static constexpr int TAG_SEND = 77;
  static constexpr int TAG_TITLE_BUTTON = 197;
  static constexpr int TAG_TITLE = 198;
  static constexpr int TAG_WORLD_PANE = 2813;
  static constexpr int TAG_WORLD_LIST = 226;
  static constexpr int TAG_PLAYER_LIST = 2814;
  static constexpr int TAG_PRIVATE_PANE = 2812;
  static constexpr int TAG_PRIVATE_LIST = 147;
  static constexpr int TAG_CONTACT_LIST = 187;
  static constexpr int TAG_REDPOINT = 100;  // the page's, and the dot on a contact row
  static constexpr int TAG_INPUT_BG = 80;
  static constexpr int TAG_ROW = 95;
  static constexpr int TAG_ROW_BUTTON = 96;
  static constexpr int TAG_HEAD = 1234;
  static constexpr int TAG_NAME = 98;
  static constexpr int TAG_LOCATION = 99;
  static constexpr int TAG_LIGHT = 1355;

  // Width the chat lines are laid out at, and the lines of a conversation laid out at most (the list
  // keeps no more).
  static constexpr float LINE_WIDTH = 790;
  static constexpr std::size_t LINES_SHOWN = 50;
  static constexpr float SCROLL_TIME = 0.1f;
  static constexpr engine::Color3B OWN_COLOR{234, 255, 94};
  static constexpr engine::Color3B OTHER_COLOR{246, 233, 180};
  static constexpr engine::Color3B WHISPER_COLOR{255, 255, 0};
  static constexpr engine::Color3B ECHO_COLOR{255, 0, 255};

  // One row of the world player list or of the contact list.
  struct row {
    long long idx = 0;
    std::string name;
    long long headimg = 1;
    std::string location;
    static std::optional<row> of(const Value& record);  // nothing without a numeric idx
    static row of(const friendRecord& contact);
  };

  // `tag` SHOW_WORLD or SHOW_PRIVATE; with SHOW_PRIVATE the contact `idx` is selected.
  explicit chatLayer(int tag, std::optional<long long> idx = std::nullopt);

  // Appends an emote code to the trimmed input line, or shows TIP_TOO_LONG when the whole code does
  // not fit; the emote picker calls it.
  void addExpression(const std::string& code);
  // Makes the selected world player a contact and shows the private pane with it; the player card
  // calls it when it was opened from this page.
  void onSaveFriend();
  void onUpdateWorld();
  void onUpdatePerson(std::optional<long long> idx);
  void makeSendMsg();
  void makeShowMsg(const Value& record);
  engine::Widget* onGetNode(const row& record, bool isWorld, bool isLit);
  void onEditingEnded();

  // The reply table.
  void onChatMessage(const Value& record);
  void onGuyList(const Value& reply);
  void onWhisper(const Value& record);

  engine::Node* getLayout() const { return layout; }
  engine::TextField* getInput() const;
  template <class T = engine::Widget>
  T* widget(int tag) const {
    return engine::findByTag<T>(layout, tag);
  }

  int currentShow = SHOW_WORLD;
  std::optional<long long> idx;
  std::optional<Value> friends;  // the last world player list
  engine::WeakRef<engine::Node> currentLight;

 private:
  void wire();
  void selectContact(long long id, engine::Widget* rowButton);
  void openPlayerCard();
  void scrollToBottom(engine::ListView* list);

  engine::Node* layout = nullptr;
  engine::WeakRef<engine::TextField> input;
  engine::WeakRef<engine::Node> redPoint;
  engine::WeakRef<engine::Widget> rowTemplate;
};
