#include "app/scenes/layer/upgradeLog.h"

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/net.h"
#include "app/common/onInsertItem.h"
#include "app/common/touchButton.h"
#include "app/scenes/sceneCommon.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

upgradeLog::upgradeLog(std::optional<Value> reply) : reply(std::move(reply)) {
  layout = addCentredLayout(this, LAYOUT);

  list = dynamic_cast<engine::ListView*>(engine::findByTag(layout, TAG_LIST));
  const int tabTags[2] = {TAG_ACTIVITY_TAB, TAG_UPDATE_TAB};
  for (int i = 0; i < 2; ++i) {
    tabs[i] = dynamic_cast<engine::Widget*>(engine::findByTag(layout, tabTags[i]));
    if (!tabs[i]) continue;
    const int tab = i + 1;
    tabs[i]->addTouchEventListener([this, tab](engine::Widget*, engine::TouchEventType type) {
      if (type == engine::TouchEventType::ENDED && tab != currentTab) showTab(tab);
    });
  }
  touchButton::attach(engine::findByTag(layout, TAG_CLOSE), [this](engine::Widget*, int) { onClose(); });
  showTab(1);
}

void upgradeLog::showTab(int tab) {
  if (tab != 1 && tab != 2) return;
  currentTab = tab;
  for (int i = 0; i < 2; ++i) {
    if (tabs[i]) tabs[i]->setColor(i + 1 == tab ? COLOR_NORMAL : COLOR_DISABLE);
  }
  if (!list) return;
  list->removeAllItems();
  // A missing text shows an empty list.
  const std::string text = reply ? (*reply)[tab == 1 ? "context1" : "context2"].asString("") : "";
  if (!text.empty()) onInsertItem(list, text, ROW_WIDTH);
  list->scrollToTop(SCROLL_SECONDS, true);
}

void upgradeLog::onClose() {
  // One press, one notice: the board is gone after it, but a press handled twice in one event must
  // not tell the server twice.
  if (closed) return;
  closed = true;
  if (reply) net::getInstance().sendPacket(CMD_NOTIFY_CLICK, "{}");
  ENGINE_LOG_INFO("upgradeLog Exit");
  if (getParent()) removeFromParent();
}
