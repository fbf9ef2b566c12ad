// The two offer screens of seven lines side by side: the limited purchase (seven tiers, each a pack
// of rewards for a price) and the seven-day gift (seven daily packs). The hall opens each with the
// server's full reply; the screen shows one selected line's rewards and its action under the seven
// line nodes, and a short reply of one line stores that line's new status into the kept reply.
#pragma once

#include <array>
#include <memory>
#include <set>

#include "app/common/Value.h"
#include "app/ui/offerAction.h"
#include "app/ui/popupLayer.h"

namespace engine {
class Node;
}

// What tells the two screens apart.
struct lineOfferKind {
  const char* name;
  const char* layout;
  int shortReply;                 // the command whose one-field form marks a line
  std::array<int, 7> lines;       // the line nodes
  int lineButton, lineLabel, stamp, stampText;
  int price;                      // the price label in a line, 0 for none
  const char* stampCan;           // the stamp's texts for 1 and 2
  const char* stampDone;
  offerKind action;               // the action's captions
  int highlight;
  int remain;                     // the remaining-time label
  bool quality;                   // rewards with `level` get the quality effect
  void (*send)(long line);
};

class lineOfferLayer : public popupLayer {
 public:
  static constexpr std::size_t LINES = 7;
  static constexpr std::size_t REWARDS = 4;
  static constexpr std::array<int, REWARDS> REWARD_CELLS = {42, 765, 776, 1007};
  static constexpr int TAG_ACTION = 788;
  static constexpr int TAG_ACTION_CAPTION = 1774;
  static constexpr unsigned char DONE_GREY = 169;

  lineOfferLayer(const lineOfferKind& kind, const Value& reply);

  // Selects line `n` (1 to 7): the highlight, its rewards and its action. A line the reply does not
  // hold cannot be selected.
  void select(long n);

  long getSelected() const { return selected; }
  const std::shared_ptr<offerAction>& getAction() const { return action; }
  // The reply as kept, with the statuses of the short replies stored in it.
  const Value& getReply() const { return reply; }
  engine::Node* lineNode(long n) const;

 private:
  void onShortReply(const Value& t);
  // The stamp of line `n` by its stored status.
  void drawStamp(long n);
  // The action button shows line `n`: its status, its send, and whether its press is unanswered.
  void aim(long n);
  const Value* line(long n) const;

  const lineOfferKind& kind;
  Value reply;
  long selected = 0;
  std::shared_ptr<offerAction> action;
  std::set<long> pending;  // lines whose press has had no answer yet
};

class limitLayer : public lineOfferLayer {
 public:
  static constexpr const char* NAME = "limitLayer";
  static constexpr const char* LAYOUT = "game_scene/main/lantern/limitRecharge.csb";
  static constexpr std::array<int, 7> LINE_NODES = {487, 498, 509, 520, 531, 542, 553};
  static constexpr int TAG_LINE_BUTTON = 9620;
  static constexpr int TAG_LINE_LABEL = 9622;
  static constexpr int TAG_PRICE = 9626;
  static constexpr int TAG_STAMP = 9627;
  static constexpr int TAG_STAMP_TEXT = 9628;
  static constexpr int TAG_HIGHLIGHT = 980;
  static constexpr int TAG_REMAIN = 301;
  static const lineOfferKind KIND;

  explicit limitLayer(const Value& reply);
};

class sevendayLayer : public lineOfferLayer {
 public:
  static constexpr const char* NAME = "sevendayLayer";
  static constexpr const char* LAYOUT = "game_scene/main/lantern/sevenDay.csb";
  static constexpr std::array<int, 7> LINE_NODES = {4949, 4957, 4965, 4973, 4981, 4989, 4997};
  static constexpr int TAG_LINE_BUTTON = 792;
  static constexpr int TAG_LINE_LABEL = 796;
  static constexpr int TAG_STAMP = 794;
  static constexpr int TAG_STAMP_TEXT = 795;
  static constexpr int TAG_HIGHLIGHT = 304;
  static constexpr int TAG_REMAIN = 821;
  static const lineOfferKind KIND;

  explicit sevendayLayer(const Value& reply);
};
