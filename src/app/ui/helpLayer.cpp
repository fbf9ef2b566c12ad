/*
 * Builds the page path from the name, centres that layout on the popup layer and ties its close
 * button to the layer.
 */
#include "app/ui/helpLayer.h"

#include "app/ui/screenKit.h"

std::string helpLayer::layoutFor(const std::string& name) {
  return "help/help_" + name + ".csb";
}

helpLayer::helpLayer(const std::string& name) : myLayer("helpLayer", screenForm::quietPopup) {
  page = addCentredLayout(this, layoutFor(name));
  closeOnTap(engine::findByTag(page, TAG_CLOSE), this);
}
