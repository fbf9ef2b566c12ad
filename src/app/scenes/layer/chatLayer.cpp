/*
 * Shows the chat page and carries the player's lines out. The constructor registers the reply
 * handlers, builds the input field inside its holder and wires the buttons; onUpdateWorld and
 * onUpdatePerson then switch panes and empty the list of players or contacts. Rows of both lists
 * come from onGetNode, which clones one template: tapping a contact leads to selectContact, which
 * lays out the conversation and settles its unread marks, while tapping a world player opens the
 * player card, whose answer returns through onSaveFriend. `currentShow` and `idx` steer all of
 * this, and makeSendMsg reads them to choose the recipient. `idx` outlives a change of pane and is
 * set by taps in either list.
 */
#include "app/scenes/layer/chatLayer.h"

#include <cmath>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/onInsertItem.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/chatLines.h"
#include "app/scenes/layer/expressionLayer.h"
#include "app/scenes/mainScene.h"
#include "app/scenes/socialRequests.h"
#include "app/ui/screenKit.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace {

// A head picture number: a whole number from 1 up, else the first picture.
long long headNumber(const Value& v) {
  if (!v.isNumber()) return 1;
  const double n = v.asNumber(1);
  // The bound is tested before the cast because a double beyond the range of long long has no
  // defined conversion. So 7 stays 7, while 0, 2.5, 1e9 and NaN (which fails every comparison)
  // give 1.
  return n >= 1 && n == std::floor(n) && n < 1e9 ? static_cast<long long>(n) : 1;
}

// The player records of a list reply: its positional entries, then its fields that are records.
std::vector<const Value*> playerRecords(const Value& reply) {
  // The result holds pointers to the reply's own values, not copies, so it may be used only as
  // long as `reply` lives.
  std::vector<const Value*> out;
  for (const Value& v : reply.entries())
    if (v.isTable()) out.push_back(&v);
  for (const Value::Field& f : reply.fields())
    if (f.value.isTable()) out.push_back(&f.value);
  return out;
}

}  // namespace

std::optional<chatLayer::row> chatLayer::row::of(const Value& record) {
  // Without a numeric idx a row could be neither selected nor looked up later, so onGuyList skips
  // such a record.
  if (!record["idx"].isNumber()) return std::nullopt;
  row r;
  r.idx = record["idx"].asInt64(0);
  r.name = record["name"].asString("");
  r.headimg = headNumber(record["headimg"]);
  r.location = record["location"].asString("");
  return r;
}

chatLayer::row chatLayer::row::of(const friendRecord& contact) {
  return row{contact.idx, contact.name, contact.headimg, contact.location};
}

chatLayer::chatLayer(int tag, std::optional<long long> selected)
    : myLayer("chatLayer"), currentShow(tag), idx(selected) {
  onReply(CMD_MSG_CHAT, &chatLayer::onChatMessage);
  onReply(CMD_CHAT_GUY_LIST, &chatLayer::onGuyList);
  onReply(CMD_MSG_WHISPER, &chatLayer::onWhisper);

  // Every line may show emotes, so their sheet comes with the page.
  engine::SpriteFrameCache::shared().addSpriteFramesWithFile(EXPRESSION_SHEET);
  layout = addCentredLayout(this, LAYOUT);
  sendChatPage();

  // Held now: rows add dots of the same tag inside the panes later.
  redPoint = engine::findByTag(layout, TAG_REDPOINT);
  // Held weakly: once the template is gone, onGetNode makes no row and returns null.
  rowTemplate = widget(TAG_ROW);
  if (engine::Widget* holder = widget(TAG_INPUT_BG)) {
    const engine::Size area = holder->getContentSize();
    auto field = engine::TextField::create(PLACEHOLDER, INPUT_FONT, INPUT_FONT_SIZE);
    field->ignoreContentAdaptWithSize(false);
    field->setContentSize(engine::Size(area.width - 24, area.height));
    // Two limits apply. The field counts characters, 30 at most, while the chat limits bytes to
    // 90. Thirty three-byte characters are exactly 90 bytes, but thirty four-byte ones are 120, so
    // onEditingEnded still has to check the bytes.
    field->setMaxLengthEnabled(true);
    field->setMaxLength(chatLines::MAX_CHARACTERS);
    field->setTextHorizontalAlignment(engine::TextHAlignment::LEFT);
    field->setPosition(engine::Vec2(area.width / 2, area.height / 2));
    field->addEventListener([this](engine::TextField*, engine::TextField::EventType type) {
      if (type == engine::TextField::EventType::DETACH_WITH_IME) onEditingEnded();
    });
    holder->addChild(field.get());
    // The holder keeps the field as its child and `input` only watches it, which is why each user
    // of `input` tests it for null.
    input = field.get();
  }

  if (engine::Node* point = redPoint.get()) point->setVisible(friendData::getInstance().getHaveMsg().first);
  wire();
  // With SHOW_WORLD nothing is redrawn here, so the panes stay as the layout has them until a tab
  // is tapped.
  if (currentShow == SHOW_PRIVATE) onUpdatePerson(idx);
}

void chatLayer::wire() {
  touchButton::attach(widget(TAG_WORLD), [this](engine::Widget*, int) {
    // onUpdateWorld empties the player list; the reply to this request fills it again through
    // onGuyList.
    sendChatGuyList();
    currentShow = SHOW_WORLD;
    onUpdateWorld();
  });
  touchButton::attach(widget(TAG_PRIVATE), [this](engine::Widget*, int) {
    currentShow = SHOW_PRIVATE;
    // `idx` is passed on unchanged, so coming back to this pane reopens the conversation that was
    // selected last, or that of a world player tapped since, if that player is a contact.
    onUpdatePerson(idx);
  });
  touchButton::attach(widget(TAG_EMOTE), [this](engine::Widget*, int) {
    addChild(engine::make<expressionLayer>().get(), ZORDER_UI);
  });
  touchButton::attach(widget(TAG_SEND), [this](engine::Widget*, int) { makeSendMsg(); });
  touchButton::attach(widget(TAG_EXIT), [](engine::Widget*, int) {
    if (mainScene* main = mainScene::current()) main->returnToMainPage();
  });
  touchButton::attach(widget(TAG_HELP));
  onTapped(widget(TAG_TITLE_BUTTON), [this] {
    if (currentShow == SHOW_PRIVATE && idx) openPlayerCard();
  });
}

engine::TextField* chatLayer::getInput() const {
  return input.get();
}

// ---- Input

void chatLayer::onEditingEnded() {
  engine::TextField* field = input.get();
  if (!field) return;
  if (std::optional<std::string> cut = chatLines::cutToLimit(field->getString())) {
    showTip(TIP_TOO_LONG);
    field->setString(*cut);
  }
}

void chatLayer::addExpression(const std::string& code) {
  engine::TextField* field = input.get();
  if (!field) return;
  // Both limits are tested on the joined text: 28 characters plus "#12" make 31, so the code is
  // refused and the field keeps exactly what it held.
  const std::string text = trimBlanks(field->getString()) + code;
  // A code cut in half would show as text: it goes in whole or not at all.
  if (engine::Utf8::length(text) > chatLines::MAX_CHARACTERS ||
      text.size() > static_cast<std::size_t>(chatLines::MAX_BYTES)) {
    showTip(TIP_TOO_LONG);
    return;
  }
  field->setString(text);
}

// Each refusal returns early and leaves the typed text in the field; only a send that went through
// reaches the line that clears it.
void chatLayer::makeSendMsg() {
  engine::TextField* field = input.get();
  if (!field) return;
  const std::string typed = trimBlanks(field->getString());
  if (typed.empty()) {
    showTip(TIP_EMPTY);
    return;
  }
  // The filter sees the text as typed, before wireText replaces its quotes.
  if (isFilterWord(typed)) {
    showTip(TIP_BANNED);
    return;
  }
  const std::string text = chatLines::wireText(typed);
  // A send on a link that is down only starts the reconnection: nothing is shown as said, and the
  // player keeps the text to send again.
  if (currentShow == SHOW_WORLD) {
    // The server sends the line back to everyone, this player included.
    if (!sendWorldChat(bracket2special(text))) return;
  } else {
    if (!idx) {
      showTip(TIP_NO_CONTACT);
      return;
    }
    friendData& store = friendData::getInstance();
    const friendRecord* contact = store.isHaveThisFriend(*idx);
    if (!contact) {
      showTip(TIP_UNKNOWN_CONTACT);
      return;
    }
    // Sending comes before storing, so a whisper that did not go out leaves no trace in the store
    // or in the list.
    if (!sendWhisper(*idx, text)) return;
    const std::string line = chatLines::outgoingWhisperLine(contact->name, text);
    // The stored line still has its emote codes as codes. num2expression turns them into pictures
    // whenever the line is laid out, here and in selectContact, so a line must not be converted
    // before it is stored.
    store.insertChatDataByIdx(*idx, line);
    if (engine::ListView* list = widget<engine::ListView>(TAG_PRIVATE_LIST)) {
      onInsertItem(list, num2expression(line), LINE_WIDTH, ECHO_COLOR);
      scrollToBottom(list);
    }
  }
  field->setString("");
}

// ---- Lines

void chatLayer::scrollToBottom(engine::ListView* list) {
  // The layout is brought up to date first, so that the scroll aims at the end of the list with
  // the newly added line included.
  list->doLayout();
  list->scrollToBottom(SCROLL_TIME, true);
}

void chatLayer::makeShowMsg(const Value& record) {
  const Value& own = playerData::getInstance().propData;
  const chatLines::worldLine line =
      chatLines::makeWorldLine(record, own["areaid"], own["short"].asString(""));
  // World lines go straight into the list widget, whichever pane is showing. The page keeps no
  // other copy of them.
  engine::ListView* list = widget<engine::ListView>(TAG_WORLD_LIST);
  if (!list) return;
  onInsertItem(list, line.text, LINE_WIDTH, line.own ? OWN_COLOR : OTHER_COLOR);
  scrollToBottom(list);
}

void chatLayer::onChatMessage(const Value& record) {
  makeShowMsg(record);
}

void chatLayer::onWhisper(const Value& record) {
  // The dot is lit before the redraw at the end. If the selected conversation is the only unread
  // one, selectContact puts the dot out again; in the reverse order it would stay lit for a line
  // already on screen.
  if (engine::Node* point = redPoint.get()) point->setVisible(true);
  if (engine::ListView* list = widget<engine::ListView>(TAG_WORLD_LIST)) {
    onInsertItem(list, chatLines::incomingWhisperLine(record), LINE_WIDTH, WHISPER_COLOR);
    scrollToBottom(list);
  }
  // The main scene has put the line into the sender's conversation already: laying the selected
  // conversation out again from the store shows it there once, and only there.
  if (currentShow == SHOW_PRIVATE) onUpdatePerson(idx);
}

// ---- Rows

void chatLayer::onGuyList(const Value& reply) {
  // Kept whole, because onSaveFriend later needs the full record of the tapped player and a row
  // carries only four of its fields.
  friends = reply;
  engine::ListView* list = widget<engine::ListView>(TAG_PLAYER_LIST);
  if (!list) return;
  list->removeAllItems();
  for (const Value* record : playerRecords(reply)) {
    if (std::optional<row> r = row::of(*record)) onGetNode(*r, true, false);
  }
}

// Adds one row to the player list or the contact list and returns it, or null when the template or
// the list is missing. A template without the row button still yields a row, but a blank one that
// cannot be tapped.
engine::Widget* chatLayer::onGetNode(const row& record, bool isWorld, bool isLit) {
  engine::Widget* templ = rowTemplate.get();
  engine::ListView* list = widget<engine::ListView>(isWorld ? TAG_PLAYER_LIST : TAG_CONTACT_LIST);
  if (!templ || !list) return nullptr;
  engine::Ref<engine::Widget> made = templ->clone();
  made->setVisible(true);
  list->pushBackCustomItem(made.get());
  auto* rowButton = engine::findByTag<engine::Widget>(made.get(), TAG_ROW_BUTTON);
  if (!rowButton) return made.get();
  rowButton->setName(std::to_string(record.idx));
  if (auto* head = engine::findByTag<engine::ImageView>(rowButton, TAG_HEAD))
    head->loadTexture("head/head" + std::to_string(record.headimg) + ".png", engine::TextureResType::PLIST);
  if (auto* name = engine::findByTag<engine::Text>(rowButton, TAG_NAME)) name->setString(record.name);
  if (auto* location = engine::findByTag<engine::Text>(rowButton, TAG_LOCATION))
    location->setString(record.location);
  engine::Node* light = engine::findByTag(rowButton, TAG_LIGHT);
  if (light) light->setVisible(isLit);

  if (!isWorld) {
    const auto& unread = friendData::getInstance().getHaveMsg().second;
    if (auto it = unread.find(record.idx); it != unread.end() && it->second) {
      engine::Ref<engine::Node> dot = engine::LayoutLoader::createNode(TIPS_NODE);
      // The tag lets selectContact find this dot inside the row button and hide it once the
      // conversation is opened.
      dot->setTag(TAG_REDPOINT);
      const engine::Size size = rowButton->getContentSize();
      dot->setPosition(size.width - 16, size.height - 14);
      rowButton->addChild(dot.get(), 3);
    }
  }
  // This follows the adding of the dot, since selectContact hides the dot of the row it opens. A
  // dot added afterwards would stay visible.
  if (isLit) {
    currentLight = light;
    selectContact(record.idx, rowButton);
  }

  const long long id = record.idx;
  // The handler outlives this call, so it copies the id instead of referring to `record`. It holds
  // the button weakly, because a strong reference in the button's own handler would keep the
  // button alive.
  engine::WeakRef<engine::Widget> button(rowButton);
  onTapped(rowButton, [this, id, isWorld, button] {
    // Set before openPlayerCard, which reads it.
    idx = id;
    if (engine::Node* lit = currentLight.get()) lit->setVisible(false);
    if (isWorld) {
      openPlayerCard();
      return;
    }
    engine::Widget* b = button.get();
    if (!b) return;
    engine::Node* own = engine::findByTag(b, TAG_LIGHT);
    if (own) own->setVisible(true);
    currentLight = own;
    selectContact(id, b);
  });
  return made.get();
}

// Opens the conversation of a contact already in the store; for any other id it returns before
// touching the title, the lines or the flags.
void chatLayer::selectContact(long long id, engine::Widget* rowButton) {
  friendData& store = friendData::getInstance();
  const friendRecord* contact = store.isHaveThisFriend(id);
  if (!contact) return;
  if (auto* title = widget<engine::Button>(TAG_TITLE_BUTTON)) {
    title->setVisible(true);
    title->setTitleText(contact->name);
  }
  if (engine::Node* label = widget(TAG_TITLE)) label->setVisible(false);

  if (engine::ListView* list = widget<engine::ListView>(TAG_PRIVATE_LIST)) {
    list->removeAllItems();
    // The list keeps its last LINES_SHOWN rows: older lines would only be laid out to be dropped.
    const std::vector<std::string>& lines = contact->msg;
    const std::size_t first = lines.size() > LINES_SHOWN ? lines.size() - LINES_SHOWN : 0;
    for (std::size_t i = first; i < lines.size(); ++i)
      onInsertItem(list, num2expression(lines[i]), LINE_WIDTH);
    scrollToBottom(list);
  }

  // Looks for unread lines outside this conversation. If 7 and 9 are flagged and 7 is opened, 9
  // keeps the result true; if only 7 is flagged, it is false and the page's dot and the main
  // scene's marker go out too.
  bool othersUnread = false;
  for (const auto& [other, flagged] : store.getHaveMsg().second) othersUnread |= flagged && other != id;
  store.setHaveMsg(othersUnread, id);
  if (rowButton) {
    if (engine::Node* dot = engine::findByTag(rowButton, TAG_REDPOINT)) dot->setVisible(false);
  }
  if (!othersUnread) {
    if (engine::Node* point = redPoint.get()) point->setVisible(false);
    if (mainScene* main = mainScene::current()) {
      if (engine::Node* marker = main->redpoint["main_chat"].get()) marker->setVisible(false);
    }
  }
}

// ---- Panes

void chatLayer::onUpdateWorld() {
  if (engine::Node* title = widget(TAG_TITLE_BUTTON)) title->setVisible(false);
  if (auto* label = widget<engine::Text>(TAG_TITLE)) {
    label->setVisible(true);
    label->setString(TITLE_WORLD);
  }
  if (engine::Node* pane = widget(TAG_WORLD_PANE)) pane->setVisible(true);
  if (engine::Node* pane = widget(TAG_PRIVATE_PANE)) pane->setVisible(false);
  if (engine::ListView* list = widget<engine::ListView>(TAG_PLAYER_LIST)) list->removeAllItems();
}

// Starts with the plain title; if `selected` is among the contacts, its row is made lit and
// selectContact replaces the title with the contact's name.
void chatLayer::onUpdatePerson(std::optional<long long> selected) {
  if (engine::Node* title = widget(TAG_TITLE_BUTTON)) title->setVisible(false);
  if (auto* label = widget<engine::Text>(TAG_TITLE)) {
    label->setVisible(true);
    label->setString(TITLE_PRIVATE);
  }
  if (engine::Node* pane = widget(TAG_WORLD_PANE)) pane->setVisible(false);
  if (engine::Node* pane = widget(TAG_PRIVATE_PANE)) pane->setVisible(true);
  if (engine::ListView* list = widget<engine::ListView>(TAG_CONTACT_LIST)) list->removeAllItems();
  currentLight = nullptr;
  // The store's order: by player id.
  std::vector<row> rows;
  // The rows are copied out before any is built, because a lit row runs selectContact, which
  // writes to friendData; by then the walk over the contacts is finished.
  for (const auto& [id, contact] : friendData::getInstance().friendsData) rows.push_back(row::of(contact));
  for (const row& r : rows) onGetNode(r, false, selected && r.idx == *selected);
}

void chatLayer::onSaveFriend() {
  if (!idx) return;
  friendData& store = friendData::getInstance();
  // Someone who is already a contact needs no record from the world list, so this works even
  // before such a list has arrived.
  if (!store.isHaveThisFriend(*idx)) {
    if (!friends) return;
    const Value* found = nullptr;
    for (const Value* record : playerRecords(*friends)) {
      // The search does not stop at a match, so of several records with the same idx the last one
      // is taken.
      if ((*record)["idx"].isNumber() && (*record)["idx"].asInt64(0) == *idx) found = record;
    }
    if (!found) return;
    store.insertFriendData(*found);
  }
  currentShow = SHOW_PRIVATE;
  onUpdatePerson(idx);
}

// `idx` must be set, as it is dereferenced unchecked: the title button tests it first and a row
// tap assigns it first.
void chatLayer::openPlayerCard() {
  // The card asks the player database and hands its private-chat button back to onSaveFriend.
  std::optional<std::string> body = Body().field("idx", *idx).str();
  // The id is written as a script body and parsed back to get the table that the screen takes. If
  // either step fails, no card opens.
  std::optional<Value> record = body ? ParseScriptData(*body) : std::nullopt;
  if (record) openScreen("playerDetail", this, *record, ZORDER_UI);
}
