// An event source attached to a plain object: listeners by event name, each with a handle.
// Dispatch is safe against changes made by the listeners themselves: removing any listener (also the
// one running, also all of them) takes effect at once, and a listener added during a dispatch first
// hears the next dispatch. Each listener runs inside its own error barrier.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ids.h"

namespace engine {

struct Event {
  std::string name;
  std::any data;  // whatever the dispatcher attaches; listeners read it with std::any_cast
};

class EventSource {
 public:
  using Listener = std::function<void(const Event&)>;

  EventSource();
  ~EventSource();
  EventSource(const EventSource&) = delete;
  EventSource& operator=(const EventSource&) = delete;

  ListenerId addEventListener(const std::string& name, Listener listener);
  // Removing a handle that is unknown or already removed does nothing.
  void removeEventListener(ListenerId id);
  void removeEventListenersForEvent(const std::string& name);
  void removeAllEventListeners();
  bool hasEventListener(const std::string& name) const;
  std::size_t listenerCount() const;

  // Calls every listener of event.name in the order they were added.
  void dispatchEvent(const Event& event);
  void dispatchEvent(const std::string& name) { dispatchEvent(Event{name, {}}); }

 private:
  struct Entry {
    ListenerId id;
    std::string name;
    std::shared_ptr<Listener> fn;  // shared so a listener that removes itself keeps running safely
  };
  void compact();

  std::vector<Entry> entries;
  int dispatching = 0;
  bool dirty = false;
  std::shared_ptr<bool> alive;  // lets a dispatch notice that a listener destroyed the source
};

}  // namespace engine
