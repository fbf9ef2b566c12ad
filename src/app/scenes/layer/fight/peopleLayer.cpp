#include "app/scenes/layer/fight/peopleLayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/layer/fight/fightLayer.h"
#include "engine/core/Logger.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

// Classes of a change of HP, in thousandths of the combatant's greatest HP.
constexpr double HEAVY_LOSS = -200;
constexpr engine::Color3B HEAVY{255, 255, 0};
constexpr engine::Color3B LOSS{255, 0, 0};
constexpr engine::Color3B GAIN{0, 255, 0};
constexpr engine::Color3B MP_GAIN{0, 100, 255};
constexpr float BIG = 40;
constexpr float SMALL = 32;

std::uint8_t opacityOf(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// A number as the bars and texts show it: whole numbers without a fraction.
std::string shown(double v) {
  if (std::isfinite(v) && std::fabs(v) < 9.0e15 && v == std::floor(v))
    return std::to_string(static_cast<long long>(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

// The text of a number as the server sent it.
std::string sentText(const Value& v) {
  return v.isString() ? std::string(v.textView()) : v.numberText();
}

}  // namespace

peopleLayer::peopleLayer(const combatant& who, fightLayer* view)
    : myLayer(NAME), data(who), fightState(COMBAT_START), parent(view), origin(getPosition()) {
  onReply(CMD_FIGHT_DAMAGE, &peopleLayer::onFightDamage);
  onReply(CMD_FIGHT_TARGET, &peopleLayer::onFightTarget);
  onReply(CMD_FIGHT_ATTRIB, &peopleLayer::onFightAttrib);

  // 1. Both layouts; only the camp's is used.
  ownLayout = engine::LayoutLoader::createNode(LAYOUT_OWN);
  enemyLayout = engine::LayoutLoader::createNode(LAYOUT_ENEMY);
  if (own() || data.camp == 2) {
    const tags& t = own() ? OWN_TAGS : ENEMY_TAGS;
    layout = own() ? ownLayout.get() : enemyLayout.get();
    if (layout) {
      panel = engine::findByTag<engine::Widget>(layout, t.panel);
      nameText = engine::findByTag<engine::Text>(layout, t.name);
      levelText = engine::findByTag<engine::Text>(layout, t.level);
      hpBar = engine::findByTag<engine::LoadingBar>(layout, t.hpBar);
      hpText = engine::findByTag<engine::Text>(layout, t.hpText);
      mpBar = engine::findByTag<engine::LoadingBar>(layout, t.mpBar);
      mpText = engine::findByTag<engine::Text>(layout, t.mpText);
      portrait = engine::findByTag<engine::ImageView>(layout, t.portrait);
      if (own()) blood = engine::findByTag<engine::Widget>(layout, t.blood);
    }
    if (panel) {
      panelOrigin = panel->getPosition();
      panelRest = panelOrigin;
      // The grey of a fallen combatant covers the whole panel.
      panel->setCascadeColorEnabled(true);
    } else {
      ENGINE_LOG_WARN("peopleLayer: the layout of camp %d has no panel", data.camp);
    }
  }
  // 2. Draw.
  showData();
  // 3. The numbers, one every half second.
  schedule([this](double) { showMsg(); }, SCHEDULE);
  // 4. A combatant that comes in fallen is grey from the start.
  if (data.hp <= 0) deadEffect();
  // 5. The overlay after the HP.
  changeBloodImage((1 - ratio(data.hp, data.max_hp)) * 255);
}

peopleLayer::~peopleLayer() = default;

double peopleLayer::ratio(double value, double max) {
  if (max > 0) return value / max;
  return value > 0 ? 1 : 0;
}

peopleLayer::floatingNumber peopleLayer::damageNumber(const Value& damage, double maxHp) {
  const double d = numberOf(damage).value_or(0);
  // Without a greatest HP the class goes by the sign alone: a loss is an ordinary hit.
  const double r = maxHp > 0 ? d * 1000 / maxHp : (d < 0 ? -1 : 0);
  if (r < HEAVY_LOSS) return {sentText(damage), HEAVY, BIG, true};
  if (r < 0) return {sentText(damage), LOSS, SMALL, true};
  return {"+" + sentText(damage), GAIN, BIG, false};
}

void peopleLayer::setPanelPosY(float y) {
  if (!panel) return;
  panelRest.y = y;
  panel->setPosition(panel->getPosition().x, y);
}

// ---- Messages

bool peopleLayer::names(const Value& t) const {
  return !data.id.isNil() && t["id"] == data.id;
}

void peopleLayer::onFightDamage(const Value& t) {
  if (!names(t)) return;
  // Fields that are missing or not numbers keep what the card had.
  if (const auto hp = numberOf(t["hp"])) data.hp = *hp;
  if (const auto mp = numberOf(t["mp"])) data.mp = *mp;
  if (const auto level = wholeNumberOf(t["level"])) data.level = static_cast<int>(*level);
  // 2. The number, when there is a change to show.
  if (numberOf(t["damage"])) queue(damageNumber(t["damage"], data.max_hp));
  // 3. HP and level; the MP shows at the next MP message.
  drawLevel();
  drawHp();
  if (own() && fightState == COMBAT_START) changeBloodImage((1 - ratio(data.hp, data.max_hp)) * 255);
  // 4. Fallen.
  if (data.hp <= 0) {
    deadEffect();
    if (!own()) removeEventListener();
  }
}

void peopleLayer::onFightTarget(const Value& t) {
  if (!names(t)) return;
  // Own combatants lunge to the right, enemies to the left.
  movePanel(0, own() ? LUNGE : -LUNGE);
}

void peopleLayer::onFightAttrib(const Value& t) {
  if (t.fieldCount() == 1 && t.entries().empty()) {
    // The fight-state form: the own side's overlay follows it.
    if (!own()) return;
    const std::string_view combat = t["combat"].textView();
    if (combat == "start") {
      fightState = COMBAT_START;
      if (blood) blood->setVisible(true);
    } else if (combat == "end") {
      fightState = COMBAT_END;
      if (blood) blood->setVisible(false);
      changeBloodImage(0);
    }
    return;
  }
  if (!names(t)) return;
  const std::optional<double> mp = numberOf(t["mp"]);
  if (!mp) return;
  if (*mp > data.mp) queue({"+" + shown(*mp - data.mp), MP_GAIN, BIG, false});
  data.mp = *mp;
  if (own()) writeRealMp();
  drawMp();
}

// ---- Drawing

void peopleLayer::showData() {
  if (!layout) return;
  if (nameText) nameText->setString(data.name);
  drawLevel();
  drawHp();
  drawMp();
  if (own()) writeRealMp();
  if (portrait) {
    // Portraits are numbered from 1.
    if (const auto frame = data.image > 0 ? numberImage(PORTRAIT, Value(data.image), ".png") : std::nullopt)
      portrait->loadTexture(*frame, engine::TextureResType::PLIST);
  }
  if (!added) {
    addChild(layout);
    added = true;
  }
}

void peopleLayer::drawHp() {
  if (hpBar) hpBar->setPercent(static_cast<float>(std::clamp(ratio(data.hp, data.max_hp), 0.0, 1.0) * 100));
  if (hpText) hpText->setString(shown(data.hp) + "/" + shown(data.max_hp));
}

void peopleLayer::drawMp() {
  if (mpBar) mpBar->setPercent(static_cast<float>(std::clamp(ratio(data.mp, data.max_mp), 0.0, 1.0) * 100));
  if (mpText) mpText->setString(shown(data.mp) + "/" + shown(data.max_mp));
}

void peopleLayer::drawLevel() {
  if (levelText) levelText->setString("LV." + std::to_string(data.level));
}

void peopleLayer::writeRealMp() {
  if (fightLayer* view = parent.get()) view->realmp = data.mp;
}

void peopleLayer::queue(floatingNumber n) {
  if (msgTable.size() >= MAX_PENDING) msgTable.pop_front();
  msgTable.push_back(std::move(n));
}

void peopleLayer::movePanel(double delay, float first) {
  if (!panel) return;
  // Our MoveBy moves from where the panel is when it starts: a move started during another would
  // leave the panel off its place for good, so the running one is stopped and the panel put back.
  panel->stopActionByTag(PANEL_MOVE);
  panel->setPosition(panelRest);
  std::vector<engine::Ref<engine::FiniteTimeAction>> steps;
  if (delay > 0) steps.push_back(engine::DelayTime::create(delay));
  steps.push_back(engine::MoveBy::create(STEP, engine::Vec2(origin.x + first, origin.y)));
  steps.push_back(engine::MoveBy::create(STEP, engine::Vec2(origin.x - first, origin.y)));
  engine::Ref<engine::Sequence> moves = engine::Sequence::create(std::move(steps));
  moves->setTag(PANEL_MOVE);
  panel->runAction(moves);
}

void peopleLayer::showMsg() {
  if (msgTable.empty() || !layout) return;
  const floatingNumber n = msgTable.front();
  msgTable.pop_front();
  const engine::Vec2 anchor = own() ? engine::Vec2(panelOrigin.x + 60, panelOrigin.y - 20)
                                    : engine::Vec2(panelOrigin.x - 50, panelOrigin.y);
  if (n.hit) {
    // Pushed back from the blow: own combatants to the left, enemies to the right.
    movePanel(RECOIL_DELAY, own() ? -LUNGE : LUNGE);
    auto flash = engine::make<damageEffect>(own() ? "playerdamage" : "npcdamage", this);
    flash->setPosition(own() ? engine::Vec2(panelOrigin.x + 50, panelOrigin.y - 10)
                             : engine::Vec2(panelOrigin.x - 50, panelOrigin.y));
    layout->addChild(flash.get());
  }
  auto label = engine::Text::create(n.text, NUMBER_FONT, n.size);
  label->setTextColor(engine::Color4B{n.color.r, n.color.g, n.color.b, 255});
  label->setTextHorizontalAlignment(engine::TextHAlignment::CENTER);
  label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  label->setPosition(anchor);
  label->setOpacity(0);
  addChild(label.get(), ZORDER_EFFECT);
  label->runAction(engine::Sequence::create(
      engine::FadeIn::create(0.1), engine::MoveBy::create(0.7, engine::Vec2(0, 40)),
      engine::DelayTime::create(0.1), engine::FadeOut::create(0.1), engine::RemoveSelf::create()));
}

void peopleLayer::deadEffect() {
  grey = true;
  if (panel) panel->setColor(COLOR_DISABLE);
}

void peopleLayer::changeBloodImage(double opacity) {
  if (blood) blood->setOpacity(opacityOf(opacity));
}
