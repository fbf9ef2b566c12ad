// The tutorial's text bubble: a node holding the bubble layout with the text set into its label.
// The first form ("ui/tiplayer/guideText_1.csb", label 9045) is the wide bubble with the old master;
// the second ("ui/tiplayer/guideText.csb", label 904) the plain one. The bubble's middle sits at the
// node's position.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class guideText : public engine::Node {
 public:
  static constexpr const char* LAYOUT_FIRST = "ui/tiplayer/guideText_1.csb";
  static constexpr const char* LAYOUT_SECOND = "ui/tiplayer/guideText.csb";
  static constexpr int TAG_TEXT_FIRST = 9045;
  static constexpr int TAG_TEXT_SECOND = 904;

  // flag true: the first form.
  guideText(const std::string& msg, bool flag);

  const std::string& getMessage() const { return msg; }
  bool isFirstForm() const { return flag; }

 private:
  std::string msg;
  bool flag;
};
