#include "app/scenes/selectScene.h"

#include <algorithm>
#include <any>
#include <cctype>

#include "app/common/cmd.h"
#include "app/common/constants.h"
#include "app/common/myLayer.h"
#include "app/common/net.h"
#include "app/common/numberedEntries.h"
#include "app/common/touchButton.h"
#include "app/data/playerData.h"
#include "app/scenes/roadRequests.h"
#include "app/scenes/sceneCommon.h"
#include "app/ui/screenKit.h"
#include "engine/core/Logger.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "framework/net/SocketTCP.h"

namespace {

constexpr const char* AREA_FONT = "font/huakang.ttf";
constexpr float AREA_FONT_SIZE = 30;
constexpr float AREA_WIDTH = 300;
constexpr float AREA_HEIGHT = 64;

// The recent areas of the login reply, "RecentArea1" to "RecentArea5", and the numbered entries of the
// area list, "Area001" and on.
constexpr numberedKey RECENT_AREA = numberedKey::of("RecentArea", 1, 1, 5);
constexpr numberedKey LISTED_AREA = numberedKey::of("Area", 3);

bool isAreaRecord(const Value& v) {
  return v.isTable() && v.has("Idx");
}

// A host the connection may be moved to: a plain name or address, nothing that could be read as
// options or several hosts.
bool usableHost(const Value& v) {
  if (!v.isString()) return false;
  std::string_view host = v.textView();
  if (host.empty() || host.size() > 253 || host.front() == '-') return false;
  return std::all_of(host.begin(), host.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '_';
  });
}

bool usablePort(const Value& v) {
  if (!v.isNumber() && !v.isString()) return false;
  const double port = v.asNumber(0);
  return port >= 1 && port <= 65535 && port == static_cast<double>(static_cast<int>(port));
}

// The server's message of a refusal, when it gave one.
void showMessage(const Value& reply) {
  const std::string text = reply["Message"].asString("");
  if (!text.empty()) showTip(text);
}

}  // namespace

selectScene::selectScene(const Value& loginReply) {
  setName("selectScene");
  onReply(CMD_SELECT_AREA, &selectScene::onSelectArea);
  onReply(CMD_AREA_LIST, &selectScene::showAreaList);
  onReply(CMD_RECONNECT, &selectScene::onReconnect);
  layout = addCentredLayout(this, LAYOUT);
  areaLayout = addCentredLayout(layout.get(), AREA_LAYOUT, 1);
  // The area layout sits in the scene's layout, whose corner is its origin.
  areaLayout->setPosition(layout->getContentSize().width / 2, layout->getContentSize().height / 2);
  for (int n = 1; n <= 5; ++n) {
    slots[n - 1] = engine::findByTag<engine::Button>(areaLayout.get(), TAG_SLOTS[n - 1]);
    if (engine::Button* b = slot(n)) b->setVisible(false);
  }

  for (const numberedEntry& entry : numberedEntries(loginReply, RECENT_AREA)) {
    const int n = static_cast<int>(entry.number);
    if (!isAreaRecord(*entry.value)) continue;
    engine::Button* button = slot(n);
    if (!button) continue;
    const Value& area = *entry.value;
    button->setVisible(true);
    button->setPressedActionEnabled(true);
    button->setTitleText(area["Name"].asString(""));
    button->setTag(area["Idx"].asInt(0));
    // The id goes back exactly as it came, whatever fits in a tag.
    Value id = area["Idx"];
    engine::WeakRef<engine::Button> touched(button);
    onTapped(button, [this, touched, id] {
      engine::Button* b = touched.get();
      if (b && b != prebtn.get()) highlight(b, id);
    });
    if (n == 1) highlight(button, id);
  }

  touchButton::attach(engine::findByTag(areaLayout.get(), TAG_AREA_LIST),
                      [](engine::Widget*, int) { net::getInstance().sendPacket(CMD_AREA_LIST, "{}"); });
  touchButton::attach(engine::findByTag(areaLayout.get(), TAG_ENTER), [this](engine::Widget*, int) {
    if (selectedid) sendSelectArea(*selectedid);
  });
  listenBackKey(this, false);
}

engine::Button* selectScene::slot(int number) const {
  if (number < 1 || number > 5) return nullptr;
  return slots[number - 1].get();
}

void selectScene::highlight(engine::Button* button, const Value& areaId) {
  if (auto* before = prebtn.get()) before->loadTextureNormal(AREA_NORMAL);
  button->loadTextureNormal(AREA_PRESS);
  prebtn = button;
  selectedid = areaId;
}

void selectScene::showAreaList(const Value& reply) {
  auto mask = engine::LayerColor::create(engine::Color4B{0, 0, 0, 128});
  // The mask darkens what lies below; the list on it keeps its own colour and opacity.
  mask->setCascadeOpacityEnabled(false);
  mask->setCascadeColorEnabled(false);
  myLayer::takeTouches(mask.get());
  addChild(mask.get(), 2);
  areaList = mask.get();
  engine::Ref<engine::Node> list = addCentredLayout(mask.get(), LIST_LAYOUT);

  engine::WeakRef<engine::Node> listHandle = mask.get();
  auto choose = [listHandle](const Value& id) {
    return [listHandle, id] {
      sendSelectArea(id);
      if (auto* m = listHandle.get()) m->removeFromParent();
    };
  };

  if (auto* last = engine::findByTag<engine::Button>(list.get(), TAG_LAST_AREA)) {
    const Value& area = reply["LastSelectArea"];
    if (isAreaRecord(area)) {
      last->setTag(area["Idx"].asInt(0));
      last->setTitleText(area["Name"].asString(""));
      onTapped(last, choose(area["Idx"]));
    } else {
      last->setVisible(false);
    }
  }

  auto* view = engine::findByTag<engine::ListView>(list.get(), TAG_LIST);
  if (!view) {
    ENGINE_LOG_WARN("selectScene: the area list has no list view");
    return;
  }
  view->removeAllItems();
  // Ascending from 1; the numbering is taken to be without gaps, so the list ends at the first gap (the
  // first of two entries with one number counts).
  long expected = 1;
  for (const numberedEntry& entry : numberedEntries(reply, LISTED_AREA)) {
    if (!isAreaRecord(*entry.value) || entry.number < expected) continue;
    if (entry.number > expected) break;
    ++expected;
    const Value& area = *entry.value;
    const std::string name = area["Name"].asString("");
    auto button = engine::Button::create(AREA_NORMAL, AREA_PRESS);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setScale9Enabled(true);
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(AREA_WIDTH, AREA_HEIGHT));
    button->setTitleFontName(AREA_FONT);
    button->setTitleFontSize(AREA_FONT_SIZE);
    button->setTitleText(name);
    button->setName(name);
    button->setTag(area["Idx"].asInt(0));
    onTapped(button.get(), choose(area["Idx"]));
    view->pushBackCustomItem(button.get());
  }
}

void selectScene::onSelectArea(const Value& reply) {
  data = reply;
  playerData::getInstance().setSessionData(reply);
  const Value& result = reply["Result"];
  // Only a reply that says it accepted and names a usable server and a session is followed: anything
  // else would move the player to a server that cannot take them.
  const bool accepted = (result.isNumber() || result.isString()) && result.asNumber(0) != 0;
  if (!accepted) return showMessage(reply);
  if (!usableHost(reply["address"]) || !usablePort(reply["port"]) || !reply.has("SessionID")) {
    ENGINE_LOG_WARN("selectScene: the area reply names no usable server or session; staying here");
    return showMessage(reply);
  }
  moving = true;
  net::getInstance().reconnect(reply["address"].asString(""), reply["port"].asInt(0));
}

void selectScene::onReconnect(const Value&) {
  enterRoadScene("loginScene");
}

void selectScene::onStatus(const engine::Event& event) {
  ENGINE_LOG_INFO("socket status: %s", event.name.c_str());
  if (event.name != SocketTCP::EVENT_CONNECTED) return;
  // The session login goes only to the server the accepted reply named; a link to the login server
  // that came up again takes the player back to the login.
  if (moving && data.has("SessionID")) {
    moving = false;
    if (sendSessionLogin(data)) {
      enterRoadScene("initScene");
      return;
    }
    ENGINE_LOG_WARN("selectScene: the session id cannot be sent; back to the login");
  }
  enterRoadScene("loginScene");
}
