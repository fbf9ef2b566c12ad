/*
 * Turns chat records and typed text into the strings the page shows or sends, keeping no state
 * between calls. In text from other players bracket2special runs before num2expression, because
 * the emote pictures are themselves bracket markup and would be disabled in the reverse order. An
 * outgoing whisper line is returned with its emote codes unconverted, and the caller converts them
 * for display.
 */
#include "app/scenes/layer/chatLines.h"

#include "app/common/Value.h"
#include "app/common/constants.h"
#include "app/common/functions.h"

namespace chatLines {

namespace {

// Replaces the first "%s" still there, so values must be given in the order of their places: name,
// then text.
void fill(std::string& pattern, std::string_view value) {
  const std::size_t at = pattern.find("%s");
  if (at != std::string::npos) pattern.replace(at, 2, value);
}

// An area as text: a number by its digits, anything else as the text it is (brackets made harmless).
std::optional<std::string> areaText(const Value& area) {
  if (area.isNumber()) return area.numberText();
  if (area.isString()) return bracket2special(area.asString(""));
  return std::nullopt;
}

// Two numbers compare by value, everything else as text, so 3 and "3" are the same area. A value
// that is neither number nor string matches nothing.
bool sameArea(const Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) return a.asNumber(0) == b.asNumber(0);
  const std::optional<std::string> x = areaText(a), y = areaText(b);
  return x && y && *x == *y;
}

}  // namespace

worldLine makeWorldLine(const Value& record, const Value& ownArea, std::string_view ownName) {
  const std::string name = record["name"].asString("");
  std::string text = record["msg"].asString("");
  const std::string said = name + " 说：";
  if (text.starts_with(said)) text.erase(0, said.size());

  const Value& area = record["areaid"];
  const bool otherArea = !area.isNil() && !sameArea(area, ownArea);
  // A name alone is not proof, as another area may have a player of the same name. A record
  // without an area is therefore never the player's own.
  const bool own = !area.isNil() && !otherArea && name == ownName;
  const int gender = record["gender"].isNumber() ? static_cast<int>(record["gender"].asNumber(0)) : 0;

  worldLine line;
  line.own = own;
  std::string& out = line.text;
  if (gender == 1) out += BOY_ICON;
  if (gender == 2) out += GIRL_ICON;
  out += gender == 1 ? COLOR_BOY : gender == 2 ? COLOR_GIRL : WHO_UNKOWN;
  out += " ";
  if (otherArea) {
    // An area that is neither number nor string counts as another area but has no text, so no
    // prefix appears.
    if (std::optional<std::string> shown = areaText(area)) out += "【" + *shown + "区】";
  }
  out += bracket2special(name) + " 说：";
  out += COLOR_END;
  out += own ? MY_MSG : OTHER_MSG;
  out += num2expression(bracket2special(text));
  out += COLOR_END;
  return line;
}

std::string incomingWhisperLine(const Value& record) {
  const std::string msg = bracket2special(record["msg"].asString(""));
  if (!record["name"].isString()) return num2expression(msg);
  std::string line = INCOMING;
  fill(line, bracket2special(record["name"].asString("")));
  fill(line, msg);
  return num2expression(line);
}

std::string outgoingWhisperLine(std::string_view contactName, std::string_view text) {
  std::string line = OUTGOING;
  fill(line, bracket2special(contactName));
  fill(line, bracket2special(text));
  return line;
}

std::string wireText(std::string_view typed) {
  std::string out;
  out.reserve(typed.size());
  for (char c : typed) {
    if (c == '\'') {
      // One byte becomes three, so the result can be longer than the typed text and the reserve
      // above is only a lower bound.
      out += "\xE2\x80\x98";  // U+2018
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> cutToLimit(std::string_view text) {
  std::string trimmed = trimBlanks(text);
  if (trimmed.size() <= static_cast<std::size_t>(MAX_BYTES)) return std::nullopt;
  // Thirty four-byte characters, 120 bytes, are cut to 22 characters or 88 bytes, since the 23rd
  // would end at byte 92.
  trimmed.resize(static_cast<std::size_t>(getlenutf8(trimmed, MAX_BYTES)));
  return trimmed;
}

}  // namespace chatLines
