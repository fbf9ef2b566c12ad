#include "app/common/incomingMessage.h"

#include "app/common/ParseScriptData.h"
#include "engine/core/Logger.h"

const Value* incomingMessage::body() const {
  if (!read) {
    read = true;
    parsed = ParseScriptData(data);
    if (!parsed) ENGINE_LOG_INFO("%s", TEXT_UNREADABLE_BODY);
  }
  return parsed ? &*parsed : nullptr;
}
