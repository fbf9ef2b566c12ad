// What the recharge screen sends: the list of offers and the payment order of one of them. Amounts
// go back exactly as the server named them.
#pragma once

class Value;

// CMD_RECHARGE_LIST "{}" with the wait overlay: the offers.
void sendRechargeList();
// CMD_RECHARGE_RMB "{rmb=<amount>}" without the overlay: a payment order for that amount. False, and
// nothing sent, when the amount is not a number above 0.
bool sendRechargeRmb(const Value& rmb);

// A price of an offer: a number above 0 (what a buy button may send).
bool isOfferPrice(const Value& rmb);
