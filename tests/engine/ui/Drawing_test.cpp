// What widgets hand to the renderer: clipping of scrolled content, partial bars, nine slices.
#include <optional>

#include "UiFixture.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"

namespace {

using namespace engine;

// Keeps, with every quad, the clip that was in force when it was drawn.
class ClipRecorder : public NullRenderer {
 public:
  struct Drawn {
    Quad quad;
    std::optional<Rect> clip;
  };
  void drawQuad(const Quad& quad) override {
    NullRenderer::drawQuad(quad);
    drawn.push_back({quad, clip});
  }
  std::vector<Drawn> drawn;

 protected:
  void applyClip(const std::optional<Rect>& rect) override {
    NullRenderer::applyClip(rect);
    clip = rect;
  }

 private:
  std::optional<Rect> clip;
};

class DrawingTest : public fixtures::UiTest {
 protected:
  const std::vector<ClipRecorder::Drawn>& drawFrame() {
    recorder.drawn.clear();
    app.director().drawScene(recorder);
    return recorder.drawn;
  }
  ClipRecorder recorder;
};

TEST_F(DrawingTest, ListItemsAreDrawnInsideTheListsClip) {
  ListView* list = place(ListView::create(), 100, 100, 200, 100);
  for (int i = 0; i < 4; ++i) list->pushBackCustomItem(ImageView::create("missing/item.png").get());
  const auto& drawn = drawFrame();
  ASSERT_EQ(drawn.size(), 4u);
  for (const auto& d : drawn) {
    ASSERT_TRUE(d.clip.has_value());
    EXPECT_EQ(*d.clip, Rect(100, 100, 200, 100));
  }
  EXPECT_EQ(recorder.clipDepth(), 0u);  // every push was popped
}

TEST_F(DrawingTest, LoadingBarShowsItsPercentFromEitherSide) {
  LoadingBar* bar = place(LoadingBar::create("missing/bar.png"), 0, 0, 200, 20);
  struct Case {
    float percent;
    LoadingBar::Direction direction;
    float shownWidth;
    float left;
  };
  const Case cases[] = {
      {50, LoadingBar::Direction::LEFT, 100, 0},
      {25, LoadingBar::Direction::RIGHT, 50, 150},
      {250, LoadingBar::Direction::LEFT, 200, 0},  // clamped to 100
  };
  for (const auto& c : cases) {
    bar->setPercent(c.percent);
    bar->setDirection(c.direction);
    const auto& drawn = drawFrame();
    ASSERT_EQ(drawn.size(), 1u) << c.percent;
    EXPECT_FLOAT_EQ(drawn[0].quad.size.width, c.shownWidth) << c.percent;
    EXPECT_FLOAT_EQ(drawn[0].quad.transform.tx, c.left) << c.percent;
  }
  bar->setPercent(-5);
  EXPECT_EQ(bar->getPercent(), 0);
  EXPECT_TRUE(drawFrame().empty());
}

TEST_F(DrawingTest, NineSlicesKeepTheCornersAndStretchTheMiddle) {
  auto image9 = ImageView::create("missing/frame.png");
  Size image = image9->getContentSize();  // the placeholder's own size, which the view takes at first
  ImageView* view = place(image9, 0, 0, 10, 10);
  view->setScale9Enabled(true);
  view->setCapInsets(Rect(4, 4, image.width - 8, image.height - 8));
  view->setContentSize(Size(300, 100));
  const auto& drawn = drawFrame();
  ASSERT_EQ(drawn.size(), 9u);
  // Rows are drawn top first; the top-left corner keeps its 4 by 4 pixels at the top-left of the box.
  EXPECT_EQ(drawn[0].quad.size, Size(4, 4));
  EXPECT_FLOAT_EQ(drawn[0].quad.transform.ty, 96);
  EXPECT_EQ(drawn[4].quad.size, Size(292, 92));  // the centre
  EXPECT_EQ(drawn[4].quad.source, Rect(4, 4, image.width - 8, image.height - 8));
}

}  // namespace
