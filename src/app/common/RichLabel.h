// The intro dialogue's renderer: it measures and wraps the text itself, character by character, and
// makes one clickable button per piece of text.
//
// Text: either plain (no opening tag at all), one run in the label's colour (white), or runs
// "[name=value more=value]text[/name]". Attributes are separated by single blanks, a part without "="
// is ignored, and the first attribute's name names the run, which its closing tag repeats. `color`
// (a colour value), `image` (a sprite path) and `number` (the run's ordinal; by default the position
// of its opening tag among all opening tags, from 1) are read; every other attribute travels with the
// piece to the click callback. `font` and `size` have no effect: the label's own always win. A run's
// text is taken literally up to its closing tag; an opening tag without "=" or without its closing
// tag makes no run, and text outside runs is not shown.
//
// Units: a character is 3 × (its width drawn alone at the label's size in the default font) ÷ size
// units wide, rounded to four decimal places; a row holds floor(rowWidth ÷ ceil((size + 2) ÷ 3))
// units. Rows grow downward from the label's origin, which is the text's top-left corner.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Font;
}  // namespace engine

class RichLabel : public engine::Layer {
 public:
  struct param {
    std::string str = "传入的字符为nil";
    std::string font = "Microsoft Yahei";
    float fontSize = 14;
    float rowWidth = 280;
    float rowSpace = -4;  // extra gap between rows; negative values let rows overlap
  };

  // A run as read from the text.
  struct run {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
    int number = 0;
    bool operator==(const run&) const = default;
  };

  // One laid-out piece: its run's attributes and where it stands.
  struct piece {
    std::map<std::string, std::string> attributes;
    std::string text;
    std::string font;
    float size = 0;
    engine::Color3B color;
    std::optional<std::string> image;
    int number = 0;
    int row = 1;         // from 1
    int index = 1;       // unit position on its row where it starts, from 1
    double breadth = 0;  // width in units
    int tag = 0;         // place in layout order, from 1
  };

  using ClickListener = std::function<void(engine::Button* button, const piece& p)>;

  explicit RichLabel(param p);

  // The width of the widest piece and the sum of the heights of all pieces (also the node's size).
  engine::Size getLabelSize() const { return getContentSize(); }
  void setClilckEventListener(ClickListener fn) { click = std::move(fn); }

  const std::vector<piece>& getPieces() const { return pieces; }
  const std::vector<engine::Button*>& getButtons() const { return buttons; }

  // The runs of a text.
  static std::vector<run> parse(std::string_view str);
  // Units of one character at a size, in the default font.
  static double charUnits(const engine::Font& font, std::string_view ch, float size);
  static int rowUnits(float rowWidth, float size);
  // Width in points of one unit at a size.
  static int unitWidth(float size);
  // The text cut into characters by their UTF-8 lead bytes.
  static std::vector<std::string_view> characters(std::string_view text);
  // Pieces of the runs, wrapped at `units` a row, with the measure of one character.
  static std::vector<piece> wrap(const std::vector<run>& runs, double units,
                                 const std::function<double(std::string_view)>& measure);

 private:
  void place(const param& p);

  std::vector<piece> pieces;
  std::vector<engine::Button*> buttons;
  ClickListener click;
};
