// Text and images in one flow, wrapped at a fixed width. With ignoreContentAdaptWithSize(false) and a
// content size, the width is fixed and the height comes from the content; with it true (the default)
// nothing wraps except at line breaks and the size is the content's. formatText() lays the elements
// out at once and gives the measured size; drawing lays out what changed.
//
// Lines: runs of text break like any text (CJK between any two characters, Latin at spaces, over-long
// words inside); an image that does not fit in what is left of a line starts the next one. A line is
// as high as its highest piece; pieces sit on the line's bottom.
#pragma once

#include <memory>
#include <vector>

#include "engine/text/TextImage.h"
#include "engine/ui/NineSlice.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/Widget.h"

namespace engine {

class RichText : public Widget {
 public:
  RichText();
  static Ref<RichText> create() { return make<RichText>(); }

  void pushBackElement(std::shared_ptr<RichElement> element);
  void insertElement(std::shared_ptr<RichElement> element, std::size_t index);
  void removeElement(std::size_t index);
  void removeAllElements();
  const std::vector<std::shared_ptr<RichElement>>& getElements() const { return elements; }

  // Extra space between lines (pixels).
  void setVerticalSpace(float space);
  float getVerticalSpace() const { return verticalSpace; }

  // Lays out now; returns the content size.
  Size formatText();
  std::size_t getLineCount();

  void setContentSize(Size s) override;
  void ignoreContentAdaptWithSize(bool ignore) override;
  void visit(Renderer& renderer, const DrawContext& parentContext) override;
  void draw(Renderer& renderer, const DrawContext& context) override;

  // One laid-out piece: a text run or an image, placed in the widget's space (bottom-left corner).
  struct Piece {
    std::shared_ptr<TextImage> text;
    std::shared_ptr<NineSlice> image;
    Size size;
    Vec2 origin;
    Color4B color;
    std::size_t line = 0;
  };
  const std::vector<Piece>& getPieces();

 protected:
  Ref<Widget> createCloneInstance() const override { return make<RichText>(); }
  void copySpecialProperties(const Widget& from) override;

 private:
  void layout();

  std::vector<std::shared_ptr<RichElement>> elements;
  std::vector<Piece> pieces;
  std::size_t lineCount = 0;
  float verticalSpace = 0;
  float fixedWidth = 0;
  bool dirty = true;
};

}  // namespace engine
