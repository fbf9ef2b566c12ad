// One message on its way through the connection's dispatch walk: the command id, the body as it
// arrived, and the body read as payload text, read at most once however many handlers ask for it.
// The walk makes it; the current scene and every registered layer are handed the same one.
#pragma once

#include <optional>
#include <string>

#include "app/common/Value.h"

class incomingMessage {
 public:
  incomingMessage(int msg, const std::string& data) : msg(msg), data(data) {}
  incomingMessage(const incomingMessage&) = delete;
  incomingMessage& operator=(const incomingMessage&) = delete;

  // The body read as payload text, or nullptr when it cannot be read. The first ask reads it; an
  // unreadable body then costs one "数据无法解析" line and one failure report (the parser's), and
  // every later ask of the walk gets the same answer without a second attempt. A quiet body
  // (quietBodies.h) costs the line only.
  const Value* body() const;
  // Whether some handler has asked for the body (the walk and the tests look).
  bool wasRead() const { return read; }

  const int msg;
  const std::string& data;

 private:
  mutable std::optional<Value> parsed;
  mutable bool read = false;
};
