// What the connection asks of a registered layer: a handler for every message that reaches the
// layers. A layer registers with the connection as an engine node that also is a netListener; the
// connection holds it by a weak handle, so a layer whose node has been destroyed is never called.
#pragma once

#include <string>

#include "app/common/incomingMessage.h"

class netListener {
 public:
  virtual ~netListener() = default;

  // The walk hands every message here. Returning true ends the walk: layers registered after this
  // one do not see the message. The screens answer through their reply table (myLayer); the default
  // hands the raw message to onRecive.
  virtual bool onMessage(const incomingMessage& message) { return onRecive(message.msg, message.data); }

  // msg: the command id; data: the body as payload text. Handlers return quickly for ids that are not
  // theirs, since every registered layer is called for every message.
  virtual bool onRecive(int msg, const std::string& data) { return false; }
};
