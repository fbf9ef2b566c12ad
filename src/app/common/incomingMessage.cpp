#include "app/common/incomingMessage.h"

#include "app/common/ParseScriptData.h"
#include "app/common/quietBodies.h"
#include "engine/core/Logger.h"

const Value* incomingMessage::body() const {
  if (!read) {
    read = true;
    // A quiet body is read without the failure report: an unreadable order stays on this client.
    parsed = isQuietBody(msg) ? parsePayloadRecord(data) : ParseScriptData(data);
    if (!parsed) ENGINE_LOG_INFO("%s", TEXT_UNREADABLE_BODY);
  }
  return parsed ? &*parsed : nullptr;
}
