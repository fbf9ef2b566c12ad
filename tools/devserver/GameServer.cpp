#include "GameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <tuple>

#include "app/common/Body.h"
#include "app/common/Frame.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "engine/core/Logger.h"
#include "engine/platform/Digest.h"

namespace devserver {

namespace {

void nonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

std::string_view nameOf(std::uint32_t msg) {
  std::string_view n = cmdName(static_cast<int>(msg));
  return n.empty() ? std::string_view("?") : n;
}

}  // namespace

GameServer::GameServer(Scenario s, int loginPort, int areaPort, Clock* given)
    : scenario(std::move(s)),
      random(std::random_device{}()),
      clock(given ? given : &ownClock),
      theWorld(scenario.seed,
               scenario.character.empty() ? Value() : *parsePayloadRecord(scenario.character)) {
  loginListen.port = loginPort;
  areaListen.port = areaPort;
  areaListen.area = true;
  Value worn = Value::table(), bag = Value::table();
  for (const auto& [slot, body] : scenario.worn) worn.set(slot, *parsePayloadRecord(body));
  for (const std::string& body : scenario.bag) bag.push(*parsePayloadRecord(body));
  theWorld.setStartItems(std::move(worn), std::move(bag));
  Value skills = Value::table();
  for (const std::string& body : scenario.skills) skills.push(*parsePayloadRecord(body));
  theWorld.setStartSkills(std::move(skills));
  Value templates = Value::table(), others = Value::table();
  for (const std::string& body : scenario.templates) {
    Value item = *parsePayloadRecord(body);
    templates.set(item["ItemID"].asString(), item);
  }
  for (const auto& [key, body] : scenario.others) others.set(key, *parsePayloadRecord(body));
  theWorld.setItemTemplates(std::move(templates));
  theWorld.setOthersItems(std::move(others));
  Value recipes = Value::table();
  for (const std::string& body : scenario.recipes) recipes.push(*parsePayloadRecord(body));
  theWorld.setRecipes(std::move(recipes));
  for (const auto& [account, level] : scenario.levels) theWorld.player(account).character.set("level", Value(level));
  theWorld.setPaySandbox(scenario.paySandbox);
  for (const auto& [account, r] : scenario.roles) {
    roleSteps.preset(account, {r.name, r.gender, r.family});
    theWorld.setRole(account, r.name, r.gender, r.family);
  }
}

GameServer::~GameServer() {
  for (auto& c : clients) ::close(c->fd);
  for (listener* l : {&loginListen, &areaListen})
    if (l->fd >= 0) ::close(l->fd);
}

bool GameServer::open(listener& l, int port) {
  l.fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (l.fd < 0) return false;
  int yes = 1;
  setsockopt(l.fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  // Loopback only: this server is for the developer's own machine and the tests.
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(l.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(l.fd, 16) != 0) {
    ENGINE_LOG_ERROR("devserver: cannot listen on %s:%d: %s", HOST, port, std::strerror(errno));
    return false;
  }
  socklen_t len = sizeof addr;
  getsockname(l.fd, reinterpret_cast<sockaddr*>(&addr), &len);
  l.port = ntohs(addr.sin_port);
  nonBlocking(l.fd);
  return true;
}

bool GameServer::start() {
  if (!open(loginListen, loginListen.port) || !open(areaListen, areaListen.port)) return false;
  ENGINE_LOG_INFO("devserver: login server on %s:%d, area server on %s:%d", HOST, loginListen.port, HOST,
                  areaListen.port);
  return true;
}

void GameServer::pump(std::chrono::milliseconds wait) {
  std::vector<pollfd> fds;
  fds.push_back({loginListen.fd, POLLIN, 0});
  fds.push_back({areaListen.fd, POLLIN, 0});
  for (auto& c : clients)
    fds.push_back({c->fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
  if (::poll(fds.data(), fds.size(), static_cast<int>(wait.count())) <= 0) return runTimers();
  if (fds[0].revents & POLLIN) accept(loginListen);
  if (fds[1].revents & POLLIN) accept(areaListen);
  for (std::size_t i = 2; i < fds.size(); ++i) {
    client& c = *clients[i - 2];
    if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) read(c);
    if (!c.closing && !c.out.empty()) write(c);
  }
  for (auto it = clients.begin(); it != clients.end();) {
    if ((*it)->closing) {
      ::close((*it)->fd);
      it = clients.erase(it);
    } else {
      ++it;
    }
  }
  runTimers();
}

void GameServer::accept(const listener& l) {
  for (;;) {
    int fd = ::accept(l.fd, nullptr, nullptr);
    if (fd < 0) return;
    nonBlocking(fd);
    auto c = std::make_unique<client>();
    c->fd = fd;
    c->area = l.area;
    ENGINE_LOG_INFO("devserver: %s client connected", l.area ? "area" : "login");
    clients.push_back(std::move(c));
  }
}

void GameServer::read(client& c) {
  char buf[16384];
  for (;;) {
    ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n > 0) {
      c.in.push(std::string_view(buf, static_cast<std::size_t>(n)));
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      ENGINE_LOG_INFO("devserver: %s client left", c.area ? "area" : "login");
      c.closing = true;
    }
    break;
  }
  while (!c.closing) {
    std::optional<stream::packet> p = c.in.getData();
    if (!p) break;
    handle(c, p->msg, p->data);
  }
}

void GameServer::write(client& c) {
  while (!c.out.empty()) {
    ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
    if (n <= 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) c.closing = true;
      return;
    }
    c.out.erase(0, static_cast<std::size_t>(n));
  }
}

void GameServer::send(client& c, std::uint32_t msg, const std::string& body) {
  if (std::optional<std::string> frame = Frame::write(msg, body)) {
    c.out += *frame;
    write(c);
  }
  if (msg != CMD_PING)
    ENGINE_LOG_INFO("devserver: sent %.*s", static_cast<int>(nameOf(msg).size()), nameOf(msg).data());
}

void GameServer::handle(client& c, std::uint32_t msg, const std::string& body) {
  if (msg == CMD_PING) return send(c, CMD_PING, "{}");
  ENGINE_LOG_INFO("devserver: got %.*s", static_cast<int>(nameOf(msg).size()), nameOf(msg).data());
  if (msg == CMD_LOGIN) return handleLogin(c, body);
  if (!c.loggedIn) return;  // nothing but the login before the login
  if (!c.area && msg == CMD_AREA_LIST) return handleAreaList(c);
  if (!c.area && msg == CMD_SELECT_AREA) return handleSelectArea(c, body);
  if (c.area) {
    RoleScenario::outcome o = roleSteps.handle(c.account, msg, body);
    for (const auto& [replyMsg, replyBody] : o.replies) send(c, replyMsg, replyBody);
    if (o.handled && !o.accepted) return;  // the step keeps waiting
    if (o.accepted) {
      const RoleScenario::role* r = roleSteps.roleOf(c.account);
      theWorld.setRole(c.account, r->name, r->gender, r->family);
    }
    answerInWorld(c, msg, body);
  }
  if (c.area && c.step < scenario.entry.size() && scenario.entry[c.step].await &&
      scenario.entry[c.step].msg == msg) {
    ++c.step;
    runEntry(c);
  }
}

std::string GameServer::areaRecord(const Scenario::area& a) const {
  return *Body().field("Idx", static_cast<long long>(a.id)).quoted("Name", a.name).str();
}

void GameServer::handleLogin(client& c, const std::string& body) {
  std::optional<Value> login = parsePayloadRecord(body);
  if (!login) return send(c, CMD_LOGIN, "{Result=0}");
  if (c.area) {
    // The session login: the id must be one this server handed out, written exactly as it was.
    const Value& id = (*login)["SessionID"];
    const std::string text = id.isNumber() ? id.numberText() : id.asString("");
    auto found = sessions.find(text);
    if (found == sessions.end()) {
      ENGINE_LOG_WARN("devserver: unknown session id; closing the link");
      c.closing = true;
      return;
    }
    if (c.loggedIn) return;  // a second session login on the same link changes nothing
    c.account = found->second.account;
    c.loggedIn = true;
    c.sessionId = text;
    theWorld.player(c.account).areaId = found->second.areaId;
    if (found->second.entryDone) {
      // Back after a renewed link: the player is in the world already and sees no entry again.
      ENGINE_LOG_INFO("devserver: the world entry of this session has ended; not played again");
      c.step = scenario.entry.size();
      return;
    }
    c.step = 0;
    return runEntry(c);
  }
  const std::string passport = (*login)["Passport"].asString("");
  const std::string pwd = (*login)["pwd"].asString("");
  auto account = scenario.accounts.find(passport);
  const bool accountOk = account != scenario.accounts.end() && account->second == pwd;
  const bool deviceOk = scenario.quickLogin && !passport.empty() && pwd == engine::Digest::md5Hex(passport);
  if (!accountOk && !deviceOk) {
    ENGINE_LOG_INFO("devserver: login refused");
    return send(c, CMD_LOGIN, "{Result=0}");
  }
  c.loggedIn = true;
  c.account = passport;
  std::string reply = "{Result=1";
  for (std::size_t i = 0; i < scenario.recent.size(); ++i) {
    // The client reads the slot from the eleventh character of the key.
    reply += ",RecentArea" + std::to_string(i + 1) + "=" + areaRecord(*scenario.findArea(scenario.recent[i]));
  }
  send(c, CMD_LOGIN, reply + "}");
}

void GameServer::handleAreaList(client& c) {
  std::string reply = "{";
  auto last = lastArea.find(c.account);
  const Scenario::area* lastOne = last != lastArea.end() ? scenario.findArea(last->second) : nullptr;
  if (!lastOne && !scenario.areas.empty()) lastOne = &scenario.areas.front();
  if (lastOne) reply += "LastSelectArea=" + areaRecord(*lastOne);
  for (std::size_t i = 0; i < scenario.areas.size(); ++i) {
    // The client reads the list number from the fifth to seventh characters of the key.
    char key[32];
    std::snprintf(key, sizeof key, "Area%03zu", i + 1);
    reply += std::string(reply.size() > 1 ? "," : "") + key + "=" + areaRecord(scenario.areas[i]);
  }
  send(c, CMD_AREA_LIST, reply + "}");
}

void GameServer::handleSelectArea(client& c, const std::string& body) {
  std::optional<Value> choice = parsePayloadRecord(body);
  const long id = choice ? static_cast<long>((*choice)["AreaID"].asInt64(0)) : 0;
  const Scenario::area* area = scenario.findArea(id);
  if (!area) return send(c, CMD_SELECT_AREA, "{Result=0,Message='没有这个服务器'}");
  if (auto closed = scenario.closed.find(id); closed != scenario.closed.end())
    return send(c, CMD_SELECT_AREA, *Body().field("Result", 0).quoted("Message", closed->second).str());
  lastArea[c.account] = id;
  const std::string sessionId = newSessionId();
  sessions[sessionId] = {c.account, id};
  std::string reply = *Body()
                           .field("Result", 1)
                           .quoted("address", HOST)
                           .field("port", areaListen.port)
                           .bare("SessionID", Value::numberWithText(std::stod(sessionId), sessionId))
                           .str();
  send(c, CMD_SELECT_AREA, reply);
}

void GameServer::runEntry(client& c) {
  while (c.step < scenario.entry.size()) {
    const Scenario::step& s = scenario.entry[c.step];
    if (roleSteps.skips(c.account, s)) {
      ++c.step;
      continue;
    }
    if (s.await) break;
    ++c.step;
    push(c, s.msg, roleSteps.bodyFor(s));
  }
  if (c.step >= scenario.entry.size()) {
    if (auto found = sessions.find(c.sessionId); found != sessions.end()) found->second.entryDone = true;
  }
}

void GameServer::push(client& c, std::uint32_t msg, const std::string& body) {
  send(c, msg, theWorld.pushed(c.account, msg, body));
}

void GameServer::answerInWorld(client& c, std::uint32_t msg, const std::string& body) {
  // The world's own answer (its state changes first), then the scenario's lines.
  World::outbox out = theWorld.handleAll(c.account, msg, body);
  for (const auto& [m, b] : out.changes) send(c, m, b);
  for (const auto& [m, b] : out.replies) send(c, m, b);
  for (auto& other : clients) {
    if (other.get() == &c || !other->area || !other->inWorld || other->closing) continue;
    for (const auto& [m, b] : out.others) send(*other, m, b);
  }
  const double now = clock->now();
  for (auto& [seconds, m] : out.later) c.later.emplace_back(now + seconds, std::move(m));
  if (msg == CMD_ENTER_WORLD && !c.inWorld) {
    c.inWorld = true;
    c.worldStart = now;
    c.nextTimed = 0;
    c.due.clear();
    for (const Scenario::repeat& r : scenario.repeats) c.due.push_back(now + r.offset);
  }
  for (const Scenario::reply* r : scenario.repliesTo(msg, body)) {
    if (r->msg != 0) {
      push(c, r->msg, r->body);
    } else {
      startGroup(c, r->group, r->start, now);
    }
  }
  if (msg == CMD_LEAVE_WORLD) {
    c.inWorld = false;
    c.later.clear();
  }
}

void GameServer::startGroup(client& c, const std::string& group, bool start, double at) {
  if (!c.inWorld) return;
  for (std::size_t i = 0; i < scenario.repeats.size(); ++i) {
    if (scenario.repeats[i].group == group) c.due[i] = start ? at + scenario.repeats[i].offset : -1;
  }
}

void GameServer::runTimers() {
  const double now = clock->now();
  struct event {
    double at;
    std::size_t order;  // `at` lines first, then `every` lines, each in file order
    std::uint32_t msg;
    const std::string* body;
  };
  for (auto& owned : clients) {
    client& c = *owned;
    if (!c.inWorld || c.closing) continue;
    std::vector<event> events;
    const auto& timeds = scenario.timeds;
    for (; c.nextTimed < timeds.size() && c.worldStart + timeds[c.nextTimed].at <= now; ++c.nextTimed) {
      const Scenario::timed& t = timeds[c.nextTimed];
      events.push_back({c.worldStart + t.at, c.nextTimed, t.msg, &t.body});
    }
    for (std::size_t i = 0; i < scenario.repeats.size(); ++i) {
      const Scenario::repeat& r = scenario.repeats[i];
      if (c.due[i] < 0 || c.due[i] > now) continue;
      events.push_back({c.due[i], timeds.size() + i, r.msg, &r.body});
      // A push missed while the server was held up is not made up for: the next one is after now.
      c.due[i] += r.period * (std::floor((now - c.due[i]) / r.period) + 1);
    }
    std::sort(events.begin(), events.end(), [](const event& a, const event& b) {
      return std::tie(a.at, a.order) < std::tie(b.at, b.order);
    });
    for (const event& e : events) push(c, e.msg, *e.body);
    // The world's own later messages, in the order they were made.
    for (auto it = c.later.begin(); it != c.later.end();) {
      if (it->first > now) {
        ++it;
        continue;
      }
      send(c, it->second.first, it->second.second);
      it = c.later.erase(it);
    }
  }
}

std::string GameServer::newSessionId() {
  // 18 digits: more than a double holds exactly, so the client must send back the text it received.
  std::uniform_int_distribution<int> first(1, 9), digit(0, 9);
  std::string id(1, static_cast<char>('0' + first(random)));
  while (id.size() < 18) id += static_cast<char>('0' + digit(random));
  return id;
}

}  // namespace devserver
