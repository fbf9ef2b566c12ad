/*
 * The constructor wires the popup in a fixed order: the layout first, since both buttons are
 * looked up inside it, then the exit tap, then the help tap or the hiding of its button.
 */
#include "app/ui/popupLayer.h"

#include "app/common/constants.h"
#include "app/common/touchButton.h"
#include "app/ui/helpLayer.h"
#include "app/ui/screenKit.h"
#include "engine/scene/Scene.h"

popupLayer::popupLayer(std::string layerName, const std::string& layoutPath, std::string helpPage,
                       screenForm form)
    : myLayer(std::move(layerName), form), helpPage(std::move(helpPage)) {
  layout = addCentredLayout(this, layoutPath);
  closeOnTap(engine::findByTag(layout, TAG_EXIT), this);
  engine::Node* help = engine::findByTag(layout, TAG_HELP);
  // The parameter of the same name was moved from in the initializer list, so the text is read
  // from the member.
  if (this->helpPage.empty()) {
    if (help) help->setVisible(false);
  } else {
    touchButton::attach(help, [this](engine::Widget*, int) { onHelp(); });
  }
}

void popupLayer::onHelp() {
  engine::Scene* scene = currentScene();
  if (!scene || helpPage.empty()) return;
  // A z order only compares siblings, so this popup's own z is used only when the scene is its
  // parent.
  const int z = getParent() == scene ? getLocalZOrder() : ZORDER_TIP;
  scene->addChild(engine::make<helpLayer>(helpPage).get(), z);
}

void popupLayer::close() {
  if (getParent()) removeFromParent();
}
