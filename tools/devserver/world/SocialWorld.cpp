// The chat: a world line goes to every player in the world, the speaker included, with the speaker's
// name, area and gender and the time; a whisper to one of the world's two bots is answered a second
// later on the server's clock, as a player would answer, with the bot's contact record first. A
// whisper to anyone else is answered by the system. Texts that a real server would refuse (none, not
// a text, blank, longer than the client lets through) get nothing. Both player info commands answer a
// bot's card record.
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
  std::optional<std::string> head = Body()
                                        .field("idx", b->idx)
                                        .quoted("RoleName", b->name)
                                        .quoted("Family", "峨眉")
                                        .field("Level", 42)
                                        .field("Score", 8800)
                                        .field("head_image", b->headimg)
                                        .field("areaid", static_cast<long long>(b->areaid))
                                        .quoted("location", b->location)
                                        .str();
  if (!head) return;
  std::string text =
      head->substr(0, head->size() - 1) +
      ",Equips={Helmet={},Weapon={ItemID=7001,ImageIdx=11,bordercolor=4,level=8,Lock=0},"
      "Cloth={},Belt={},Necklace={},Ring={ItemID=7002,ImageIdx=12,bordercolor=3,level=6,Lock=1},"
      "Armlet={},Boots={}}}";
  std::optional<Value> reply = parsePayloadRecord(text);
  if (reply) out.reply(r.msg, *reply);
}

}  // namespace

void addSocialWorld(World& world) {
  world.on(CMD_MSG_CHAT, worldChat);
  world.on(CMD_MSG_WHISPER, whisper);
  world.on(CMD_DB_PLAYER_INFO, playerInfo);
  world.on(CMD_RANK_PLAYER_INFO, playerInfo);
}

}  // namespace devserver
