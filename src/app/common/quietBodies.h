// Messages whose bodies never reach the console: a payment order carries the order id and the
// fields the channel's payment service signs, so its body is neither shown on the connection's data
// and dispatch lines nor sent to the server in a failure report when it cannot be read.
#pragma once

#include "app/common/cmd.h"

inline bool isQuietBody(int msg) {
  return msg == CMD_RECHARGE_RMB;
}
