/*
 * Builds the sect screen and turns its buttons into windows or requests. The ranking button only
 * sends the player's familyid; the list opens later, when the reply reaches onRankFamilyToplist.
 * The prestige button hands this screen to its window, whose flag then decides which of the two
 * shows a ranking reply.
 */
#include "app/scenes/layer/family/familyLayer.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/data/playerData.h"
#include "app/scenes/familyRequests.h"
#include "app/scenes/layer/family/familyPay.h"
#include "app/scenes/layer/family/familyPrestige.h"
#include "app/scenes/layer/pk/rankLayer.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Scene.h"

familyLayer::familyLayer() : myLayer(NAME, screenForm::screen) {
  onReply(CMD_RANK_FAMILY_TOPLIST, &familyLayer::onRankFamilyToplist);
  onReply(CMD_RED_POINTS, &familyLayer::onRedPoints);

  layout = addCentredLayout(this, LAYOUT);
  sendFamilyPage();
  // Entered before the first refresh, so that the refresh already finds this marker.
  redpoint[REDPOINT] = engine::findByTag(layout, TAG_REDPOINT);
  onRefreshRedpoint();

  onTapped(engine::findByTag(layout, TAG_PRESTIGE),
           [this] { addChild(engine::make<familyPrestige>(this).get(), ZORDER_UI); });
  onTapped(engine::findByTag(layout, TAG_RANKING),
           [] { sendFamilyToplist(playerData::getInstance().propData["familyid"]); });
  onTapped(engine::findByTag(layout, TAG_WORSHIP), [] {
    // Added to the running scene and not to this screen, so removing the screen does not take the
    // window along.
    if (engine::Scene* scene = currentScene()) scene->addChild(engine::make<familyPay>().get(), ZORDER_UI);
  });
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  if (engine::Node* help = engine::findByTag(layout, TAG_HELP)) help->setVisible(false);
}

void familyLayer::onRankFamilyToplist(const Value& reply) {
  if (prestige) return;  // the prestige window's, which hears it next
  addChild(engine::make<rankLayer>(reply, true).get(), ZORDER_UI);
}

void familyLayer::onRedPoints(const Value&) {
  onRefreshRedpoint();
}
