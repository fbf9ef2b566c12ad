#include "app/common/replyTable.h"

#include "app/common/incomingMessage.h"
#include "app/common/quietBodies.h"
#include "app/common/recordForLog.h"
#include "engine/core/Logger.h"

void replyTable::add(int msg, Handler handler) {
  for (entry& e : entries) {
    if (e.msg == msg) {
      e.run = std::move(handler);
      return;
    }
  }
  entries.push_back(entry{msg, std::move(handler)});
}

const replyTable::entry* replyTable::find(int msg) const {
  for (const entry& e : entries)
    if (e.msg == msg) return &e;
  return nullptr;
}

std::optional<bool> replyTable::dispatch(const incomingMessage& message) const {
  const entry* e = find(message.msg);
  if (!e || !e->run) return std::nullopt;
  const Value* reply = message.body();
  // A record read is shown as read, so its secrets are masked by key however the text spelled them;
  // an unreadable body is shown as it came (the logger masks the key forms it can see).
  if (engine::Logger::level() <= engine::LogLevel::Info) {
    if (isQuietBody(message.msg)) {
      ENGINE_LOG_INFO("msg: %d, data: (not shown)", message.msg);
    } else {
      ENGINE_LOG_INFO("msg: %d, data: %s", message.msg,
                      reply ? recordForLog(*reply).c_str() : message.data.c_str());
    }
  }
  if (!reply) return false;
  // The handler may replace the table's entries (a screen that changes what it listens to); the
  // copy keeps this one alive through its own call.
  Handler run = e->run;
  return run(*reply);
}
