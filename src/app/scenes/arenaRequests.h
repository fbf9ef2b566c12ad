// What the arena and its ranking list send.
#pragma once

class Value;

// The own rank card, with the connection's wait overlay.
void sendRankInfo();
// The ranking list, with the wait overlay.
void sendRankToplist();
// A new batch of three opponents, with the wait overlay.
void sendRankOpponents();
// A free challenge of the opponent `idx` (sent as received): "{idx=<idx>}". False, and nothing sent,
// for an id that is no number.
bool sendRankChoiceOpponent(const Value& idx);
// A bought challenge of the opponent `idx`: CMD_SET_FIGHT_KIND "{kind=<idx>, boss=2}". False as above.
bool sendBoughtChallenge(const Value& idx);
