// The fixture of the item screens (bag, equipment, workshop pages, item popups): the stage scene
// over a scripted area server, linked, with the item sheets loaded; and the payload records those
// tests write.
#pragma once

#include <string>

#include "../../ScreenFixture.h"
#include "app/common/ParseScriptData.h"
#include "app/ui/itemCell.h"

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
};

}  // namespace screentest
