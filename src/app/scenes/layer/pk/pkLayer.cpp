#include "app/scenes/layer/pk/pkLayer.h"

#include <algorithm>
#include <string>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/functions.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/data/recordNumbers.h"
#include "app/scenes/arenaRequests.h"
#include "app/scenes/layer/pk/rankLayer.h"
#include "app/scenes/mainScene.h"
#include "app/ui/helpLayer.h"
#include "app/ui/screenKit.h"
#include "app/ui/warnTip.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace {

void setText(engine::Node* root, int tag, const std::string& text) {
  if (auto* t = engine::findByTag<engine::Text>(root, tag)) t->setString(text);
}

// A counter as the server counts it; a missing or unreadable one counts 0.
long long countOf(const Value& v) {
  return wholeNumberOf(v).value_or(0);
}

constexpr const char* OPPONENT_KEYS[3] = {"item1", "item2", "item3"};

// The opponent whose record is in the panel: what its two buttons send. A panel without a record
// or without an id has none, and its buttons do nothing.
std::optional<Value> opponentId(const Value& record) {
  const Value& idx = record["idx"];
  if (!idx.isNumber()) return std::nullopt;
  return idx;
}

}  // namespace

long long pkLayer::challengePrice(long long fightcount) {
  // Far beyond any real count the price stops growing; it never falls below nothing.
  const long long free = std::clamp<long long>(fightcount, 0, 1'000'000'000'000LL);
  return std::max<long long>(0, (free - 5) * 5 + 10);
}

pkLayer::pkLayer(mainScene* mainPage) : myLayer(NAME, screenForm::screen), main(mainPage) {
  onReply(CMD_RANK_INFO, &pkLayer::onUpdate);
  onReply(CMD_RANK_TOPLIST, &pkLayer::onRankToplist);
  onReply(CMD_RANK_OPPONENTS, &pkLayer::onRankOpponents);
  sendRankInfo();
}

void pkLayer::onUpdate(const Value& reply) {
  // One arena layout at a time: each card builds the screen anew.
  if (engine::Node* old = layout.get()) old->removeFromParent();
  engine::Node* built = addCentredLayout(this, LAYOUT);
  layout = built;

  fightedcount = countOf(reply["fightedcount"]);
  fightcount = countOf(reply["fightcount"]);
  setText(built, TAG_NAME, reply["name"].asString(""));
  setText(built, TAG_LEVEL, reply["level"].asString(""));
  setText(built, TAG_RANK, reply["rankidx"].asString(""));
  setText(built, TAG_FAMILY, reply["family"].asString(""));
  setText(built, TAG_SCORE, reply["score"].asString(""));
  setText(built, TAG_PRIZE, reply["giftgold"].asString("") + PRIZE_UNIT);
  setText(built, TAG_FIGHTED, std::to_string(fightedcount));
  setText(built, TAG_FIGHTS, std::to_string(fightcount));
  if (auto* head = engine::findByTag<engine::ImageView>(built, TAG_HEAD))
    if (std::optional<std::string> frame =
            numberImage(OWN_HEAD, playerData::getInstance().propData["Head_Image"], ".png"))
      head->loadTexture(*frame, engine::TextureResType::PLIST);
  if (engine::Node* hint = engine::findByTag(built, TAG_FREE_HINT)) hint->setVisible(freeChallengeLeft());

  touchButton::attach(engine::findByTag<engine::Widget>(built, TAG_RANKING),
                      [](engine::Widget*, int) { sendRankToplist(); });
  touchButton::attach(engine::findByTag<engine::Widget>(built, TAG_NEW_BATCH),
                      [](engine::Widget*, int) { sendRankOpponents(); });
  closeOnTap(engine::findByTag(built, TAG_EXIT), this);
  touchButton::attach(engine::findByTag<engine::Widget>(built, TAG_HELP), [](engine::Widget*, int) {
    if (engine::Scene* scene = currentScene()) scene->addChild(engine::make<helpLayer>(HELP_PAGE).get(), ZORDER_TIP);
  });
  // The panels' buttons act on the opponent the panel shows, once one is shown.
  panelIds = {};
  for (std::size_t i = 0; i < 3; ++i) {
    engine::Node* panel = engine::findByTag(built, TAG_PANELS[i]);
    if (!panel) continue;
    touchButton::attach(engine::findByTag<engine::Widget>(panel, TAG_CHALLENGE), [this, i](engine::Widget*, int) {
      if (panelIds[i]) onChallenge(*panelIds[i]);
    });
    // The picture answers the end of a touch, without the button behaviour.
    onTapped(engine::findByTag(panel, TAG_PICTURE), [this, i] {
      if (panelIds[i]) openDetails(*panelIds[i]);
    });
  }
  // The opponents shown before go back into the new panels.
  if (opponents) {
    const Value kept = *opponents;
    onRankOpponents(kept);
  }
}

void pkLayer::onRankOpponents(const Value& reply) {
  opponents = reply;  // kept for the next build, also when it comes before the first card
  if (!layout.get()) return;
  for (std::size_t i = 0; i < 3; ++i) onUpdatePlayer(reply[OPPONENT_KEYS[i]], TAG_PANELS[i]);
}

void pkLayer::onUpdatePlayer(const Value& record, int panelTag) {
  engine::Node* built = layout.get();
  engine::Node* panel = built ? engine::findByTag(built, panelTag) : nullptr;
  if (!panel) return;
  setText(panel, TAG_OPPONENT_NAME, record["rolename"].asString(DEFAULT_NAME));
  setText(panel, TAG_OPPONENT_FAMILY, record["family"].asString(DEFAULT_FAMILY));
  setText(panel, TAG_OPPONENT_LEVEL, record["level"].asString(DEFAULT_LEVEL));
  setText(panel, TAG_OPPONENT_RANK, record["rank"].asString(DEFAULT_RANK));
  setText(panel, TAG_OPPONENT_SCORE, record["score"].asString(DEFAULT_SCORE));
  if (auto* head = engine::findByTag<engine::ImageView>(panel, TAG_OPPONENT_HEAD)) {
    const Value& number = record["head_image"].isNil() ? Value(DEFAULT_HEAD) : record["head_image"];
    std::optional<std::string> frame = numberImage(OPPONENT_HEAD, number, ".png");
    if (!frame) frame = numberImage(OPPONENT_HEAD, Value(DEFAULT_HEAD), ".png");
    if (frame) head->loadTexture(*frame, engine::TextureResType::PLIST);
  }

  for (std::size_t i = 0; i < 3; ++i)
    if (TAG_PANELS[i] == panelTag) panelIds[i] = opponentId(record);
}

void pkLayer::onRankToplist(const Value& reply) {
  addChild(engine::make<rankLayer>(reply, false).get(), ZORDER_UI);
}

void pkLayer::onChallenge(const Value& idx) {
  if (!idx.isNumber()) return;
  if (freeChallengeLeft()) {
    sendRankChoiceOpponent(idx);
    openFightView();
    return;
  }
  engine::WeakRef<mainScene> page = main;
  engine::make<warnTip>(
      std::string(PRICE_ASK) + std::to_string(challengePrice(fightcount)) + PRICE_ASK_END,
      [page, idx] {
        sendBoughtChallenge(idx);
        if (mainScene* m = page.get()) m->showFightPage();
      },
      warnTip::Callback{}, screenForm::popup);
}

void pkLayer::openDetails(const Value& idx) {
  Value request = Value::table();
  request.set("idx", idx);
  openScreen("playerDetail", this, request, ZORDER_UI);
}

void pkLayer::openFightView() {
  // The fight view becomes the page: the hall goes, and the arena with it.
  if (mainScene* m = main.get()) m->showFightPage();
}
