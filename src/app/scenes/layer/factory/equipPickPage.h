// The workshop's pages that work on one worn item at a time (the enhancement and the attribute
// re-roll) share this frame: the eight worn slots with a marker on the selected one, the current and
// the preview panel of the item detail, the exit and the help, and how an item becomes the selection.
//
//   class strongLayer : public equipPickPage {
//     strongLayer(const Value& request) : equipPickPage(NAME, LOOK) { ...; start(request); }
//     void attachControls() override;   // the page's own buttons, once the layout is there
//     void onSelected() override;       // the current record changed: draw, ask
//   };
//
// Made with {flag, record} (equipShow::pageRequest, from the own-item popup) or an empty table (from
// the hub). start() runs the construction: the record names the selection; with the worn list the
// layout and the slots come at once (from the hub the helmet is the first choice); without it the list
// is asked for under the wait overlay. A selection whose detail the player data lacks asks for it; the
// page's detail handler selects when it comes.
//
// Beside it, the cost labels every workshop page writes: what the player holds "(n)" and what an
// action costs "×n", green when the player has enough, red otherwise.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "app/common/Value.h"
#include "app/common/myLayer.h"

namespace engine {
class Node;
}

class equipPickPage : public myLayer {
 public:
  struct look {
    const char* layout;
    const char* helpPage;
    int markerTag;
    // The slots' frame buttons have the button behaviour (tint, click, the tutorial's touch 4183);
    // otherwise they take a plain touch.
    bool slotButtons;
    // A worn list that arrives while nothing is selected asks for the helmet's detail.
    bool helmetAfterList;
  };

  static constexpr int TAG_CURRENT = 1039;
  static constexpr int TAG_PREVIEW = 1075;
  static constexpr int TAG_QUALITY = 1713;
  // The marker stands this far right of and above its slot cell's position.
  static constexpr float MARKER_OFFSET = 55.5f;

  const Value& getSelectedId() const { return selectedId; }
  int getFlag() const { return flag; }
  // The current record: the selected worn record as last selected.
  const Value& getRecord() const { return record; }
  // nullptr until the layout is loaded (a page opened without the worn list waits for it).
  engine::Node* getLayout() const { return layout; }
  engine::Node* slotCell(std::string_view slot) const;
  engine::Node* panel(int tag) const;

  void onEquipList(const Value& reply);

 protected:
  equipPickPage(const char* name, const look& pageLook);

  // The construction steps; the page calls it last in its constructor.
  void start(const Value& request);
  virtual void attachControls() {}
  // The current record (record, selectedId) has just changed.
  virtual void onSelected() = 0;

  // An id is selected from the player data or asked for; without one, `given` is taken as it is.
  void select(const Value* given, const Value& id);
  // `given` becomes the current record, the marker goes onto its slot, then onSelected.
  void selectRecord(const Value& given);
  void loadLayout();
  void drawSlots(bool freshEmitter = true);
  void drawSlot(std::string_view slot, bool freshEmitter = true);
  // The item detail panel as the workshop draws it: the quality at 1713, no description; the preview
  // hides its score. A panel drawn before is emptied first, so nothing of the last item stays.
  void drawPanel(const Value& shown, int panelTag, bool preview);

  int flag = 0;
  Value selectedId = Value(0);
  Value record = Value::table();
  engine::Node* layout = nullptr;

 private:
  void onSlotTapped(std::string_view slot);
  void placeMarker(engine::Node* cell);
  void markSelected();
  void onHelp();

  look pageLook;
  std::set<int> drawnPanels;
};

// Label `tag` under `root` <- "(" amount ")".
void heldLabel(engine::Node* root, int tag, long long amount);
// Label `tag` under `root` <- "×" need, green when `need` is at most `have`, red otherwise.
void costLabel(engine::Node* root, int tag, long long need, long long have);
// The player's stones of the kind TABLE_STONE names `name`: 0 for a name that is no stone.
long long stoneCount(std::string_view name);
