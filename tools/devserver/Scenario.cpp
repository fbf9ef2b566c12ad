/*
 * Turns the text of a scenario into a Scenario value in one pass over its lines, then answers
 * lookups on that value. load reads a whole file and hands it to parse, which picks a branch by
 * the first word of a line and stops at the first bad one with its number. Checks that need the
 * whole text, such as a reply naming a group defined further down, run after the loop. Record
 * bodies are parsed only to check them and are kept as text.
 */
#include "Scenario.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/data/playerData.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "engine/platform/Digest.h"

namespace devserver {

namespace {

// Searches the command table from its start; the name must match exactly, case included, and an
// unknown one gives nothing.
std::optional<std::uint32_t> commandId(const std::string& name) {
  for (const auto& entry : cmdTable()) {
    if (entry.name == name) return static_cast<std::uint32_t>(entry.id);
  }
  return std::nullopt;
}

// Takes what is left of a line after the words already read. Only leading blanks are cut, so
// blanks at the end stay in the text. With "area 3" read, "  North Gate" gives "North Gate"; a
// line with nothing more gives an empty string.
std::string rest(std::istringstream& in) {
  std::string text;
  std::getline(in, text);
  const auto first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first);
}

// A number of seconds: a finite decimal, not negative.
std::optional<double> seconds(const std::string& word) {
  // strtod consumes nothing from an empty word and leaves `end` on its terminator, so without this
  // test a missing number would read as 0.
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // The `*end` test refuses trailing characters, as in "5s"; isfinite refuses "inf" and "nan",
  // which strtod accepts.
  if (!end || *end || !std::isfinite(v) || v < 0) return std::nullopt;
  return v;
}

// A command name and its body from the rest of a line; a message for the line when either is bad.
std::optional<std::string> readMessage(const std::string& name, std::istringstream& in, std::uint32_t& msg,
                                       std::string& body) {
  // The result is the error text, so an empty optional means success. `msg` and `body` may already
  // be written when an error is returned, so callers must drop them then.
  if (name.empty()) return "a command name is missing";
  std::optional<std::uint32_t> id = commandId(name);
  if (!id) return "unknown command " + name;
  msg = *id;
  body = rest(in);
  // A message without fields can be written as the command name alone.
  if (body.empty()) body = "{}";
  if (!parsePayloadRecord(body)) return "the body of " + name + " is not a readable record";
  return std::nullopt;
}

// Looks at the prefix only, to tell a command from a condition in a reply line; whether the
// command exists is checked later through commandId.
bool isCommandName(const std::string& word) {
  return word.rfind("CMD_", 0) == 0;
}

// The text a field of a body reads as, for the condition of a reply line.
std::string fieldText(const Value& v) {
  // Any other kind of value, such as a nested record, reads as empty text and so equals only a
  // condition with an empty value.
  if (v.isNumber()) return v.numberText();
  if (v.isString()) return v.asString();
  if (v.isBool()) return v.asBool() ? "true" : "false";
  return {};
}

}  // namespace

// The pointers lead into `replies`, so they hold only while that vector is neither changed nor
// destroyed.
std::vector<const Scenario::reply*> Scenario::repliesTo(std::uint32_t msg, const std::string& body) const {
  std::vector<const reply*> out;
  std::optional<Value> data;
  bool parsed = false;
  for (const reply& r : replies) {
    if (r.request != msg) continue;
    if (!r.key.empty()) {
      // The body is parsed at most once per call, and only if a line for this request has a
      // condition. The flag is separate from `data` because a failed parse also leaves `data`
      // empty and would otherwise be repeated.
      if (!parsed) {
        data = parsePayloadRecord(body);
        parsed = true;
      }
      const Value* field = data ? data->find(r.key) : nullptr;
      // With an unreadable body or a missing field a conditional line is passed over; lines
      // without a key still answer.
      if (!field || fieldText(*field) != r.value) continue;
    }
    out.push_back(&r);
  }
  return out;
}

// Gives the first area with the id, as a pointer into `areas`, or null when there is none.
const Scenario::area* Scenario::findArea(long id) const {
  for (const auto& a : areas) {
    if (a.id == id) return &a;
  }
  return nullptr;
}

std::optional<Scenario> Scenario::parse(const std::string& text, std::string* error) {
  Scenario s;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Reads `number` at the time of the call, so the checks after the loop can set it to the line
  // they mean. `error` may be null.
  auto fail = [&](const std::string& why) -> std::optional<Scenario> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    // Lines that end in CR LF keep the CR after getline; left in place it would become part of the
    // last word or body.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    // Blank and comment lines are skipped after being counted, so reported numbers match the file.
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "account") {
      std::string name, password;
      if (!(in >> name >> password)) return fail("account needs a name and a password");
      // Only the digest is kept. A second line for the same account replaces the first.
      s.accounts[name] = engine::Digest::md5Hex(password);
    } else if (word == "quicklogin") {
      std::string on;
      in >> on;
      if (on != "on" && on != "off") return fail("quicklogin is on or off");
      s.quickLogin = on == "on";
    } else if (word == "paysandbox") {
      std::string on;
      in >> on;
      if (on != "on" && on != "off") return fail("paysandbox is on or off");
      s.paySandbox = on == "on";
    } else if (word == "area" || word == "closed") {
      long id = 0;
      if (!(in >> id)) return fail(word + " needs a whole-number id");
      std::string name = rest(in);
      if (name.empty()) return fail(word + " needs a text");
      if (word == "area") {
        s.areas.push_back({id, name});
      } else {
        // A later line for the same id replaces the message, while area lines are all kept in
        // order.
        s.closed[id] = name;
      }
    } else if (word == "recent") {
      long id = 0;
      if (!(in >> id)) return fail("recent needs an area id");
      // Tested before the push, so the fifth id is accepted and the sixth refused. Whether the
      // area exists is checked after the loop, as its line may come later.
      if (s.recent.size() >= 5) return fail("at most five recent areas");
      s.recent.push_back(id);
    } else if (word == "send" || word == "await") {
      std::string name;
      in >> name;
      std::optional<std::uint32_t> id = commandId(name);
      if (!id) return fail("unknown command " + name);
      step st{word == "await", *id, word == "send" ? rest(in) : std::string()};
      if (!st.await) {
        if (st.body.empty()) st.body = "{}";
        if (!parsePayloadRecord(st.body)) return fail("the body of " + name + " is not a readable record");
      }
      s.entry.push_back(std::move(st));
    } else if (word == "role") {
      role r;
      std::string account;
      if (!(in >> account >> r.name >> r.gender >> r.family))
        return fail("role needs an account, a name, a gender and a sect");
      if (r.gender != 1 && r.gender != 2) return fail("the gender of a role is 1 or 2");
      if (!selectFamilyLayer::familyName(r.family)) return fail("unknown sect " + r.family);
      s.roles[account] = std::move(r);
    } else if (word == "level") {
      std::string account, n;
      in >> account >> n;
      char* end = nullptr;
      const long v = std::strtol(n.c_str(), &end, 10);
      // A number too large for long is clamped by strtol to the largest long and fails the upper
      // bound, so the cast to int below loses nothing.
      if (account.empty() || n.empty() || !end || *end || v < 1 || v > 999)
        return fail("level needs an account and a whole number from 1 to 999");
      s.levels[account] = static_cast<int>(v);
    } else if (word == "recipe") {
      std::string body = rest(in);
      std::optional<Value> recipe = parsePayloadRecord(body);
      if (!recipe || !recipe->get("value").isNumber() || !recipe->get("target")["ItemID"].isNumber())
        return fail("the recipe is not a record with a value and a target with an ItemID");
      for (const char* key : {"item1", "item2", "item3"}) {
        const Value& ingredient = recipe->get(key);
        // Each ingredient may be absent, also with a gap, such as item1 and item3 without item2;
        // one that is present must be complete.
        if (ingredient.isNil()) continue;
        if (!ingredient["ItemID"].isNumber() || ingredient["count"].asInt64(0) < 1)
          return fail(std::string("the recipe's ") + key + " needs an ItemID and a count of at least 1");
      }
      for (const std::string& other : s.recipes)
        if (parsePayloadRecord(other)->get("value") == recipe->get("value"))
          return fail("the recipe's value is given twice");
      s.recipes.push_back(std::move(body));
    } else if (word == "character") {
      s.character = rest(in);
      if (!parsePayloadRecord(s.character)) return fail("the character is not a readable record");
    } else if (word == "worn") {
      std::string slot;
      in >> slot;
      if (playerData::partNumber(slot) == 0) return fail("unknown slot " + slot);
      std::string body = rest(in);
      std::optional<Value> item = parsePayloadRecord(body);
      if (!item) return fail("the worn item is not a readable record");
      // A record without fields stands for an empty slot and has no type to compare.
      if (item->fieldCount() > 0 && item->get("type").asInt(0) != playerData::partNumber(slot))
        return fail("the worn item's type is not the part number of " + slot);
      s.worn.emplace_back(slot, std::move(body));
    } else if (word == "bag") {
      std::string body = rest(in);
      std::optional<Value> item = parsePayloadRecord(body);
      if (!item || !item->get("ItemID").isNumber())
        return fail("the bag item is not a record with an ItemID");
      s.bag.push_back(std::move(body));
    } else if (word == "template") {
      std::string body = rest(in);
      std::optional<Value> item = parsePayloadRecord(body);
      if (!item || !item->get("ItemID").isNumber())
        return fail("the template item is not a record with an ItemID");
      s.templates.push_back(std::move(body));
    } else if (word == "other") {
      std::string idx, slot;
      in >> idx >> slot;
      // Wrapping the word in a record, as in "{v=7}", lets the payload parser decide what counts
      // as a number.
      std::optional<Value> id = parsePayloadRecord("{v=" + idx + "}");
      if (!id || !id->get("v").isNumber()) return fail("the other player's idx is no number");
      if (playerData::partNumber(slot) == 0) return fail("unknown slot " + slot);
      std::string body = rest(in);
      if (!parsePayloadRecord(body)) return fail("the other player's item is not a readable record");
      // The key joins the idx as written with the part number: idx 7 and a slot whose part number
      // is 3 give "7/3".
      s.others.emplace_back(idx + "/" + std::to_string(playerData::partNumber(slot)), std::move(body));
    } else if (word == "skill") {
      std::string body = rest(in);
      std::optional<Value> sk = parsePayloadRecord(body);
      if (!sk || !sk->get("long").isString() || sk->get("long").textView().empty())
        return fail("the skill is not a record with a name (long)");
      // Stored skills have all parsed before, so the result can be used directly.
      for (const std::string& other : s.skills)
        if (parsePayloadRecord(other)->get("long") == sk->get("long")) return fail("the skill is given twice");
      if (s.skills.size() >= 99) return fail("at most 99 skills");
      s.skills.push_back(std::move(body));
    } else if (word == "seed") {
      std::string n;
      in >> n;
      char* end = nullptr;
      const unsigned long long v = std::strtoull(n.c_str(), &end, 10);
      // strtoull accepts a minus sign and wraps the value, turning "-1" into the largest number,
      // so the sign is refused here.
      if (n.empty() || n[0] == '-' || !end || *end) return fail("seed needs a whole number");
      s.seed = v;
    } else if (word == "reply") {
      reply r;
      // Kept for the group check after the loop, which must still name this line.
      r.line = number;
      std::string request, next;
      in >> request;
      std::optional<std::uint32_t> id = commandId(request);
      if (!id) return fail("unknown command " + request);
      r.request = *id;
      in >> next;
      // The second word decides the form of the line: a command, start or stop follows directly,
      // and any other word must be a condition standing before one of these.
      if (!next.empty() && !isCommandName(next) && next != "start" && next != "stop") {
        const auto eq = next.find('=');
        // An empty key is refused because it would mean a line without a condition. Only the first
        // '=' splits, so "a=b=c" gives key "a" and value "b=c".
        if (eq == std::string::npos || eq == 0)
          return fail("reply expects <key>=<value>, a command, start or stop");
        r.key = next.substr(0, eq);
        r.value = next.substr(eq + 1);
        // Strips one matching pair of quotes, so idx='7' compares with 7. The size test keeps a
        // lone quote from counting as both ends.
        if (r.value.size() >= 2 && (r.value.front() == '\'' || r.value.front() == '"') &&
            r.value.back() == r.value.front())
          r.value = r.value.substr(1, r.value.size() - 2);
        next.clear();
        in >> next;
      }
      if (next == "start" || next == "stop") {
        // `msg` stays 0 here, which marks the line as a start or stop in the check after the loop.
        r.start = next == "start";
        in >> r.group;
        if (r.group.empty()) return fail("reply " + next + " needs a group");
      } else {
        std::optional<std::string> bad = readMessage(next, in, r.msg, r.body);
        if (bad) return fail(*bad);
      }
      s.replies.push_back(std::move(r));
    } else if (word == "at") {
      timed t;
      std::string when, name;
      in >> when >> name;
      std::optional<double> at = seconds(when);
      if (!at) return fail("at needs a number of seconds");
      t.at = *at;
      if (std::optional<std::string> bad = readMessage(name, in, t.msg, t.body)) return fail(*bad);
      s.timeds.push_back(std::move(t));
    } else if (word == "every") {
      repeat r;
      std::string first;
      in >> first;
      std::string periodWord = first;
      // A first word that does not read as seconds is the group: "every 5 0" has none, "every rain
      // 5 0" has "rain". A group name therefore cannot itself be a number of seconds.
      if (!first.empty() && !seconds(first)) {
        r.group = first;
        periodWord.clear();
        in >> periodWord;
      }
      std::string offsetWord, name;
      in >> offsetWord >> name;
      std::optional<double> period = seconds(periodWord), offset = seconds(offsetWord);
      if (!period || *period < 0.01) return fail("every needs a period of at least 0.01 seconds");
      if (!offset) return fail("every needs an offset in seconds");
      r.period = *period;
      r.offset = *offset;
      if (std::optional<std::string> bad = readMessage(name, in, r.msg, r.body)) return fail(*bad);
      s.repeats.push_back(std::move(r));
    } else {
      return fail("unknown statement " + word);
    }
  }
  // Stable, so lines of equal time keep file order: times 5, 2, 5 become the second line, the
  // first, then the third.
  std::stable_sort(s.timeds.begin(), s.timeds.end(),
                   [](const timed& a, const timed& b) { return a.at < b.at; });
  std::set<std::string> groups;
  // Lines without a group add an empty name, which no start or stop can match since its group was
  // required above.
  for (const repeat& r : s.repeats) groups.insert(r.group);
  for (const reply& r : s.replies) {
    // Makes fail report the reply's own line instead of the last line read.
    number = r.line;
    if (r.msg == 0 && !groups.count(r.group)) return fail("no every line of the group " + r.group);
  }
  for (long id : s.recent) {
    if (!s.findArea(id)) return fail("recent area " + std::to_string(id) + " is not an area");
  }
  return s;
}

std::optional<Scenario> Scenario::load(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    if (error) *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream all;
  // An empty file adds nothing, and parse then returns a scenario with its default values.
  all << file.rdbuf();
  return parse(all.str(), error);
}

}  // namespace devserver
