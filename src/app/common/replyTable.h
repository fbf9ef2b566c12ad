// What a screen answers: a table from command id to a member handler, filled in the screen's
// constructor with onReply (myLayer and baseScene offer it):
//
//   selectFamilyLayer::selectFamilyLayer(const Value& reply) : myLayer("selectFamilyLayer") {
//     onReply(CMD_JOIN_FAMILY, &selectFamilyLayer::onJoinFamily);
//   }
//   void selectFamilyLayer::onJoinFamily(const Value& reply) { ... }
//
// An id without a handler costs a look in the table and nothing else: no reading, no console line.
// A handled one writes "msg: %d, data: %s" and gets the body read once per dispatch walk (the walk's
// incomingMessage keeps it, and keeps the failure of an unreadable body, whose handler is then not
// run). A handler returns nothing, or a bool: true ends the connection's walk.
#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <vector>

#include "app/common/Value.h"

class incomingMessage;

class replyTable {
 public:
  // The handler of one command id; true ends the walk.
  using Handler = std::function<bool(const Value& reply)>;

  // Sets the handler of `msg` (replacing the one it had).
  void add(int msg, Handler handler);
  bool handles(int msg) const { return find(msg) != nullptr; }
  bool empty() const { return entries.empty(); }

  // Nothing for an id without a handler. Otherwise the console line, the body (read once for the
  // whole walk) and the handler's answer; false without running it when the body cannot be read.
  std::optional<bool> dispatch(const incomingMessage& message) const;

  // A member handler of `self`, returning void or bool.
  template <class S, class R>
  static Handler bind(S* self, R (S::*handler)(const Value&)) {
    return [self, handler](const Value& reply) {
      if constexpr (std::same_as<R, bool>) {
        return (self->*handler)(reply);
      } else {
        (self->*handler)(reply);
        return false;
      }
    };
  }

 private:
  struct entry {
    int msg;
    Handler run;
  };
  const entry* find(int msg) const;

  // Few entries per screen: a short scan beats any map here.
  std::vector<entry> entries;
};

// The part of a screen or scene that answers through a reply table (myLayer and baseScene derive from
// it): onReply in the constructor, answer on the connection's walk.
class answersReplies {
 public:
  // Whether the table answers `msg`.
  bool answers(int msg) const { return replies.handles(msg); }

 protected:
  // Declares the handler of one command id (in the screen's constructor).
  template <class S, class R>
  void onReply(int msg, R (S::*handler)(const Value&)) {
    replies.add(msg, replyTable::bind(static_cast<S*>(this), handler));
  }
  std::optional<bool> answer(const incomingMessage& message) const { return replies.dispatch(message); }

 private:
  replyTable replies;
};
