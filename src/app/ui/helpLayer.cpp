#include "app/ui/helpLayer.h"

#include "app/common/touchButton.h"
#include "app/ui/dialogLayout.h"
#include "app/ui/screenKit.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Director.h"

std::string helpLayer::layoutFor(const std::string& name) {
  return "help/help_" + name + ".csb";
}

helpLayer::helpLayer(const std::string& name) : myLayer("helpLayer", screenForm::quietPopup) {
  page = addCentredLayout(this, layoutFor(name));
  touchButton::attach(engine::findByTag(page, TAG_CLOSE), [this](engine::Widget*, int) {
    if (getParent()) removeFromParent();
  });
}
