#include "app/scenes/layer/lantern/firstLayer.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/screenFactory.h"
#include "app/common/touchButton.h"
#include "app/scenes/offerRequests.h"
#include "app/ui/rewardCells.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

firstLayer::firstLayer() : popupLayer(NAME, LAYOUT) {
  onReply(CMD_RECHARGE_FIRST, &firstLayer::onRechargeFirst);
  // The window waits for the full reply.
  layout->setVisible(false);
  closeOnTap(widget<engine::Node>(TAG_CLOSE), this);
  touchButton::attach(widget<engine::Node>(TAG_RECHARGE), [this](engine::Widget*, int) { openRecharge(); });
  sendRechargeFirst();
}

void firstLayer::onRechargeFirst(const Value& reply) {
  if (reply.fieldCount() == 1) {
    // Before the full reply there is no claim to mark.
    if (!action) return;
    if (offerStatusOf(reply["enable"], offerKind::claim) == offerStatus::done)
      action->markDone();
    else
      action->answered();
    return;
  }
  onUpdate(reply);
}

void firstLayer::onUpdate(const Value& reply) {
  layout->setVisible(true);
  const std::vector<const Value*> rewards = rewardsOf(reply, REWARD_CELLS.size());
  for (std::size_t k = 0; k < REWARD_CELLS.size(); ++k)
    fillRewardCell(rewardCell::ofItemCell(widget<engine::Node>(REWARD_CELLS[k])), rewards[k]);
  // One action for the one button; a later full reply points it at the new status.
  if (!action) {
    action = offerAction::make(widget<engine::Widget>(TAG_CLAIM), widget<engine::Node>(TAG_CLAIM_CAPTION),
                               offerKind::claim, reply["enable"], [] { sendRechargeFirstGet(); });
  } else {
    action->retarget(reply["enable"], [] { sendRechargeFirstGet(); }, false);
  }
}

void firstLayer::openRecharge() {
  // The recharge screen goes on the current scene, and this screen goes; held until the press is done.
  engine::Ref<engine::Node> self(this);
  if (engine::Scene* scene = currentScene()) openScreen("rechargeLayer", scene, Value::table(), ZORDER_UI);
  close();
}
