#include "RoleScenario.h"

#include <regex>

#include "app/common/Body.h"
#include "app/common/ParseScriptData.h"
#include "app/common/cmd.h"
#include "app/scenes/layer/createRoleLayer.h"
#include "app/scenes/layer/selectFamilyLayer.h"
#include "engine/core/Logger.h"

namespace devserver {

namespace {

struct sect {
  const char* code;
  const char* desc;
};

constexpr sect SECTS[] = {
    {"emei", "峨嵋派立于峨嵋金顶，门下多为女弟子，剑法轻灵，身法飘逸。"},
    {"wudu", "五毒教隐于苗疆深山，擅用奇毒蛊术，令江湖中人闻之色变。"},
    {"wuyue", "五岳剑派同气连枝，剑法各具气象，以正道自居。"},
    {"gumu", "古墓派居于终南山下古墓之中，武功阴柔，轻功冠绝天下。"},
    {"tangmen", "唐门世居蜀中，暗器与机关之术独步武林。"},
    {"quanzhen", "全真教道法自然，内功纯正，剑阵精妙。"},
    {"shaolin", "少林派为天下武学之源，七十二绝技博大精深。"},
    {"wudang", "武当派以柔克刚，太极之道圆转如意，后发先至。"},
    {"longmen", "龙门镖局走南闯北，刀法沉雄，重信守诺。"},
    {"gaibang", "丐帮弟子遍布天下，掌法刚猛，棒法奇巧。"},
    {"riyue", "日月神教雄踞黑木崖，行事不拘正邪，武功诡奇。"},
    {"xiaoyao", "逍遥派超然物外，武功讲求自在随心，深不可测。"},
};

const std::regex ROLE_BODY("^\\{RoleName=([^,]*), Gender=([0-9]+)\\}$");
const std::regex FAMILY_BODY("^\\{Family=([^}]*)\\}$");

std::string hint(const std::string& text) {
  return *Body().quoted("message", text).str();
}

}  // namespace

std::string RoleScenario::familyChoice() {
  Body body;
  for (std::size_t i = 0; i < std::size(SECTS); ++i) {
    body.field(
        "Family" + std::to_string(i + 1),
        *parsePayloadRecord(*Body().quoted("Desc", SECTS[i].desc).quoted("short", SECTS[i].code).str()));
  }
  return *body.str();
}

const RoleScenario::role* RoleScenario::roleOf(const std::string& account) const {
  auto found = roles.find(account);
  return found == roles.end() ? nullptr : &found->second;
}

void RoleScenario::preset(const std::string& account, role r) {
  r.premade = true;
  roles[account] = std::move(r);
}

int RoleScenario::sectNumber(const std::string& code) {
  for (std::size_t i = 0; i < std::size(SECTS); ++i)
    if (code == SECTS[i].code) return static_cast<int>(i + 1);
  return 0;
}

bool RoleScenario::skips(const std::string& account, const Scenario::step& step) const {
  const role* r = roleOf(account);
  if (!r) return false;
  if (r->premade && (step.msg == CMD_NOTIFY_SHOW || step.msg == CMD_NOTIFY_CLICK)) return true;
  if (step.msg == CMD_WHO_ARE_YOU || step.msg == CMD_CREATE_ROLE) return true;
  if (step.msg == CMD_CHOICE_FAMILY || step.msg == CMD_JOIN_FAMILY) return !r->family.empty();
  return false;
}

std::string RoleScenario::bodyFor(const Scenario::step& step) const {
  if (step.msg == CMD_CHOICE_FAMILY && step.body == "{}") return familyChoice();
  return step.body;
}

RoleScenario::outcome RoleScenario::handle(const std::string& account, std::uint32_t msg,
                                           const std::string& body) {
  outcome out;
  std::smatch m;
  if (msg == CMD_CREATE_ROLE) {
    out.handled = true;
    const bool form = std::regex_match(body, m, ROLE_BODY);
    const std::string name = form ? m[1].str() : std::string();
    const int gender = form && m[2].length() == 1 ? m[2].str()[0] - '0' : 0;
    bool taken = false;
    for (const auto& [other, r] : roles) taken = taken || (other != account && r.name == name);
    if (!form || (gender != 1 && gender != 2) || createRoleLayer::confirmTip(name)) {
      ENGINE_LOG_INFO("devserver: role refused");
      out.replies = {{CMD_HINT_WINDOW, hint("角色名称不合法")}, {CMD_WHO_ARE_YOU, "{}"}};
    } else if (taken) {
      out.replies = {{CMD_HINT_WINDOW, hint("该角色名称已被使用")}, {CMD_WHO_ARE_YOU, "{}"}};
    } else {
      roles[account] = {name, gender, ""};
      out.accepted = true;
    }
  } else if (msg == CMD_JOIN_FAMILY) {
    out.handled = true;
    auto found = roles.find(account);
    const bool known = std::regex_match(body, m, FAMILY_BODY) && selectFamilyLayer::familyName(m[1].str());
    if (found == roles.end() || !known) {
      out.replies = {{CMD_JOIN_FAMILY, "{result=0}"}};
    } else {
      found->second.family = m[1].str();
      out.replies = {{CMD_JOIN_FAMILY, "{result=1}"}};
      out.accepted = true;
    }
  }
  return out;
}

}  // namespace devserver
