// The fixture of the item screens (bag, equipment, workshop pages, item popups): the stage scene
// over a scripted area server, linked, with the item sheets loaded; and the small readers those
// tests share.
#pragma once

#include <string>

#include "../../ScreenFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/ui/itemCell.h"
#include "engine/ui/Text.h"

namespace screentest {

// A record written as payload text (an empty table where it does not parse).
inline Value rec(const std::string& text) { return parsePayloadRecord(text).value_or(Value::table()); }

class ItemScreenFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
    itemCell::loadSheets();
  }
  // The string of the text at `tag` in `root`, "<none>" where there is none.
  static std::string text(engine::Node* root, int tag) {
    auto* t = engine::findByTag<engine::Text>(root, tag);
    return t ? t->getString() : "<none>";
  }
  // Whether the node at `tag` in `root` is there and shown.
  static bool visible(engine::Node* root, int tag) {
    engine::Node* n = engine::findByTag(root, tag);
    return n && n->isVisible();
  }
};

}  // namespace screentest
