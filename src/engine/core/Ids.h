// Handles handed out by the engine. Each kind of handle is its own type, so a timer handle cannot be
// passed where a listener handle is expected. Values are 64-bit and taken from a counter that only
// grows, so a handle of something that ended never names something newer.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

template <class Tag>
struct Handle {
  std::uint64_t value = 0;  // 0 is "no handle"

  constexpr bool valid() const { return value != 0; }
  constexpr explicit operator bool() const { return valid(); }
  friend constexpr bool operator==(Handle a, Handle b) { return a.value == b.value; }
  friend constexpr auto operator<=>(Handle a, Handle b) { return a.value <=> b.value; }
};

struct TimerTag;
struct ListenerTag;
struct ActionTag;
using TimerId = Handle<TimerTag>;
using ListenerId = Handle<ListenerTag>;
using ActionId = Handle<ActionTag>;

// The one counter behind every handle of the process. Shared by all kinds so that a value printed in a
// log line is unique on its own.
std::uint64_t nextHandleValue();

}  // namespace engine

template <class Tag>
struct std::hash<engine::Handle<Tag>> {
  std::size_t operator()(engine::Handle<Tag> h) const noexcept { return std::hash<std::uint64_t>()(h.value); }
};
