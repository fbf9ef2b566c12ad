// What the main scene and the screens of the world send that is not a screen's own reply: each
// request written by the body writer and sent on the one connection. The session login lives with
// the road's requests (roadRequests.h). Values the server named go back exactly as received.
#pragma once

class Value;

// CMD_ENTER_WORLD "{}": the main scene asks the area server for the world at every construction.
void sendEnterWorld();

// ---- The fight view
// The fight page, with the wait overlay.
void sendFightPage();
// The list of the map chooser.
void sendTollgateList();
// The hourly estimate of gains.
void sendFightReport();
// A move to a place: the command the server named, with "{value=<value>}", the value unquoted as
// received. False, and nothing sent, when the value cannot be written so that it reads back the same.
bool sendPlaceMove(int cmd, const Value& value);
// Who is at the current place.
void sendMapNpcs();

// ---- The boss's result
// The prizes of a beaten boss, for the chest at `position` (1, 2 or 3): "{idx=<position>}".
void sendTollgateGetGift(int position);

// ---- The checkpoint chooser (the map's identifier goes back bare, exactly as received). False, and
// nothing sent, when the identifier cannot be written so.
// CMD_SET_FIGHT_KIND "{kind=<kind>, boss=0}": fight on that map.
bool sendMapFight(const Value& kind);
// CMD_SET_FIGHT_KIND "{boss=1, kind=<kind>}": challenge the map's boss.
bool sendBossFight(const Value& kind);
// CMD_QUICK_FIGHT "{boss=1, kind=<kind>}": sweep the map's boss, settled at once.
bool sendBossSweep(const Value& kind);
// CMD_QUICK_FIGHT "{}": the paid quick fight.
void sendQuickFight();

// ---- The hall
// CMD_HOME_PAGE "{}": every hall asks for the home-page state (lanterns, red points) when it is made,
// without the wait overlay; the answers are state messages applied whenever they come.
void sendHomePage();
// The hall's lantern requests, each "{}" with the connection's wait overlay, which the reply removes.
void sendWorldBossJoin();
void sendVipQuery();
void sendSevendayGift();
void sendSevendayLimitBuy();

// ---- The fight view's special skills
// A special skill of kind 1 to 3: "{kind=<kind>}".
void sendPerformAttack(int kind);
// The heal: "{}".
void sendPerformHeal();
// ---- Exploration: the list of characters present and the dialog card
// A look at a character of the list: "{id=<Id>}", the id unquoted as received. False, and nothing
// sent, when the id cannot be written so that it reads back the same.
bool sendLookCharacter(const Value& id);
// A dialog card's action: the command the server put on the button, with "{id=<id>,value=<value>}",
// the card's id as a whole number and the value unquoted as received. False, and nothing sent, when
// the id is not a whole number or the value cannot be written so that it reads back the same.
bool sendDialogAction(int cmd, const Value& id, const Value& value);

// ---- The world map
#include <string>

// CMD_WORLD_MAP "{}", without the wait overlay.
void sendWorldMap();
// CMD_ENTER_CITY "{city=\"<short>\"}", the identifier in double quotes as received. False, and
// nothing sent, when it cannot be written so.
bool sendEnterCity(const std::string& city);

// ---- The quest list
// CMD_QUEST_LIST "{}" with the wait overlay, which the list removes.
void sendQuestList();
// CMD_QUEST_BUY "{}" (ten more quests), without the wait overlay.
void sendQuestBuy();

// ---- The world boss
// The world boss's controls (none with the wait overlay). The switches' bodies are "{enable = 1}" and
// "{enable = 0}", with a blank on each side of the equals sign.
void sendWorldBossRelive();
void sendWorldBossAttack();
void sendWorldBossQuickRelive(bool on);
void sendWorldBossAutoAttack(bool on);
