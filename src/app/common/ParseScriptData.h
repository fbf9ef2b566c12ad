// The payload parser: reads payload text, a table constructor notation, into a Value. It reads data
// only and never evaluates anything: records in braces with named, bracketed and positional fields,
// texts in single or double quotes or long brackets, numbers (decimal and hexadecimal, one leading
// minus), true, false and nil; bare words read as no value; comments count as whitespace.
//
// Anything else makes the whole text unreadable: no partial record is ever returned. Records may nest
// at most kMaxPayloadDepth deep, so hostile bodies cost bounded stack, time and memory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/common/Value.h"

inline constexpr int kMaxPayloadDepth = 200;

// The tip and log line for a body that cannot be read.
inline constexpr const char* TEXT_UNREADABLE_BODY = "数据无法解析";

// Why a text could not be read, for the log and for tests.
struct PayloadError {
  size_t offset = 0;           // byte where reading stopped
  const char* reason = "";     // a short English phrase
};

// The record a message body holds, or nothing. On nothing the failure handler (below) is told first,
// so that a release build can report the body to the server and a debug build can show the tip.
std::optional<Value> ParseScriptData(std::string_view text);

// The same reading without the failure report, for texts that are not message bodies (the settings
// and tutorial files) or that must never be reported (the channel SDK's account data).
std::optional<Value> parsePayloadRecord(std::string_view text, PayloadError* error = nullptr);
// Any one value (not only a record), without the report.
std::optional<Value> parsePayload(std::string_view text, PayloadError* error = nullptr);

// Called by ParseScriptData with the unreadable body. The connection installs it once; an empty
// handler (the default) reports nothing. The handler must not keep the view.
using ParseFailureHandler = std::function<void(std::string_view body)>;
void setParseFailureHandler(ParseFailureHandler handler);

// The text of the report sent for an unreadable body: the version, the fixed error line and the body.
// Secrets that the logger knows (session ids and the like) are masked in the body first: the report
// is a log of the client, and secrets never go into one.
std::string parseFailureReport(std::string_view versionText, std::string_view body);

// A number in the notation (with an optional leading minus and surrounding whitespace) and nothing
// else; gives its value. Used where a text stands for a number.
bool readPayloadNumber(std::string_view text, double& out);

// True when the text, written bare after "key=", reads back as exactly one value with the same
// spelling: a name other than true, false and nil, or one finite number. Everything the notation
// uses for structure or spacing fails, and so does an empty text.
bool isBareText(std::string_view text);
