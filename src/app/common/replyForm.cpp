/*
 * Sorts a reply by its keys: the first key outside the short form makes it full, and the list
 * overload passes its test to the predicate one.
 */
#include "app/common/replyForm.h"

#include <algorithm>

replyForm formOf(const Value& reply, const std::function<bool(const Value& key)>& isBriefKey) {
  if (!reply.isTable() || reply.fieldCount() == 0 || reply.size() != 0) return replyForm::full;
  for (const Value::Field& f : reply.fields())
    if (!isBriefKey(f.key)) return replyForm::full;
  return replyForm::brief;
}

replyForm formOf(const Value& reply, std::initializer_list<std::string_view> briefKeys) {
  // The captured list does not own its strings; the predicate is used only during this call.
  return formOf(reply, [briefKeys](const Value& key) {
    return key.isString() && std::ranges::find(briefKeys, key.textView()) != briefKeys.end();
  });
}
