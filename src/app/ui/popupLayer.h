// The modal popup most screens of the world are: a base layer in a popup form with its layout centred
// on the screen, the exit button (TAG_EXIT, 1000) that closes it and the help button (TAG_HELP, 1001)
// that opens its help page, and typed lookups into its layout.
//
//   class bagLayer : public popupLayer {
//    public:
//     bagLayer() : popupLayer("bagLayer", "game_scene/bag/bagLayer.csb", "equip") {
//       onReply(CMD_BAG_LIST, &bagLayer::onBagList);
//       onTapped(widget<engine::Widget>(TAG_SORT), [this] { sort(); });
//     }
//   };
//
// Without a help page the help button is hidden. The form decides the rest (screenForm::popup: an
// outside touch closes it; screenForm::fixedPopup: only its buttons do).
#pragma once

#include <string>

#include "app/common/myLayer.h"
#include "engine/scene/Node.h"

class popupLayer : public myLayer {
 public:
  popupLayer(std::string layerName, const std::string& layoutPath, std::string helpPage = {},
             screenForm form = screenForm::popup);

  // The help page on the current scene: at this popup's z when the popup stands on that scene, else at
  // ZORDER_TIP. Nothing without a help page or a scene.
  void onHelp();
  // Removes the popup from its parent (what the exit button does).
  void close();

  engine::Node* getLayout() const { return layout; }
  // The widget with `tag` in the layout, when it is a T.
  template <class T>
  T* widget(int tag) const {
    return engine::findByTag<T>(layout, tag);
  }

 protected:
  engine::Node* layout = nullptr;
  std::string helpPage;
};
