// The barrier around every handler. A timer firing, an event listener, an input handler or an action
// callback that throws ends that one handler; the error goes to the installed handler with a stack
// text, and the main loop carries on with the next event.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace engine {

class ErrorTrap {
 public:
  using Handler = std::function<void(const std::string& what, const std::string& stack)>;

  // Installs the handler that receives every trapped error. An empty handler restores the default,
  // which writes the error and its stack to the log.
  static void setHandler(Handler handler);

  // Hands one error to the installed handler. A handler that throws itself is logged and ignored:
  // the trap must never take the main loop down.
  static void report(const std::string& what, const std::string& stack);

  // The names of the barriers the current code runs inside, innermost first, one per line.
  static std::string whereChain();

  // Keeps the where-chain right for the barrier being entered. Used by guarded().
  class Scope {
   public:
    explicit Scope(const char* where);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // Reports the exception being handled (called from a catch block) as raised inside `where`.
  static void reportCurrent(const char* where);
};

// Runs f() inside a barrier named `where`. Returns true when f finished, false when it threw.
template <class F>
bool guarded(const char* where, F&& f) {
  ErrorTrap::Scope scope(where);
  try {
    std::forward<F>(f)();
    return true;
  } catch (...) {
    ErrorTrap::reportCurrent(where);
    return false;
  }
}

}  // namespace engine
