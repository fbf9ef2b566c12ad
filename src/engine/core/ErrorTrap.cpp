#include "engine/core/ErrorTrap.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Logger.h"

namespace engine {

namespace {

ErrorTrap::Handler& installedHandler() {
  static ErrorTrap::Handler handler;
  return handler;
}

std::vector<const char*>& chain() {
  static std::vector<const char*> names;
  return names;
}

bool reporting = false;  // an error raised while the handler runs must not recurse into it

// The native frames at the catch site. The where-chain says which handler failed; these frames say
// what called it, which helps when the same handler is reached from several places.
std::string nativeFrames() {
  void* frames[32];
  int count = backtrace(frames, 32);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count), &std::free);
  std::string out;
  if (!symbols) return out;
  // Skip this function and reportCurrent.
  for (int i = 2; i < count; ++i) {
    out += "  ";
    out += symbols.get()[i];
    out += '\n';
  }
  return out;
}

}  // namespace

void ErrorTrap::setHandler(Handler handler) { installedHandler() = std::move(handler); }

void ErrorTrap::report(const std::string& what, const std::string& stack) {
  if (reporting || !installedHandler()) {
    ENGINE_LOG_ERROR("error: %s\n%s", what.c_str(), stack.c_str());
    return;
  }
  reporting = true;
  try {
    installedHandler()(what, stack);
  } catch (const std::exception& e) {
    ENGINE_LOG_ERROR("error trap handler failed: %s (while reporting: %s)", e.what(), what.c_str());
  } catch (...) {
    ENGINE_LOG_ERROR("error trap handler failed (while reporting: %s)", what.c_str());
  }
  reporting = false;
}

std::string ErrorTrap::whereChain() {
  std::string out;
  const auto& names = chain();
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    out += "in ";
    out += *it;
    out += '\n';
  }
  return out;
}

ErrorTrap::Scope::Scope(const char* where) { chain().push_back(where); }
ErrorTrap::Scope::~Scope() { chain().pop_back(); }

void ErrorTrap::reportCurrent(const char* where) {
  std::string what;
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  std::string stack = whereChain() + nativeFrames();
  report(what, stack);
}

}  // namespace engine
