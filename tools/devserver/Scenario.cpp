#include "Scenario.h"

#include <fstream>
#include <sstream>

#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "engine/platform/Digest.h"

namespace devserver {

namespace {

std::optional<std::uint32_t> commandId(const std::string& name) {
  for (const auto& entry : cmdTable()) {
    if (entry.name == name) return static_cast<std::uint32_t>(entry.id);
  }
  return std::nullopt;
}

std::string rest(std::istringstream& in) {
  std::string text;
  std::getline(in, text);
  const auto first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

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
  auto fail = [&](const std::string& why) -> std::optional<Scenario> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    if (word == "account") {
      std::string name, password;
      if (!(in >> name >> password)) return fail("account needs a name and a password");
      s.accounts[name] = engine::Digest::md5Hex(password);
    } else if (word == "quicklogin") {
      std::string on;
      in >> on;
      if (on != "on" && on != "off") return fail("quicklogin is on or off");
      s.quickLogin = on == "on";
    } else if (word == "area" || word == "closed") {
      long id = 0;
      if (!(in >> id)) return fail(word + " needs a whole-number id");
      std::string name = rest(in);
      if (name.empty()) return fail(word + " needs a text");
      if (word == "area") {
        s.areas.push_back({id, name});
      } else {
        s.closed[id] = name;
      }
    } else if (word == "recent") {
      long id = 0;
      if (!(in >> id)) return fail("recent needs an area id");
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
    } else {
      return fail("unknown statement " + word);
    }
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
  all << file.rdbuf();
  return parse(all.str(), error);
}

}  // namespace devserver
