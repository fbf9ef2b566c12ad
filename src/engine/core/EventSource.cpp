#include "engine/core/EventSource.h"

#include <algorithm>

#include "engine/core/ErrorTrap.h"
#include "engine/core/Logger.h"

namespace engine {

EventSource::EventSource() : alive(std::make_shared<bool>(true)) {}

EventSource::~EventSource() { *alive = false; }

ListenerId EventSource::addEventListener(const std::string& name, Listener listener) {
  if (!listener) {
    ENGINE_LOG_WARN("EventSource: refused an empty listener for '%s'", name.c_str());
    return {};
  }
  ListenerId id{nextHandleValue()};
  entries.push_back(Entry{id, name, std::make_shared<Listener>(std::move(listener))});
  return id;
}

void EventSource::removeEventListener(ListenerId id) {
  for (auto& e : entries) {
    if (e.id == id && e.fn) {
      e.fn.reset();
      dirty = true;
    }
  }
  compact();
}

void EventSource::removeEventListenersForEvent(const std::string& name) {
  for (auto& e : entries) {
    if (e.name == name && e.fn) {
      e.fn.reset();
      dirty = true;
    }
  }
  compact();
}

void EventSource::removeAllEventListeners() {
  for (auto& e : entries) e.fn.reset();
  dirty = true;
  compact();
}

bool EventSource::hasEventListener(const std::string& name) const {
  return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.fn && e.name == name; });
}

std::size_t EventSource::listenerCount() const {
  return std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.fn != nullptr; });
}

void EventSource::compact() {
  if (dispatching > 0 || !dirty) return;
  std::erase_if(entries, [](const Entry& e) { return !e.fn; });
  dirty = false;
}

void EventSource::dispatchEvent(const Event& event) {
  std::shared_ptr<bool> stillAlive = alive;
  // Entries added by a listener land behind this bound and so miss this dispatch; removed entries
  // keep their place (with an empty function) until the outermost dispatch ends.
  const std::size_t count = entries.size();
  ++dispatching;
  for (std::size_t i = 0; i < count; ++i) {
    if (entries[i].name != event.name) continue;
    std::shared_ptr<Listener> fn = entries[i].fn;
    if (!fn) continue;
    guarded("event listener", [&] { (*fn)(event); });
    if (!*stillAlive) return;  // a listener destroyed the source: touch nothing of it any more
  }
  --dispatching;
  compact();
}

}  // namespace engine
