// How the screens that others open by name are made: a factory per module path in the module
// registry, handed the reply that opens the screen. Each subsystem registers its screens in one file
// (roleScreens.cpp, worldScreens.cpp, ...):
//
//   registerScreen<selectFamilyLayer>("app/scenes/layer/selectFamilyLayer");   // made with the reply
//   registerScreen<helpLayer>("app/ui/helpLayer", std::string("set"));         // with bound arguments
//
// and whoever opens one names only the module: openScreen("selectFamilyLayer", parent, reply).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/common/Value.h"
#include "app/common/moduleRegistry.h"
#include "engine/core/RefCounted.h"
#include "engine/scene/Node.h"

using screenFactory = std::function<engine::Ref<engine::Node>(const Value& reply)>;

// A factory of T: T(args..., reply) when T takes the reply after the bound arguments, else T(args...).
template <class T, class... Args>
screenFactory makeScreen(Args... args) {
  return [args...](const Value& reply) -> engine::Ref<engine::Node> {
    if constexpr (std::is_constructible_v<T, const Args&..., const Value&>) {
      return engine::Ref<engine::Node>(engine::make<T>(args..., reply));
    } else {
      return engine::Ref<engine::Node>(engine::make<T>(args...));
    }
  };
}

template <class T, class... Args>
void registerScreen(std::string path, Args... args) {
  moduleRegistry::getInstance().registerModule(std::move(path), makeScreen<T>(std::move(args)...));
}

// Makes the screen registered under `module` with `reply` and adds it to `parent` at `z`. nullptr, with
// a warning line, when no such screen is part of the build.
engine::Node* openScreen(std::string_view module, engine::Node* parent, const Value& reply, int z = 0);
