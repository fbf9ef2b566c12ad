// The offer screens' tests: the scripted area server, and the recharge screen, which the offers open
// by name, stood in for by a plain screen that counts how often it was opened.
#pragma once

#include <memory>

#include "../../ScreenFixture.h"
#include "../StandInPages.h"
#include "app/common/screenFactory.h"
#include "app/common/myLayer.h"

namespace screentest {

class OfferScreenFixture : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    enterStage();
    connect();
    standIns = std::make_unique<maintest::moduleStandIns>();
    standIns->replace("rechargeLayer", screenFactory([this](const Value&) {
                        ++recharges;
                        return engine::Ref<engine::Node>(engine::make<myLayer>("rechargeLayer"));
                      }));
  }
  void TearDown() override {
    standIns.reset();
    ScreenFixture::TearDown();
  }

  std::unique_ptr<maintest::moduleStandIns> standIns;
  int recharges = 0;  // the recharge screens opened
};

}  // namespace screentest
