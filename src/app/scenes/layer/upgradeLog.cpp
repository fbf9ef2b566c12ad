#include "app/scenes/layer/upgradeLog.h"

#include "app/common/cmd.h"
#include "app/common/net.h"
#include "app/common/onInsertItem.h"
#include "app/common/touchButton.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

upgradeLog::upgradeLog(std::optional<Value> reply) : reply(std::move(reply)) {
  layout = addCentredLayout(this, LAYOUT);

  list = engine::findByTag<engine::ListView>(layout, TAG_LIST);
  tabs.build(layout, {TAG_ACTIVITY_TAB, TAG_UPDATE_TAB}, [this](int index) { fillTab(index + 1); });
  touchButton::attach(engine::findByTag(layout, TAG_CLOSE), [this](engine::Widget*, int) { onClose(); });
  showTab(1);
}

void upgradeLog::showTab(int tab) {
  if (tab != 1 && tab != 2) return;
  tabs.select(tab - 1, false);
  fillTab(tab);
}

void upgradeLog::fillTab(int tab) {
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
