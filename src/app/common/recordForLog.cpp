/*
 * Builds a masked copy of the record and writes that copy as text; the record passed in stays
 * unchanged.
 */
#include "app/common/recordForLog.h"

#include "app/common/Body.h"
#include "engine/core/Logger.h"

namespace {

Value masked(const Value& v) {
  if (!v.isTable()) return v;
  Value out = Value::table();
  for (const Value& e : v.entries()) out.push(masked(e));
  for (const Value::Field& f : v.fields()) {
    // The key decides before any descent, so a whole table under a secret key becomes one mask.
    const bool secret = f.key.isString() && engine::Logger::isSecretKey(f.key.textView());
    out.setKey(f.key, secret ? Value(engine::Logger::kMask) : masked(f.value));
  }
  return out;
}

}  // namespace

std::string recordForLog(const Value& record) {
  return writePayload(masked(record)).value_or("(a record too deep to show)");
}
