// Plain functions shared by many screens: the settings record, text helpers for chat and role names,
// the item count label, screen classes by short name, and the version and account data handed to the
// channel SDK. They keep no state of their own except the settings record.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Value;
namespace engine {
class Node;
}

// ---- Settings ----
// The six settings (saved account, password digest and four switches) are kept in protected storage.

// The plain settings file of earlier installations, in the writable folder.
inline constexpr const char* OLD_SETTINGS_FILE = "set.dat";

// Writes the six values, as the player data holds them now, to protected storage. False (and the
// previous record kept) when the record cannot be written.
bool saveConfig();

// Reads the record and applies it to the player data: the saved login, the four switches and
// soundPlay. Without a record, the old plain file is read once as data, moved into protected storage
// and deleted. A record or file that cannot be read changes nothing, and the file stays. True when a
// record or file was applied.
bool loadConfig();

// The record text of an old settings file: from its first "{" to the matching "}", quotes respected.
// Nothing when there is no complete record.
std::optional<std::string_view> oldSettingsRecord(std::string_view fileText);

// ---- Text functions (UTF-8 byte strings in and out) ----

// Length in bytes of the longest beginning of `text` made of whole characters and at most `limit`
// bytes long; the whole length when the text fits. A character's size is read from its first byte
// alone, and a character cut short by the end of the text ends there.
int getlenutf8(std::string_view text, int limit);

// Typed brackets become the bytes 1 and 2 so that they cannot open rich-text markup, and back.
std::string bracket2special(std::string_view text);
std::string special2bracket(std::string_view text);

// Each emote code ("#" and all the digits after it) becomes its image markup. One pass from left to
// right; replacements are not scanned again.
std::string num2expression(std::string_view text);

// Prepares typed text for a single-quoted body field: "\" doubles, a double quote gets a backslash,
// and a single quote becomes U+2018 so that it cannot end the field.
std::string special2string(std::string_view text);

// True when the text holds a character that a bare body value cannot carry (quotes, backslash, slash,
// blanks, line breaks, and , ; = { } [ ]).
bool haveSpecial(std::string_view text);

// The text without leading and trailing blanks (ASCII white space and the ideographic space).
std::string trimBlanks(std::string_view text);
// True when the text is empty or only blanks.
bool isBlankText(std::string_view text);

// The text as a plain file name, or nothing: 1 to 64 characters of ASCII letters, digits, '_', '-'
// and '.', not starting with a dot and never "..". Names the server gives for pictures go through it
// before they become part of a resource path, so no name can reach another folder.
std::optional<std::string> plainFileName(std::string_view text);
// The same for a field of a reply: only a text can be a file name.
std::optional<std::string> plainFileName(const Value& name);

// True when the font (a resource path, as text widgets name it) has a glyph for every character of the
// text, so that none of it would show as an empty box. A font that cannot be opened refuses nothing.
bool fontCanDraw(std::string_view text, const std::string& fontName);

// True when the text holds an entry of the banned-word list.
bool isFilterWord(std::string_view text);

// ---- Labels ----

// On a text label: "x" and the count when the count (read as a number, 0 when it is not one) is above
// 1, an empty text otherwise. Any other node only logs "setLabelCount: not Label widget".
void setLabelCount(engine::Node* label, const Value& count);

// ---- Times and numbered images ----

// Whole seconds of a time the server sends: a number, or a text that reads as one. A fraction is cut
// off; anything below zero, NaN and anything that is not a number count as 0; it is held below 1e12.
std::int64_t wholeSeconds(const Value& time);

// "%02d:%02d:%02d" of a number of seconds: hours, minutes of the rest, seconds of the rest (3725 gives
// "01:02:05"); below zero shows as 0.
std::string formatHms(std::int64_t seconds);

// The image name `prefix`, the number, `suffix` ("head/head", 3, ".png" gives "head/head3.png"), when
// `number` is a whole number from 0 to 999999999 (or a text that reads as one); nothing otherwise. The
// digits are written here, so a value from the server can only ever name one of the numbered images.
std::optional<std::string> numberImage(std::string_view prefix, const Value& number, std::string_view suffix);

// ---- Modules ----

// The class registered for the module whose path contains `name` (see moduleRegistry), or nullptr
// with the line "can't find module: <name>" when there is none. The typed form also gives nullptr,
// with its own line, when the class registered there is not a `Class`.
const std::any* reloadModule(std::string_view name);
void logModuleClassMismatch(std::string_view name);
template <class Class>
const Class* reloadModule(std::string_view name) {
  const std::any* found = reloadModule(name);
  if (!found) return nullptr;
  const Class* typed = std::any_cast<Class>(found);
  if (!typed) logModuleClassMismatch(name);
  return typed;
}

// ---- Version and account ----

// The application's version number: the build's APP_VERSION on the desktop and on iOS, the installed
// package's version code on Android (nothing when the platform cannot tell), nothing elsewhere.
std::optional<int> getAppVersion();

// The six values the SDK's analytics login takes: the saved account, the character's name, level, age
// and gender, and the login channel's origin.
struct accountInformation {
  std::string user;
  std::string shortName;  // `short` of the attribute record
  int level = 0;
  int age = 0;
  int gender = 0;
  std::string comefrom;
};
accountInformation getAccountInformation();

// ---- Debugging ----

// Prints a record to the console, one key and value per line, texts quoted, nested records indented
// by four blanks per level. Secrets are masked by the logger as on every line.
void printTable(const Value& value);
// The same lines joined by line breaks, without printing them.
std::string tableText(const Value& value);
