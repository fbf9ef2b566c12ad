// How an offer screen tells the two forms of one reply apart. A full reply draws the whole screen; a
// short one names the new status of one line with a few known keys and updates only that line. The
// forms are told by their keys, never by the number of fields alone: a full reply that happens to
// hold one or two lines still draws.
//
//   if (formOf(reply, {"kind", "enable"}) == replyForm::brief) markLine(reply); else draw(reply);
//   formOf(reply, [](const Value& key) { return isLineKey(key); });   // keys of a pattern
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include "app/common/Value.h"

enum class replyForm { full, brief };

// brief when the reply is a table with at least one field and every field's key is one of
// `briefKeys`; full otherwise (an empty table too).
replyForm formOf(const Value& reply, std::initializer_list<std::string_view> briefKeys);
// The same with the keys of the short form told by `isBriefKey`.
replyForm formOf(const Value& reply, const std::function<bool(const Value& key)>& isBriefKey);
