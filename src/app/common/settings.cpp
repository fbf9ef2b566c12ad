// The settings record: the saved login and the user's switches, kept in protected storage because the
// password digest is a credential. Older installations kept the same values in a plain file, which
// is taken over once and then removed.
#include <cstdint>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/functions.h"
#include "app/data/playerData.h"
#include "engine/core/Files.h"
#include "engine/core/Logger.h"
#include "engine/platform/ProtectedStorage.h"

namespace {

constexpr std::uint64_t kMaxOldFileBytes = 64 * 1024;

// The spelling has to match what switchField compares with, or saved switches would read back as
// off.
const char* flagText(bool on) { return on ? "true" : "false"; }

// The keys here and in applyRecord must stay the same set; a key changed on one side only would
// lose its value at the next load.
std::optional<std::string> recordText(const playerData& pd) {
  return Body()
      .quoted("user", pd.loginInfo.user)
      .quoted("psw", pd.loginInfo.passwd)
      .quoted("ischat", flagText(pd.setList.chat))
      .quoted("isinfo", flagText(pd.setList.myinfo))
      .quoted("ismusic", flagText(pd.setList.music))
      .quoted("iseffect", flagText(pd.setList.sound))
      .str();
}

// A number is accepted as well, so a user name stored as bare digits still comes back as text. A
// missing field or one of another type gives an empty string.
std::string textField(const Value& record, std::string_view key) {
  const Value& v = record[key];
  return v.isString() || v.isNumber() ? v.asString() : std::string();
}

// Only the exact text "true" is on; any other text is off.
bool switchField(const Value& record, std::string_view key) { return record[key].textView() == "true"; }

// Overwrites the login and all four switches, so a field missing from the record resets its value
// instead of keeping the current one.
void applyRecord(const Value& record) {
  playerData& pd = playerData::getInstance();
  pd.setLoginInfo(textField(record, "user"), textField(record, "psw"));
  pd.setList.chat = switchField(record, "ischat");
  pd.setList.myinfo = switchField(record, "isinfo");
  pd.setList.music = switchField(record, "ismusic");
  pd.setList.sound = switchField(record, "iseffect");
  pd.soundPlay = !pd.setList.sound;
}

// Gives a value only for a table, so callers can read fields from it without checking its type.
std::optional<Value> readRecord(std::string_view text) {
  auto record = parsePayloadRecord(text);
  if (!record || !record->isTable()) return std::nullopt;
  return record;
}

// Takes over the plain file of an earlier installation. The file is removed only once the protected
// record has been written and read back as the same values; until then it stays for the next start.
bool migrateOldFile(const engine::ProtectedStorage& storage) {
  engine::Files& files = engine::Files::shared();
  const std::string path = files.writablePath() + OLD_SETTINGS_FILE;
  if (!files.isFileExist(path)) return false;
  engine::Files::ReadOptions options;
  options.noFollow = true;
  options.maxBytes = kMaxOldFileBytes;
  const std::optional<std::string> text = files.readFile(path, options);
  // Each step runs only if the one before gave a result, so a failed read, a missing brace group
  // and a parse error all end in the one check below. The braces are a view into text, which has
  // to stay alive until they are parsed.
  const std::optional<std::string_view> braces = text ? oldSettingsRecord(*text) : std::nullopt;
  const std::optional<Value> record = braces ? readRecord(*braces) : std::nullopt;
  if (!record) {
    ENGINE_LOG_WARN("settings: the old settings file cannot be read; it is left as it is");
    return false;
  }
  // Applied before the move is attempted, so the old settings are in force for this run even if
  // storage fails.
  applyRecord(*record);

  // Written anew from the player data, not copied from the file, so the stored record has the same
  // layout as one from saveConfig.
  const std::optional<std::string> written = recordText(playerData::getInstance());
  // Storage is read back only after a successful save; a failure of either leaves back empty.
  const std::optional<std::string> back = written && storage.save(*written) ? storage.load() : std::nullopt;
  const std::optional<Value> backRecord = back ? readRecord(*back) : std::nullopt;
  if (!backRecord || !written || *backRecord != *readRecord(*written)) {
    ENGINE_LOG_WARN("settings: could not move the old settings file into protected storage; kept for later");
    // True tells loadConfig's caller that settings were applied, not that the move succeeded.
    return true;
  }
  // A file left behind is not read again while the protected record loads, because loadConfig
  // looks there first.
  if (!files.removeFile(path)) ENGINE_LOG_WARN("settings: the old settings file could not be removed");
  else ENGINE_LOG_INFO("settings: old settings file moved into protected storage");
  return true;
}

}  // namespace

// Returns the first balanced brace group as a view into fileText. Braces inside quotes do not
// count: from `x = {a="}"} y` it takes `{a="}"}`.
std::optional<std::string_view> oldSettingsRecord(std::string_view fileText) {
  const size_t start = fileText.find('{');
  if (start == std::string_view::npos) return std::nullopt;
  int depth = 0;
  char quote = 0;
  for (size_t i = start; i < fileText.size(); ++i) {
    const char c = fileText[i];
    if (quote) {
      // Skips the character after a backslash, so an escaped quote does not end the quoted text.
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') quote = c;
    else if (c == '{') ++depth;
    else if (c == '}' && --depth == 0) return fileText.substr(start, i - start + 1);
  }
  // The text ended with a brace or a quote still open, as in a file cut short.
  return std::nullopt;
}

bool saveConfig() {
  const std::optional<std::string> text = recordText(playerData::getInstance());
  engine::ProtectedStorage storage(engine::ProtectedStorage::defaultPath());
  if (!text || !storage.save(*text)) {
    ENGINE_LOG_WARN("settings: the settings could not be saved");
    return false;
  }
  return true;
}

bool loadConfig() {
  engine::ProtectedStorage storage(engine::ProtectedStorage::defaultPath());
  // A stored record wins over the old file. One that loads but cannot be parsed ends here with
  // false, without falling back to that file.
  if (const std::optional<std::string> stored = storage.load()) {
    const std::optional<Value> record = readRecord(*stored);
    if (!record) {
      ENGINE_LOG_WARN("settings: the settings record cannot be read; nothing changed");
      return false;
    }
    applyRecord(*record);
    return true;
  }
  return migrateOldFile(storage);
}
