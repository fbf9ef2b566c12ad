/*
 * Runs a popup with two tabs, each loading its page into one shared container and drawing it from
 * records kept outside the widgets: mails in the player data, friends in `flist`. Deleting or
 * taking something only sends a request; the cached records change when the reply comes, and the
 * page is drawn from them again. Loading a page clears the selections of both tabs, so the button
 * handlers test the selected id when they run. Replies are matched to requests by id for mails, by
 * a count and an optional id for friend details, and by order alone for friend deletions.
 */
#include "app/scenes/layer/socialLayer.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/enableButton.h"
#include "app/common/functions.h"
#include "app/common/touchButton.h"
#include "app/data/friendData.h"
#include "app/data/playerData.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/itemRequests.h"
#include "app/scenes/layer/equipPlayer.h"
#include "app/scenes/layer/socialScreens.h"
#include "app/scenes/socialRequests.h"
#include "app/ui/equipSlots.h"
#include "app/ui/itemCell.h"
#include "app/ui/listFiller.h"
#include "app/ui/screenKit.h"
#include "app/ui/warnTip.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/res/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

namespace {

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* label = engine::findByTag<engine::Text>(root, tag)) label->setString(text);
}

void setShown(engine::Node* root, int tag, bool shown) {
  if (engine::Node* n = engine::findByTag(root, tag)) n->setVisible(shown);
}

// A picture of the item sheets named from a number of the record, only from a whole number.
void setSheetImage(engine::Node* root, int tag, std::string_view prefix, const Value& number) {
  // A frame missing from the sprite cache is treated like an unusable number: the picture keeps
  // the texture it had.
  std::optional<std::string> name = itemCell::wholeImage(prefix, number);
  if (!name || !engine::SpriteFrameCache::shared().hasFrame(*name)) return;
  if (auto* picture = engine::findByTag<engine::ImageView>(root, tag))
    picture->loadTexture(*name, engine::TextureResType::PLIST);
}

// A mail's row title: sender, a blank and title, a missing field counting as empty.
std::string rowTitle(const Value& mail) {
  return mail["sender"].asString("") + " " + mail["title"].asString("");
}

bool hasAttachment(const Value& mail) {
  // `Items` is read as the record of a single item. An empty table, or a value that is no table,
  // counts as no attachment.
  const Value& items = mail["Items"];
  return items.isTable() && (items.fieldCount() > 0 || items.size() > 0);
}

}  // namespace

// The handlers are registered before anything is sent, so the reply to the list request finds
// them. With cached mails the constructor draws the window itself, and that drawing already asks
// for the first mail's content.
socialLayer::socialLayer() : myLayer(NAME, screenForm::popup) {
  onReply(CMD_MAIL_LIST, &socialLayer::onMailList);
  onReply(CMD_MAIL_OPEN, &socialLayer::onMailOpen);
  onReply(CMD_MAIL_DEL, &socialLayer::onMailDel);
  onReply(CMD_FRIEND_LIST, &socialLayer::onFriendList);
  onReply(CMD_FRIEND_DETAIL, &socialLayer::onFriendDetail);
  onReply(CMD_FRIEND_DEL, &socialLayer::onFriendDel);
  onReply(CMD_RED_POINTS, &socialLayer::onRedPoints);
  // The mails of this run are cached: shown at once. Else the window waits for the list.
  if (!playerData::getInstance().emailList.empty()) {
    onLoadUI();
  } else {
    sendMailList();
  }
}

// Called by the constructor, or by onMailList when the list arrives before there is a layout. It
// ends by drawing the mail tab, so neither caller draws it again.
void socialLayer::onLoadUI() {
  layout = addCentredLayout(this, LAYOUT);
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  setShown(layout, TAG_HELP, false);
  engine::Node* mailTab = engine::findByTag(layout, TAG_MAIL_TAB);
  redpoint[MAIL_POINT] = engine::findByTag(mailTab, TAG_MAIL_POINT);
  onRefreshRedpoint();
  onTapped(mailTab, [this] { chooseMailTab(); });
  onTapped(engine::findByTag(layout, TAG_FRIEND_TAB), [this] { chooseFriendsTab(); });
  currentShow = SHOW_MAIL;
  onUpdateEmail();
}

void socialLayer::setTabs() {
  const auto set = [this](int tag, bool on) {
    if (auto* tab = engine::findByTag<engine::Button>(layout, tag))
      tab->loadTextures(on ? TAB_ON : TAB_OFF, on ? TAB_ON : TAB_OFF);
  };
  set(TAG_MAIL_TAB, currentShow == SHOW_MAIL);
  set(TAG_FRIEND_TAB, currentShow == SHOW_FRIENDS);
}

engine::Node* socialLayer::loadPage(const char* path) {
  // Selections and `page` are cleared before the container is emptied, since they refer to widgets
  // that leave with it. Without a container, `page` therefore ends as nullptr and not as a pointer
  // to an old page.
  currentEmail = {};
  mailIdx.reset();
  currentFriend = {};
  idx.reset();
  page = nullptr;
  engine::Node* content = engine::findByTag(layout, TAG_CONTENT);
  if (!content) return nullptr;
  content->removeAllChildren();
  engine::Ref<engine::Node> loaded = engine::LayoutLoader::createNode(path);
  content->addChild(loaded.get());
  page = loaded.get();
  // The caller does not own the result: the container's reference keeps the page alive until the
  // next loadPage.
  return page;
}

void socialLayer::chooseMailTab() {
  // A touch on the tab already shown must not redraw it, as that would throw away the selection.
  // Otherwise the mails come from the cache, with no new list request.
  if (currentShow == SHOW_MAIL) return;
  currentShow = SHOW_MAIL;
  onUpdateEmail();
}

void socialLayer::chooseFriendsTab() {
  // The tab switches when the list comes.
  if (currentShow == SHOW_FRIENDS) return;
  sendFriendList();
}

// ---- Mail

void socialLayer::onUpdateEmail() {
  if (!layout) return;
  setTabs();
  if (!loadPage(MAIL_LAYOUT)) return;
  auto* list = engine::findByTag<engine::ListView>(page, TAG_MAIL_LIST);
  // The Ref keeps the template alive during the fill, even if it is taken out of the page.
  engine::Ref<engine::Widget> row(engine::findByTag<engine::Widget>(page, TAG_MAIL_ROW));
  setText(page, TAG_TEXT, "");
  touchButton::attach(engine::findByTag(page, TAG_TAKE), [this](engine::Widget*, int) { onTakeItem(); });
  touchButton::attach(engine::findByTag(page, TAG_DELETE), [this](engine::Widget*, int) { onDeleteMail(); });
  enableButton::attach(engine::findByTag<engine::Widget>(page, TAG_TAKE));

  const auto& mails = playerData::getInstance().emailList;
  std::vector<long long> ids;
  // Rows are made in the order of `ids`; the code after the fill relies on this when it pairs
  // rows[0] with ids[0].
  for (const auto& [id, mail] : mails) ids.push_back(id);
  const std::vector<engine::Widget*> rows =
      fillList(list, row.get(), ids, [&](engine::Widget* r, long long id, std::size_t) {
        auto* button = engine::findByTag<engine::Button>(r, TAG_MAIL_BUTTON);
        if (button) {
          button->setTitleText(rowTitle(mails.at(id)));
          button->setName(std::to_string(id));
        }
        setShown(r, TAG_MAIL_HIGHLIGHT, false);
        // The handler sits on a button inside this row, so a strong reference would let the row
        // keep itself alive. The weak one also covers a row already removed.
        engine::WeakRef<engine::Widget> self(r);
        onTapped(button, [this, self, id] {
          if (engine::Widget* w = self.get()) selectMail(w, id);
        });
      });
  // With no mails the selection stays empty from loadPage, and the take and delete handlers return
  // at once.
  if (rows.empty()) return;
  // The first row uncovers the pane, is selected and is opened.
  setShown(page, TAG_PANE_COVER, false);
  setShown(rows[0], TAG_MAIL_HIGHLIGHT, true);
  currentEmail = rows[0];
  mailIdx = ids[0];
  // The first mail is requested even if its text is cached, unlike in selectMail, so the text
  // stays empty until onMailOpen draws it.
  sendMailOpen(ids[0]);
}

void socialLayer::selectMail(engine::Widget* row, long long id) {
  if (engine::Widget* before = currentEmail.get()) setShown(before, TAG_MAIL_HIGHLIGHT, false);
  currentEmail = row;
  mailIdx = id;
  setShown(row, TAG_MAIL_HIGHLIGHT, true);
  const auto& mails = playerData::getInstance().emailList;
  auto it = mails.find(id);
  // A string under `context` means the content is already cached and can be drawn without a
  // request. A record that came with the list alone lacks it and is drawn by onMailOpen.
  if (it != mails.end() && it->second["context"].isString()) {
    onReadEmail(it->second);
  } else {
    sendMailOpen(id);
  }
}

void socialLayer::setTakeEnabled(bool enabled) {
  if (auto* take = engine::findByTag<engine::Widget>(page, TAG_TAKE))
    enableButton::setEnabledEx(take, enabled);
}

void socialLayer::onReadEmail(const Value& mail) {
  if (!page || currentShow != SHOW_MAIL) return;
  setText(page, TAG_TEXT, mail["context"].asString(""));
  engine::Node* holder = engine::findByTag(page, TAG_HOLDER);
  // The previous mail's attachment goes first, so a mail without one leaves the holder empty.
  if (holder) holder->removeAllChildren();
  const std::optional<long long> id = wholeNumberOf(mail["idx"]);
  if (!hasAttachment(mail) || !holder) {
    setTakeEnabled(false);
    return;
  }
  engine::Ref<engine::Node> node = engine::LayoutLoader::createNode(ITEM_LAYOUT);
  holder->addChild(node.get());
  engine::Ref<engine::Widget> row(engine::findByTag<engine::Widget>(node.get(), TAG_ITEM_ROW));
  // A copy, because `mail` refers to a cached record that a later reply may replace or erase while
  // the tap handler below still needs the item.
  const Value item = mail["Items"];
  fillList(engine::findByTag<engine::ListView>(node.get(), TAG_ITEM_LIST), row.get(), std::size_t{1},
           [&item](engine::Widget* r, std::size_t) {
             setSheetImage(r, TAG_ITEM_FRAME, "item/", item["bordercolor"]);
             setSheetImage(r, TAG_ITEM_PICTURE, "item/", item["ImageIdx"]);
             setLabelCount(engine::findByTag(r, TAG_ITEM_COUNT), item["count"]);
             // The item popup comes from the main scene; an attachment without its id asks nothing.
             onTapped(engine::findByTag(r, TAG_ITEM_FRAME), [item] {
               if (item["idx"].isNumber()) askItemDetail(item["idx"], item["count"]);
             });
           });
  // Example: after taking from mail 12, choosing another mail and coming back draws 12 from the
  // cache with its attachment, but `taking` holds 12 and the button stays off. A mail without a
  // whole `idx` cannot be in the set and gets the button on.
  setTakeEnabled(!(id && taking.contains(*id)));
}

void socialLayer::onTakeItem() {
  if (!mailIdx || !currentEmail.get()) return;
  // The attachment shows as it was until the mail is read again, which is asked at once; until that
  // answer the button stays off.
  if (!sendMailGetItem(*mailIdx)) return;
  // Marked only after the request was really sent; otherwise no later answer would be expected and
  // the button would stay off for nothing. The open request below brings the reply that removes
  // the mark.
  taking.insert(*mailIdx);
  setTakeEnabled(false);
  sendMailOpen(*mailIdx);
}

void socialLayer::onDeleteMail() {
  if (!mailIdx || !currentEmail.get()) return;
  // The id is copied into the popup's callback, so the confirmed deletion concerns the mail
  // selected when the question was asked, whatever is selected by then. The callback does not use
  // this window.
  const long long id = *mailIdx;
  const auto& mails = playerData::getInstance().emailList;
  auto it = mails.find(id);
  if (it != mails.end() && hasAttachment(it->second)) {
    engine::make<warnTip>(
        std::string(DELETE_ASK), [id] { sendMailDel(id); }, warnTip::Callback{}, screenForm::popup);
    return;
  }
  sendMailDel(id);
}

void socialLayer::onMailList(const Value& reply) {
  playerData::getInstance().setEmialList(reply);
  // The cache is filled before this test, as onLoadUI draws from it. Once the window is loaded, a
  // new list also brings the mail tab to the front.
  if (!layout) {
    onLoadUI();
    return;
  }
  currentShow = SHOW_MAIL;
  onUpdateEmail();
}

void socialLayer::onMailOpen(const Value& reply) {
  const Value* mail = playerData::getInstance().detailEmailInfo(reply);
  if (!mail) return;
  const std::optional<long long> id = wholeNumberOf(reply["idx"]);
  // Erased before the selection is checked, so a mail that is no longer selected is released too,
  // and before onReadEmail, which sets the button from `taking`.
  if (id) taking.erase(*id);
  // A late answer about a mail no longer selected only completes the cache.
  if (currentShow != SHOW_MAIL || !id || mailIdx != id || !currentEmail.get()) return;
  onReadEmail(*mail);
}

void socialLayer::onMailDel(const Value& reply) {
  // A missing or non-whole `result` gives an empty optional, which differs from 0, so it counts as
  // a failure and the mail stays.
  if (wholeNumberOf(reply["result"]) != 0) return;
  const std::optional<long long> id = wholeNumberOf(reply["idx"]);
  if (!id) return;
  playerData::getInstance().emailList.erase(*id);
  taking.erase(*id);
  // Redrawing selects the first remaining mail. On the friends tab the cache change is enough,
  // since the mail tab is drawn from it when chosen.
  if (currentShow == SHOW_MAIL) onUpdateEmail();
}

// ---- Friends

void socialLayer::onFriendList(const Value& reply) {
  if (!layout) return;
  currentShow = SHOW_FRIENDS;
  flist.clear();
  const auto keep = [this](const Value& record) {
    if (!record.isTable()) return;
    // Records without a whole `idx` are dropped. For a repeated id the later one wins, and keyed
    // fields are read after the list entries, so they win over those.
    if (const std::optional<long long> id = wholeNumberOf(record["idx"])) flist.insert_or_assign(*id, record);
  };
  for (const Value& record : reply.entries()) keep(record);
  for (const Value::Field& f : reply.fields()) keep(f.value);
  onUpdateFriend();
}

void socialLayer::onUpdateFriend() {
  if (!layout) return;
  setTabs();
  // Replies in flight answer requests of the rows drawn before.
  detailsAsked = 0;
  if (!loadPage(FRIEND_LAYOUT)) return;
  auto* list = engine::findByTag<engine::ListView>(page, TAG_FRIEND_LIST);
  engine::Ref<engine::Widget> row(engine::findByTag<engine::Widget>(page, TAG_FRIEND_ROW));
  touchButton::attach(engine::findByTag(page, TAG_CHAT), [this](engine::Widget*, int) { onPrivateChat(); });
  touchButton::attach(engine::findByTag(page, TAG_DELETE_FRIEND),
                      [this](engine::Widget*, int) { onDeleteFriend(); });
  for (const cardSlot& slot : FRIEND_CARD_SLOTS) {
    engine::Node* cell = engine::findByTag(page, slot.tag);
    const int part = slot.part;
    const char* key = slot.key;
    // Set once per page: the friend is looked up when the slot is tapped, so selecting another row
    // needs no new handlers.
    onTapped(cell ? engine::findByTag(cell, itemCell::FRAME) : nullptr, [this, part, key] {
      // An empty slot, or a card not yet filled, opens nothing.
      if (!idx) return;
      auto it = flist.find(*idx);
      if (it == flist.end() || !isWornCardItem(it->second["Equips"][key])) return;
      addChild(engine::make<equipPlayer>(FLAG_FRIEND, Value(*idx), part).get(), ZORDER_UI);
    });
  }

  std::vector<long long> ids;
  for (const auto& [id, record] : flist) ids.push_back(id);
  const std::vector<engine::Widget*> rows =
      fillList(list, row.get(), ids, [&](engine::Widget* r, long long id, std::size_t) {
        setText(r, TAG_FRIEND_NAME, flist.at(id)["name"].asString(""));
        setShown(r, TAG_FRIEND_HIGHLIGHT, false);
        auto* button = engine::findByTag<engine::Widget>(r, TAG_FRIEND_BUTTON);
        if (button) button->setName(std::to_string(id));
        engine::WeakRef<engine::Widget> self(r);
        onTapped(button, [this, self, id] {
          if (engine::Widget* w = self.get()) selectFriend(w, id);
        });
      });
  if (rows.empty()) return;
  // This highlights the row and asks for the detail; the card is filled only in onFriendDetail.
  selectFriend(rows[0], ids[0]);
}

void socialLayer::selectFriend(engine::Widget* row, long long id) {
  if (engine::Widget* before = currentFriend.get()) setShown(before, TAG_FRIEND_HIGHLIGHT, false);
  currentFriend = row;
  idx = id;
  setShown(row, TAG_FRIEND_HIGHLIGHT, true);
  // Counted only when the request was sent, since each counted request is expected to bring one
  // reply.
  if (sendFriendDetail(id)) ++detailsAsked;
}

void socialLayer::onFriendDetail(const Value& reply) {
  // Example: two friends chosen quickly make the count 2. The first reply lowers it to 1 and is
  // dropped, the second lowers it to 0 and fills the card.
  if (detailsAsked > 0) --detailsAsked;
  // An answer to an earlier request (the player has chosen again since) is not the card's.
  if (detailsAsked > 0 || !idx) return;
  // A reply that names a friend must name the selected one; a reply without `idx` is accepted on
  // the count alone.
  if (const std::optional<long long> about = wholeNumberOf(reply["idx"]); about && about != idx) return;
  auto it = flist.find(*idx);
  if (it == flist.end()) return;
  // The detail is merged into the list record, so fields it does not carry, such as a name, stay.
  // `idx` is skipped to leave the record's own id as it was.
  for (const Value::Field& f : reply.fields())
    if (f.key.isString() && f.key.textView() != "idx") it->second.set(std::string(f.key.textView()), f.value);
  if (currentShow == SHOW_FRIENDS) onUpdateEquips(it->second);
}

void socialLayer::onUpdateEquips(const Value& detail) {
  if (!page) return;
  setText(page, TAG_SCORE, detail["Score"].asString(""));
  setText(page, TAG_FAMILY, detail["Family"].asString(""));
  setText(page, TAG_LEVEL, "lv." + detail["Level"].asString(""));
  setSheetImage(page, TAG_HEAD, "head/", detail["head_image"]);
  for (const cardSlot& slot : FRIEND_CARD_SLOTS)
    drawCardSlot(engine::findByTag(page, slot.tag), detail["Equips"][slot.key]);
  // Uncovered last, when the values and slots above are drawn.
  setShown(page, TAG_CARD_COVER, false);
}

void socialLayer::onPrivateChat() {
  if (!idx || !currentFriend.get()) return;
  const long long id = *idx;
  friendData& store = friendData::getInstance();
  // The chat page is opened with the id alone, so an unknown friend's record is put in the store
  // first. A friend already there is not overwritten.
  if (!store.isHaveThisFriend(id)) {
    auto it = flist.find(id);
    if (it != flist.end()) store.insertFriendData(it->second);
  }
  // The chat page takes the hall's place, and this window goes with the hall.
  openChatWith(id);
}

void socialLayer::onDeleteFriend() {
  if (!idx || !currentFriend.get()) return;
  if (sendFriendDel(*idx)) deleting.push_back(*idx);
}

void socialLayer::onFriendDel(const Value&) {
  // The reply names nobody: it answers the oldest deletion asked.
  if (deleting.empty()) return;
  // Example: deletions of 7 and then 9 make the queue 7, 9; the first reply removes 7 and the
  // second 9. This holds only while a deletion is queued exactly when its request was sent.
  const long long gone = deleting.front();
  deleting.pop_front();
  flist.erase(gone);
  if (currentShow == SHOW_FRIENDS) onUpdateFriend();
}

void socialLayer::onRedPoints(const Value&) {
  onRefreshRedpoint();
}
