// Drawing of pictures and fills.
#include "engine/ui/Image.h"

#include <cmath>

namespace engine {

// Turns pictures and plain fills into render calls. DrawSize settles the rectangle in object
// units, ctx.toScreen scales and places it on screen, and DrawTint settles the colour. Image::Draw
// then tiles, slices or stretches the picture, with tiling taking precedence over slicing.
Color DrawTint(Color c, const DrawContext& ctx) {
  if (ctx.dimmed) {
    // Disabled and locked things fade towards the locked grey but stay solid.
    auto mix = [](uint8_t v, uint8_t grey) { return uint8_t(v * 0.45f + grey * 0.55f); };
    // A red of 255 becomes 255 * 0.45 + 185 * 0.55, cut to 216.
    c = {mix(c.r, 0xB9), mix(c.g, 0xB2), mix(c.b, 0xA8), c.a};
    return c.WithAlpha(ctx.alpha * 0.9f);
  }
  return c.WithAlpha(ctx.alpha);
}

Vec2 Image::NativeWorldSize() const {
  if (!picture) return {1, 1};
  return {picture->width / kPicturePixelsPerUnit, picture->height / kPicturePixelsPerUnit};
}

Vec2 Image::DrawSize() const {
  Vec2 size = object().transform.size;
  // One side at zero or below drops both: a 200 pixel wide picture is then 2 units wide in the
  // world, or 200 on a screen object.
  if (size.x <= 0 || size.y <= 0) {
    if (object().space() == Space::World) return NativeWorldSize();
    return picture ? Vec2{float(picture->width), float(picture->height)} : Vec2{};
  }
  if (preserveAspect && picture && picture->width > 0 && picture->height > 0) {
    float aspect = float(picture->width) / float(picture->height);
    // Only the side that is too long shrinks, so the picture fits inside: a square picture in a
    // 200 by 100 box is drawn 100 by 100.
    if (size.x / size.y > aspect) {
      size.x = size.y * aspect;
    } else {
      size.y = size.x / aspect;
    }
  }
  return size;
}

void Image::Draw(DrawContext& ctx) {
  if (!picture) return;
  Vec2 size = DrawSize();
  Vec2 scale = ctx.toScreen.Scale();
  Color tint = DrawTint(color, ctx);
  if (tint.a == 0) return;
  Vec2 centre = ctx.toScreen.Origin();
  Vec2 onScreen{size.x * scale.x, size.y * scale.y};
  if (tile > 0) {
    Rect dst{centre.x - onScreen.x / 2, centre.y - onScreen.y / 2, onScreen.x, onScreen.y};
    // Both axes step by the vertical scale, which keeps the tiles square.
    float step = tile * scale.y;
    // A step near zero would mean a flood of draws, and at zero the loops would not end.
    if (step < 1) return;
    // The last row and column may stick out: tiles of 30 across a width of 100 start at 0, 30, 60
    // and 90, and the clip cuts the fourth.
    ctx.render.PushClip(dst);
    for (float y = dst.y; y < dst.y + dst.h; y += step) {
      for (float x = dst.x; x < dst.x + dst.w; x += step) {
        ctx.render.DrawPicture(*picture, Quad{{x + step / 2, y + step / 2}, {step, step}, 0}, tint);
      }
    }
    ctx.render.PopClip();
    return;
  }
  if (slice > 0) {
    Rect dst{centre.x - onScreen.x / 2, centre.y - onScreen.y / 2, onScreen.x, onScreen.y};
    ctx.render.DrawSliced(*picture, dst, slice, sliceScale * scale.y, tint);
    return;
  }
  // Only this path passes on the object's rotation; tiles and slices are drawn upright.
  ctx.render.DrawPicture(*picture, Quad{centre, onScreen, -ctx.toScreen.RotationDeg()}, tint);
}

void Image::Dump(std::ostream& out) const {
  out << " image=" << (picture ? picture->name : std::string("none"));
}

void Fill::Draw(DrawContext& ctx) {
  Vec2 size = object().transform.size;
  Vec2 scale = ctx.toScreen.Scale();
  Vec2 c = ctx.toScreen.Origin();
  float w = size.x * scale.x, h = size.y * scale.y;
  ctx.render.FillRect({c.x - w / 2, c.y - h / 2, w, h}, DrawTint(color, ctx));
}

}  // namespace engine
