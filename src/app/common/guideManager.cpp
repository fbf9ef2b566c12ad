#include "app/common/guideManager.h"

guideEvent guideEvent::layer(const std::string& layerName) {
  guideEvent e;
  e.name = guideManager::GUIDE_EVENT;
  e.type = "layer";
  e.layerName = layerName;
  return e;
}

guideEvent guideEvent::touch(int tagID) {
  guideEvent e;
  e.name = guideManager::GUIDE_EVENT;
  e.type = "touch";
  e.tagID = tagID;
  return e;
}

guideManager& guideManager::getInstance() {
  static guideManager instance;
  return instance;
}

void guideManager::init(int id) {
  lastInit = id;
}

void guideManager::dispatchMessage(const guideEvent& event) {
  if (observer) observer(event);
  // Between guides nothing listens: the event is dropped without blocking the screen.
  if (!enable) return;
}
