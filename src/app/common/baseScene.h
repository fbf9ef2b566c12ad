// The base of every scene of the game, as the connection sees it. The connection offers each scene two
// handlers: its reply table (onReply, see replyTable.h) or onRecive for every incoming message
// (except the heartbeat reply), and onStatus for every connection event. A scene that does not answer
// ignores what it would receive.
#pragma once

#include <string>

#include "app/common/incomingMessage.h"
#include "app/common/replyTable.h"
#include "engine/core/EventSource.h"
#include "engine/scene/Scene.h"

class baseScene : public engine::Scene, public answersReplies {
 public:
  // The walk's entry: the reply table's handler of the id, else onRecive with the raw body.
  virtual void onMessage(const incomingMessage& message) {
    if (!answer(message)) onRecive(message.msg, message.data);
  }

  // msg: the command id; data: the body as payload text. The connection ignores the result; the
  // scene runs before the registered layers either way.
  virtual void onRecive(int msg, const std::string& data) {}

  // event.name is one of the TCP client's event names; the connection has done its own handling of
  // the event before this runs.
  virtual void onStatus(const engine::Event& event) {}

  // True while a settings dialog is open on this scene: the Back key opens no second one.
  bool setlayer = false;

  // The game scene behind an engine scene, or nullptr for a scene that is not one of the game's.
  static baseScene* from(engine::Scene* scene) { return dynamic_cast<baseScene*>(scene); }
};
