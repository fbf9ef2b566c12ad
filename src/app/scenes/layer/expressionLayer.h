// The emote picker of the chat page: a plain full-screen layer (it hears no messages and raises no
// tutorial event) with rows of emote cells. The cell in row r and column c, both from 1, has the tag
// (r - 1) * 10 + c and the code "#" and that number. Touching a cell hands its code to the chat page
// it was added to (addExpression) and closes the picker; a touch that ends anywhere else closes it.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Node;
}

class expressionLayer : public engine::Layer {
 public:
  static constexpr const char* LAYOUT = "game_scene/chat/expressionNode.csb";
  static constexpr int TAG_LIST = 118;
  static constexpr int COLUMNS = 10;

  expressionLayer();

  // The code of the cell with `tag`.
  static std::string codeOf(int tag) { return "#" + std::to_string(tag); }
  engine::Node* getLayout() const { return layout; }

 private:
  void pick(int tag);

  engine::Node* layout = nullptr;
};
