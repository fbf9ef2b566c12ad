// The chat: a world line goes to every player in the world, the speaker included, with the speaker's
// name, area and gender and the time; a whisper to one of the world's two bots is answered a second
// later on the server's clock, as a player would answer, with the bot's contact record first. A
// whisper to anyone else is answered by the system. Texts that a real server would refuse (none, not
// a text, blank, longer than the client lets through) get nothing. Both player info commands answer a
// bot's card record.
//
// The mail box and the friends: every account starts with three mails (one with an attachment, one
// without a sender, a plain one) and 苏小小 as its friend. A mail is opened, its attachment taken
// (once) and the mail deleted; a bot is added as a friend from its card (with a hint either way),
// listed with its card record as the detail, and deleted. The scenario may push further mails with
// CMD_MAIL_LIST: the world keeps them whole and sends only their list fields.
#include <ctime>
#include <string_view>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

// The longest text the client sends, in bytes.
constexpr std::size_t MAX_TEXT = 90;
constexpr double ANSWER_DELAY = 1;

struct bot {
  long long idx;
  long areaid;
  const char* name;
  int headimg;
  const char* location;
  const char* answers[3];
};

constexpr bot BOTS[] = {
    {90001,
     3,
     "柳如烟",
     2,
     "扬州",
     {"少侠所言极是。", "扬州城外见，不见不散。", "江湖路远，同行便是缘分。#3"}},
    {90002, 2, "苏小小", 3, "杭州", {"西湖的荷花开了，少侠可来一观？", "嗯嗯，我记下了。#7", "改日再叙。"}},
};

const bot* findBot(long long idx) {
  for (const bot& b : BOTS)
    if (b.idx == idx) return &b;
  return nullptr;
}

// The typed text, or nothing when a server would not pass it on.
std::optional<std::string> textOf(const World::request& r) {
  const Value& msg = r.data["msg"];
  if (!r.readable || !msg.isString()) return std::nullopt;
  std::string text = msg.asString("");
  if (text.find_first_not_of(" \t") == std::string::npos || text.size() > MAX_TEXT) return std::nullopt;
  return text;
}

Value record(const Body& body) {
  std::optional<std::string> text = body.str();
  std::optional<Value> value = text ? parsePayloadRecord(*text) : std::nullopt;
  return value ? *value : Value::table();
}

void worldChat(World&, const World::request& r, World::outbox& out) {
  std::optional<std::string> text = textOf(r);
  if (!text) return;
  const Value& me = r.player.character;
  const Value line = record(Body()
                                .quoted("name", me["short"].asString(""))
                                .field("areaid", static_cast<long long>(r.player.areaId))
                                .quoted("msg", *text)
                                .field("gender", me["gender"].isNumber() ? me["gender"] : Value(0))
                                .field("ctime", static_cast<long long>(std::time(nullptr))));
  out.reply(CMD_MSG_CHAT, line);
  out.toOthers(CMD_MSG_CHAT, line);
}

void whisper(World& w, const World::request& r, World::outbox& out) {
  std::optional<std::string> text = textOf(r);
  if (!text || !r.data["idx"].isNumber()) return;
  const bot* b = findBot(r.data["idx"].asInt64(0));
  if (!b) {
    out.reply(CMD_MSG_WHISPER, record(Body().field("system", 1).quoted("msg", "对方不在线，消息未能送达。")));
    return;
  }
  const std::string_view answer = b->answers[w.random()() % 3];
  out.after(ANSWER_DELAY, CMD_WHISPER_GUY,
            record(Body()
                       .field("idx", b->idx)
                       .field("areaid", static_cast<long long>(b->areaid))
                       .quoted("name", b->name)
                       .field("headimg", b->headimg)
                       .quoted("location", b->location)));
  out.after(ANSWER_DELAY, CMD_MSG_WHISPER,
            record(Body()
                       .quoted("name", b->name)
                       .quoted("msg", answer)
                       .field("areaid", static_cast<long long>(b->areaid))));
}

// The card record of a bot, as the player database, the ranking and the friend detail give it.
std::optional<Value> cardOf(const bot& b) {
  std::optional<std::string> head = Body()
                                        .field("idx", b.idx)
                                        .quoted("RoleName", b.name)
                                        .quoted("Family", "峨眉")
                                        .field("Level", 42)
                                        .field("Score", 8800)
                                        .field("head_image", b.headimg)
                                        .field("areaid", static_cast<long long>(b.areaid))
                                        .quoted("location", b.location)
                                        .str();
  if (!head) return std::nullopt;
  const std::string text =
      head->substr(0, head->size() - 1) +
      ",Equips={Helmet={},Weapon={ItemID=7001,ImageIdx=11,bordercolor=4,level=8,Lock=0},"
      "Cloth={},Belt={},Necklace={},Ring={ItemID=7002,ImageIdx=12,bordercolor=3,level=6,Lock=1},"
      "Armlet={},Boots={}}}";
  return parsePayloadRecord(text);
}

// A bot's player record, as the player database and the ranking give it: a level-8 weapon, a locked
// ring, empty boots.
void playerInfo(World&, const World::request& r, World::outbox& out) {
  const Value& id = r.data["idx"];
  const bot* b = r.readable && id.isNumber() ? findBot(id.asInt64(0)) : nullptr;
  if (!b) {
    // The arena's ranked players and the sects' members have cards too.
    if (r.readable && r.msg == CMD_RANK_PLAYER_INFO && !arenaPlayerInfo(r, out)) familyPlayerInfo(r, out);
    return;
  }
  if (std::optional<Value> reply = cardOf(*b)) out.reply(r.msg, *reply);
}

// ---- Mail and friends

// A friend entry of the list: the contact record the chat's friend store takes.
Value friendOf(const bot& b) {
  return record(Body()
                    .field("idx", b.idx)
                    .quoted("name", b.name)
                    .field("areaid", static_cast<long long>(b.areaid))
                    .field("headimg", b.headimg)
                    .quoted("location", b.location));
}

constexpr const char* START_MAILS[] = {
    "{idx=1,sender='系统',title='新手礼包',CreateTime=1767052800,"
    "context='少侠初入江湖，特赠金创药三瓶，行走江湖，望少侠珍重。',"
    "Items={idx=5002,ImageIdx=111,bordercolor=1,count=3}}",
    "{idx=2,title='江湖告示',CreateTime=1767056400,context='武林大会将于今晚八点开启，各路英雄速来报名！'}",
    "{idx=3,sender='柳如烟',title='问候',CreateTime=1767060000,context='少侠近来可好？改日扬州城外一叙。'}",
};
constexpr long long START_FRIEND = 90002;

std::string keyOf(long long id) {
  return std::to_string(id);
}

// The account's mails and friends, given on first use.
void makeMailbox(WorldPlayer& p) {
  if (p.mailboxMade) return;
  p.mailboxMade = true;
  for (const char* text : START_MAILS)
    if (std::optional<Value> mail = parsePayloadRecord(text))
      p.mail.set(keyOf((*mail)["idx"].asInt64(0)), *mail);
  if (const bot* b = findBot(START_FRIEND)) p.friends.set(keyOf(b->idx), friendOf(*b));
}

// The id of a request's `idx`, when it is a whole number.
std::optional<long long> idOfRequest(const World::request& r) {
  const Value& id = r.data["idx"];
  if (!r.readable || !id.isNumber() || id.asNumber(0) != static_cast<double>(id.asInt64(0)))
    return std::nullopt;
  return id.asInt64(0);
}

Value hint(std::string_view message) {
  return record(Body().quoted("message", message));
}

Value redPoint(const char* name, int enable) {
  return record(Body().quoted("name", name).field("enable", enable));
}

// What a mail list carries of a mail: no text and no attachment.
Value listFields(const Value& mail) {
  Value out = Value::table();
  for (const char* key : {"idx", "sender", "title"})
    if (mail.has(key)) out.set(key, mail[key]);
  return out;
}

void mailList(World&, const World::request& r, World::outbox& out) {
  makeMailbox(r.player);
  Value list = Value::table();
  for (const Value::Field& f : r.player.mail.fields())
    list.set("mail" + std::string(f.key.textView()), listFields(f.value));
  // The box has been looked at.
  out.change(CMD_RED_POINTS, redPoint("homepage_mail", 0));
  out.change(CMD_RED_POINTS, redPoint("homepage_relation", 0));
  out.reply(CMD_MAIL_LIST, list);
}

Value* mailOf(const World::request& r) {
  makeMailbox(r.player);
  const std::optional<long long> id = idOfRequest(r);
  return id ? r.player.mail.find(keyOf(*id)) : nullptr;
}

void mailOpen(World&, const World::request& r, World::outbox& out) {
  const Value* mail = mailOf(r);
  if (!mail) return;
  Value reply = Value::table();
  reply.set("idx", (*mail)["idx"]);
  reply.set("context", Value((*mail)["context"].asString("")));
  reply.set("CreateTime", Value((*mail)["CreateTime"].asInt64(0)));
  reply.set("Items", (*mail)["Items"].isTable() ? (*mail)["Items"] : Value::table());
  out.reply(CMD_MAIL_OPEN, reply);
}

// The attachment goes to the player once; the client reads the mail again to see it gone.
void mailGetItem(World& w, const World::request& r, World::outbox& out) {
  Value* mail = mailOf(r);
  if (!mail) return;
  const Value items = (*mail)["Items"];
  if (!items.isTable() || items.fieldCount() == 0) {
    out.reply(CMD_HINT_WINDOW, hint("该邮件没有可提取的物品"));
    return;
  }
  mail->set("Items", Value::table());
  const Value& item = w.templateItem(items["idx"]);
  const std::string name = item["short"].asString("物品");
  out.reply(CMD_HINT_WINDOW, hint("获得" + name + "x" + items["count"].asString("1")));
}

void mailDel(World&, const World::request& r, World::outbox& out) {
  const Value* mail = mailOf(r);
  if (!mail) {
    out.reply(CMD_MAIL_DEL, record(Body().field("result", 1)));
    return;
  }
  const Value id = (*mail)["idx"];
  r.player.mail.erase(keyOf(id.asInt64(0)));
  Value reply = Value::table();
  reply.set("result", Value(0));
  reply.set("idx", id);
  out.reply(CMD_MAIL_DEL, reply);
}

// A new mail the scenario pushes: kept whole, sent with its list fields.
void mailPushed(World&, WorldPlayer& p, Value& body) {
  makeMailbox(p);
  Value list = Value::table();
  const auto keep = [&](const Value::Field& f) {
    const Value& mail = f.value;
    if (!mail.isTable() || !mail["idx"].isNumber()) return;
    p.mail.set(keyOf(mail["idx"].asInt64(0)), mail);
    list.set(std::string(f.key.textView()), listFields(mail));
  };
  for (const Value::Field& f : body.fields())
    if (f.key.isString()) keep(f);
  body = list;
}

void friendList(World&, const World::request& r, World::outbox& out) {
  makeMailbox(r.player);
  Value list = Value::table();
  for (const Value::Field& f : r.player.friends.fields())
    list.set("friend" + std::string(f.key.textView()), f.value);
  out.reply(CMD_FRIEND_LIST, list);
}

void friendDetail(World&, const World::request& r, World::outbox& out) {
  makeMailbox(r.player);
  const std::optional<long long> id = idOfRequest(r);
  if (!id || !r.player.friends.has(keyOf(*id))) return;
  const bot* b = findBot(*id);
  if (!b) return;
  if (std::optional<Value> card = cardOf(*b)) out.reply(CMD_FRIEND_DETAIL, *card);
}

// From a player's card: a bot becomes a friend. The outcome is told as a hint.
void friendAdd(World&, const World::request& r, World::outbox& out) {
  makeMailbox(r.player);
  const std::optional<long long> id = idOfRequest(r);
  const bot* b = id ? findBot(*id) : nullptr;
  if (!b) {
    out.reply(CMD_HINT_WINDOW, hint("查无此人"));
    return;
  }
  if (r.player.friends.has(keyOf(b->idx))) {
    out.reply(CMD_HINT_WINDOW, hint(std::string(b->name) + "已是您的好友"));
    return;
  }
  r.player.friends.set(keyOf(b->idx), friendOf(*b));
  out.reply(CMD_HINT_WINDOW, hint("已将" + std::string(b->name) + "加为好友"));
}

void friendDel(World&, const World::request& r, World::outbox& out) {
  makeMailbox(r.player);
  const std::optional<long long> id = idOfRequest(r);
  if (!id || !r.player.friends.has(keyOf(*id))) return;
  r.player.friends.erase(keyOf(*id));
  out.reply(CMD_FRIEND_DEL, record(Body().field("idx", *id)));
}

}  // namespace

void addSocialWorld(World& world) {
  world.on(CMD_MSG_CHAT, worldChat);
  world.on(CMD_MSG_WHISPER, whisper);
  world.on(CMD_DB_PLAYER_INFO, playerInfo);
  world.on(CMD_RANK_PLAYER_INFO, playerInfo);
  world.on(CMD_MAIL_LIST, mailList);
  world.on(CMD_MAIL_OPEN, mailOpen);
  world.on(CMD_MAIL_GET_ITEM, mailGetItem);
  world.on(CMD_MAIL_DEL, mailDel);
  world.watch(CMD_MAIL_LIST, mailPushed);
  world.on(CMD_FRIEND_LIST, friendList);
  world.on(CMD_FRIEND_DETAIL, friendDetail);
  world.on(CMD_FRIEND_ADD, friendAdd);
  world.on(CMD_FRIEND_DEL, friendDel);
}

}  // namespace devserver
