#include "engine/ui/NineSlice.h"

#include <algorithm>

namespace engine {

void NineSlice::load(const std::string& n) {
  name = n;
  image = n.empty() ? ResolvedImage{} : ImageResolver::shared().resolve(n);
}

namespace {

// The source rectangle of a part of the shown image (in shown pixels, origin top left) as stored in
// the texture. A rotated frame is stored turned 90 degrees clockwise.
Rect sourceOf(const ResolvedImage& image, const Rect& part) {
  if (!image.rotated)
    return Rect(image.rect.origin.x + part.origin.x, image.rect.origin.y + part.origin.y, part.size.width,
                part.size.height);
  Size shown = image.size();
  // Turned clockwise: shown (x, y) lands at stored (shownHeight - y - h, x).
  return Rect(image.rect.origin.x + (shown.height - part.origin.y - part.size.height),
              image.rect.origin.y + part.origin.x, part.size.height, part.size.width);
}

void drawPiece(Renderer& renderer, const AffineTransform& transform, const ResolvedImage& image,
               const Rect& source, const Rect& dest, Color4B color, bool grey) {
  if (dest.size.width <= 0 || dest.size.height <= 0 || source.size.width <= 0 || source.size.height <= 0)
    return;
  Quad quad;
  quad.transform = transform * AffineTransform::translation(dest.origin.x, dest.origin.y);
  quad.size = dest.size;
  quad.texture = image.texture.get();
  quad.source = sourceOf(image, source);
  quad.sourceRotated = image.rotated;
  quad.color = color;
  quad.grey = grey;
  renderer.drawQuad(quad);
}

}  // namespace

void NineSlice::draw(Renderer& renderer, const AffineTransform& transform, const Rect& boxIn, Color4B color,
                     float zoom, bool grey) const {
  if (!image.texture) return;
  Rect box = boxIn;
  if (zoom != 1) {
    Vec2 c = box.center();
    box.size = Size(box.size.width * zoom, box.size.height * zoom);
    box.origin = Vec2(c.x - box.size.width / 2, c.y - box.size.height / 2);
  }
  Size img = image.size();
  if (!scale9) {
    drawPiece(renderer, transform, image, Rect(0, 0, img.width, img.height), box, color, grey);
    return;
  }
  Rect insets = capInsets;
  if (insets.size.width <= 0 || insets.size.height <= 0)
    insets = Rect(img.width / 3, img.height / 3, img.width / 3, img.height / 3);
  // Source columns and rows (shown pixels, top-left origin).
  float sl = std::clamp(insets.origin.x, 0.0f, img.width),
        sr = std::clamp(img.width - insets.getMaxX(), 0.0f, img.width - sl);
  float st = std::clamp(insets.origin.y, 0.0f, img.height),
        sb = std::clamp(img.height - insets.getMaxY(), 0.0f, img.height - st);
  float scx[3] = {0, sl, img.width - sr}, scw[3] = {sl, img.width - sl - sr, sr};
  float sry[3] = {0, st, img.height - sb}, srh[3] = {st, img.height - st - sb, sb};
  // Corners shrink together when the box is smaller than the two corners.
  float kx = box.size.width < sl + sr && sl + sr > 0 ? box.size.width / (sl + sr) : 1;
  float ky = box.size.height < st + sb && st + sb > 0 ? box.size.height / (st + sb) : 1;
  float dcw[3] = {sl * kx, std::max(0.0f, box.size.width - (sl + sr) * kx), sr * kx};
  float dcx[3] = {box.origin.x, box.origin.x + dcw[0], box.origin.x + dcw[0] + dcw[1]};
  // Destination rows go bottom up: the image's top row is the box's top.
  float drh[3] = {st * ky, std::max(0.0f, box.size.height - (st + sb) * ky), sb * ky};
  float dry[3] = {box.getMaxY() - drh[0], box.origin.y + drh[2], box.origin.y};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      drawPiece(renderer, transform, image, Rect(scx[c], sry[r], scw[c], srh[r]),
                Rect(dcx[c], dry[r], dcw[c], drh[r]), color, grey);
}

void NineSlice::drawPart(Renderer& renderer, const AffineTransform& transform, const Rect& box, Color4B color,
                         float fraction, bool fromRight) const {
  if (!image.texture || fraction <= 0) return;
  fraction = std::min(fraction, 1.0f);
  Size img = image.size();
  if (scale9) {
    // A nine-sliced bar shrinks as a whole rather than being cut.
    Rect part = box;
    part.size.width *= fraction;
    if (fromRight) part.origin.x = box.getMaxX() - part.size.width;
    draw(renderer, transform, part, color);
    return;
  }
  float sw = img.width * fraction;
  Rect source(fromRight ? img.width - sw : 0, 0, sw, img.height);
  Rect dest(fromRight ? box.getMaxX() - box.size.width * fraction : box.origin.x, box.origin.y,
            box.size.width * fraction, box.size.height);
  drawPiece(renderer, transform, image, source, dest, color, false);
}

}  // namespace engine
