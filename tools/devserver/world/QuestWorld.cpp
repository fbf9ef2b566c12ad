// The quest list: every character starts with the same two quests (one finished, one under way) and a
// number of quests left for the day; ten more cost five gold ingots. The quests move on nowhere here:
// the list is what the character was given. A purchase goes out as CMD_BASE_CHANGED with the gold left,
// then the CMD_QUEST_BUY reply with the new count; without the gold it is refused with a hint.
#include <string>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "world/Subsystems.h"
#include "world/World.h"

namespace devserver {

namespace {

constexpr long long BUY_GOLD = 5;
constexpr long long BUY_QUESTS = 10;
constexpr const char* NO_GOLD = "金锭不足";

// The rewards are the scenario's template items 5002 (a salve) and 5001 (a helmet), so their detail
// can be asked for.
constexpr const char* START_QUESTS =
    "{quest_count=8,"
    "item1={name='初入江湖',finish=1,target1={name='击败城外山贼',finishcount=3,count=3},"
    "target2={name='收集兽皮',finishcount=5,count=5},gift1={ItemID=5002,ImageIdx=111,bordercolor=1,Count=1},"
    "npc='扬州 店小二',desc='扬州城外近来山贼横行，过往商旅苦不堪言。少侠若能除去这伙山贼，再带些兽皮回来，"
    "店小二自有重谢。'},"
    "item2={name='行侠仗义',finish=0,target1={name='护送镖车',finishcount=0,count=1},"
    "target2={name='击退劫匪',finishcount=2,count=3},gift1={ItemID=5002,ImageIdx=111,bordercolor=1,Count=5},"
    "gift2={ItemID=5001,ImageIdx=31,bordercolor=4,Count=1,level=14},npc='洛阳 镖头',"
    "desc='龙门镖局有一趟镖要送往洛阳，路上不太平，镖头想请少侠同行。'}}";

// The character's quests, given on first use.
Value& questsOf(WorldPlayer& player) {
  if (!player.quests.has("quest_count")) player.quests = *parsePayloadRecord(START_QUESTS);
  return player.quests;
}

void questList(World&, const World::request& r, World::outbox& out) {
  out.reply(CMD_QUEST_LIST, questsOf(r.player));
}

void questBuy(World&, const World::request& r, World::outbox& out) {
  Value& quests = questsOf(r.player);
  const long long gold = r.player.character["gold"].asInt64(0);
  if (gold < BUY_GOLD) {
    Value hint = Value::table();
    hint.set("message", Value(NO_GOLD));
    out.reply(CMD_HINT_WINDOW, hint);
    return;
  }
  r.player.character.set("gold", Value(gold - BUY_GOLD));
  Value base = Value::table();
  base.set("gold", Value(gold - BUY_GOLD));
  out.change(CMD_BASE_CHANGED, base);
  const long long count = quests["quest_count"].asInt64(0) + BUY_QUESTS;
  quests.set("quest_count", Value(count));
  Value reply = Value::table();
  reply.set("quest_count", Value(count));
  out.reply(CMD_QUEST_BUY, reply);
}

}  // namespace

void addQuestWorld(World& world) {
  world.on(CMD_QUEST_LIST, questList);
  world.on(CMD_QUEST_BUY, questBuy);
}

}  // namespace devserver
