// The chat's rules on texts, kept apart from the page so that each can be read and tested alone: the
// line a world message becomes, the lines of whispers, the wire form of a typed text and the cut of an
// over-long one. Every line is rich-text markup; whatever came from another player has its brackets
// turned into the bytes 1 and 2 first (bracket2special), so no player can write markup of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Value;

namespace chatLines {

// The longest text, in bytes, that the chat sends.
inline constexpr int MAX_BYTES = 90;
// The longest text, in characters, that the input line takes.
inline constexpr std::size_t MAX_CHARACTERS = 30;

inline constexpr const char* BOY_ICON = "[image=png]common/boy.png[/image]";
inline constexpr const char* GIRL_ICON = "[image=png]common/girl.png[/image]";
inline constexpr const char* INCOMING = "[color=FFFF00]%s 对 你 说：%s[/color]";
inline constexpr const char* OUTGOING = "[color=FF00FF]你 对 %s 说：%s[/color]";

// One world line: its markup and whether the player said it (which picks the list's default colour).
struct worldLine {
  std::string text;
  bool own = false;
  bool operator==(const worldLine&) const = default;
};

// The line of a received CMD_MSG_CHAT (`name`, `areaid`, `msg`, `gender`) for a player of area
// `ownArea` whose character is named `ownName`: the sex icon, the name in the colour of its sex, the
// area "【n区】" when the speaker is of another area, " 说：", then the text in the own or other colour.
// A text that already begins with the speaker's name and " 说：" loses that beginning. A missing name
// or text reads as "", a missing area gives no prefix.
worldLine makeWorldLine(const Value& record, const Value& ownArea, std::string_view ownName);

// The line of a received CMD_MSG_WHISPER: "<name> 对 你 说：<msg>" in yellow, or the text alone when the
// message names nobody (a system whisper). Emote codes are shown as their pictures.
std::string incomingWhisperLine(const Value& record);

// The line the player's own whisper leaves in the conversation: "你 对 <name> 说：<text>" in magenta,
// where `text` is the text as it went out (wireText).
std::string outgoingWhisperLine(std::string_view contactName, std::string_view text);

// A typed text as the chat sends it: a single quote becomes "‘" (the body writer escapes the rest).
std::string wireText(std::string_view typed);

// The text an input line keeps when editing ends: trimmed, and cut to whole characters within
// MAX_BYTES. Nothing when the trimmed text fits (the input line is left as it is).
std::optional<std::string> cutToLimit(std::string_view text);

}  // namespace chatLines
