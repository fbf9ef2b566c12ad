// What the sect screens send. Ids go back exactly as received, written by the body writer.
#pragma once

class Value;

// CMD_FAMILY_PAGE "{}": the sect screen has opened (no wait overlay; nothing is answered under it).
void sendFamilyPage();
// CMD_RANK_FAMILY_TOPLIST "{idx=<sect id>}" under the wait overlay: the ranking of one sect's members.
// False, and nothing sent, for an id that is no number.
bool sendFamilyToplist(const Value& idx);
// CMD_RANK_FAMILY_LIST "{}" under the wait overlay: the twelve sects' standing.
void sendFamilyList();
// CMD_FAMILY_PAY_LIST "{}" (no wait overlay): the three offerings of the worship.
void sendFamilyPayList();
// CMD_FAMILY_PAY "{idx=<offering id>}": one offering made. False, and nothing sent, for an id that is
// no number.
bool sendFamilyPay(const Value& idx);
