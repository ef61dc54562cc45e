// Recording a frame, finding where it differs from the last one, and replaying it there.
#include "engine/core/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Edges land on whole output pixels, filtered pictures bleed by one: a call may touch a little
// more than its rectangle says.
constexpr float kMargin = 2;
// Past this many separate areas they are merged; past this share of the screen the frame is drawn
// whole, which costs no more.
constexpr size_t kMostAreas = 6;
constexpr float kWholeShare = 0.6f;

// Stands for "no clip" as a huge rectangle instead of a flag, so Intersect and SameRect work on it
// like on any other.
constexpr Rect kNoClip{-1e6f, -1e6f, 2e6f, 2e6f};

// Compares floats exactly on purpose: the smallest move counts as a change, which costs a redraw
// but leaves no stale pixels.
bool SameRect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool SameQuad(const Quad& a, const Quad& b) {
  return a.centre == b.centre && a.size == b.size && a.rotationDeg == b.rotationDeg &&
         a.flipX == b.flipX;
}

bool SameStyle(const TextStyle& a, const TextStyle& b) {
  return a.size == b.size && a.bold == b.bold && a.color == b.color && a.halign == b.halign &&
         a.valign == b.valign && a.wrap == b.wrap;
}

Rect Grow(const Rect& r, float by) {
  return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

// Written with negations so that a NaN size counts as empty too.
bool Empty(const Rect& r) {
  return !(r.w > 0) || !(r.h > 0);
}

Rect Union(const Rect& a, const Rect& b) {
  float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
  float r = std::max(a.x + a.w, b.x + b.w), btm = std::max(a.y + a.h, b.y + b.h);
  return {l, t, r - l, btm - t};
}

// Shared edges count as touching, so neighbouring areas are merged as well as overlapping ones.
bool Touch(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

float Area(const Rect& r) {
  return r.w * r.h;
}

// The upright box around a turned rectangle.
Rect QuadBounds(const Quad& q) {
  float w = std::fabs(q.size.x), h = std::fabs(q.size.y);
  float turn = q.rotationDeg * 3.14159265f / 180.f;
  float c = std::fabs(std::cos(turn)), s = std::fabs(std::sin(turn));
  // Half extents of the box: a 100 x 20 quad turned by 90 degrees has c = 0 and s = 1, so ex = 10
  // and ey = 50, a box of 20 x 100.
  float ex = (w * c + h * s) / 2, ey = (w * s + h * c) / 2;
  return {q.centre.x - ex, q.centre.y - ey, 2 * ex, 2 * ey};
}

// Adds a damaged rectangle, merging it with those it touches.
void AddArea(std::vector<Rect>& areas, Rect r) {
  // A change wholly off the screen is dropped here.
  r = r.Intersect({0, 0, kReferenceWidth, kReferenceHeight});
  if (Empty(r)) return;
  // A merge makes r larger, so it may now touch areas already passed; the search starts over until
  // none touches. The areas in the list therefore never touch each other.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < areas.size(); ++i) {
      if (Touch(areas[i], r)) {
        r = Union(areas[i], r);
        areas.erase(areas.begin() + long(i));
        merged = true;
        break;
      }
    }
  }
  areas.push_back(r);
  while (areas.size() > kMostAreas) {
    // The two whose union adds the least.
    size_t a = 0, b = 1;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < areas.size(); ++i) {
      for (size_t j = i + 1; j < areas.size(); ++j) {
        // Screen area redrawn for nothing if the two are joined: two 10 x 10 squares whose union
        // is 30 x 10 cost 300 - 100 - 100 = 100.
        float extra = Area(Union(areas[i], areas[j])) - Area(areas[i]) - Area(areas[j]);
        if (extra < best) best = extra, a = i, b = j;
      }
    }
    Rect u = Union(areas[a], areas[b]);
    // b is greater than a, so erasing b first leaves index a valid.
    areas.erase(areas.begin() + long(b));
    areas.erase(areas.begin() + long(a));
    // The union may touch other areas, so it goes through the merge again. Seven areas lose two
    // and gain at most one, so the recursion ends.
    AddArea(areas, u);
  }
}

}  // namespace

// Pictures are compared by id because the pointer in a call of the last frame may no longer be
// valid. The bounds are left out, as they follow from the other fields.
bool DrawCall::SameAs(const DrawCall& o) const {
  if (kind != o.kind || color != o.color || !SameRect(clip, o.clip)) return false;
  switch (kind) {
    case Kind::Picture:
      return pictureId == o.pictureId && SameQuad(quad, o.quad);
    case Kind::Sliced:
      return pictureId == o.pictureId && SameRect(rect, o.rect) && border == o.border &&
             scale == o.scale;
    case Kind::Fill:
      return SameRect(rect, o.rect);
    case Kind::Text:
      return SameRect(rect, o.rect) && scale == o.scale && SameStyle(style, o.style) &&
             text == o.text;
  }
  return false;
}

// Calls are paired by position: one inserted early shifts those behind it, and each shifted call
// that differs from its new partner counts as changed.
std::vector<Rect> FrameDamage(const std::vector<DrawCall>& before, Color clearBefore,
                              const std::vector<DrawCall>& now, Color clearNow) {
  const Rect whole{0, 0, kReferenceWidth, kReferenceHeight};
  // Another clear colour shows wherever no call covers the screen, so no smaller area would do.
  if (clearBefore != clearNow) return {whole};
  std::vector<Rect> areas;
  size_t n = std::max(before.size(), now.size());
  for (size_t i = 0; i < n; ++i) {
    bool hasBefore = i < before.size(), hasNow = i < now.size();
    if (hasBefore && hasNow && before[i].SameAs(now[i])) continue;
    // The old place has to be wiped and the new one drawn, so both bounds are damage.
    if (hasBefore) AddArea(areas, before[i].bounds);
    if (hasNow) AddArea(areas, now[i].bounds);
  }
  // The areas do not overlap, so their sum counts no pixel twice.
  float total = 0;
  for (const Rect& r : areas) total += Area(r);
  if (total > kWholeShare * Area(whole)) return {whole};
  return areas;
}

// --- recording ---------------------------------------------------------------------------------

void DrawList::SetTextLanguage(std::string_view code) {
  // Another face draws the same text differently.
  out_.SetTextLanguage(code);
  Invalidate();
}

void DrawList::BeginFrame(Color clear) {
  calls_.clear();
  clear_ = clear;
  // The base entry lets clips_.back() be read at any time in the frame; PopClip leaves it in
  // place.
  clips_.assign(1, kNoClip);
}

void DrawList::PushClip(const Rect& clip) {
  // A nested clip can narrow the outer one but not widen it.
  Rect inner = clips_.back().Intersect(clip);
  clips_.push_back(inner);
}

void DrawList::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

// Stamps the call with the current clip and stores the area it may touch. The clip is grown by the
// margin too, since its own edges are rounded to output pixels like the others.
void DrawList::Add(DrawCall call, Rect bounds) {
  call.clip = clips_.empty() ? kNoClip : clips_.back();
  call.bounds = Grow(bounds, kMargin).Intersect(Grow(call.clip, kMargin));
  calls_.push_back(std::move(call));
}

void DrawList::DrawPicture(const Picture& picture, const Quad& quad, Color tint) {
  DrawCall call;
  call.kind = DrawCall::Kind::Picture;
  // The list does not own the picture, which must stay alive until EndFrame has replayed the call;
  // later comparisons read the id.
  call.picture = &picture;
  call.pictureId = picture.id;
  call.quad = quad;
  call.color = tint;
  Add(std::move(call), QuadBounds(quad));
}

void DrawList::DrawSliced(const Picture& picture, const Rect& dst, float border, float scale,
                          Color tint) {
  DrawCall call;
  call.kind = DrawCall::Kind::Sliced;
  call.picture = &picture;
  call.pictureId = picture.id;
  call.rect = dst;
  call.border = border;
  call.scale = scale;
  call.color = tint;
  Add(std::move(call), dst);
}

void DrawList::FillRect(const Rect& dst, Color color) {
  DrawCall call;
  call.kind = DrawCall::Kind::Fill;
  call.rect = dst;
  call.color = color;
  Add(std::move(call), dst);
}

void DrawList::DrawText(std::string_view text, const TextStyle& style, const Rect& box,
                        float scale) {
  DrawCall call;
  call.kind = DrawCall::Kind::Text;
  call.rect = box;
  call.scale = scale;
  call.style = style;
  call.color = style.color;
  call.text = std::string(text);
  // Set before the comparison below, because SameAs looks at the clip as well.
  call.clip = clips_.back();
  // Asking where a text lands lays it out: a text that did not change keeps its last answer.
  size_t at = calls_.size();
  if (at < last_.size() && last_[at].SameAs(call)) {
    call.bounds = last_[at].bounds;
    calls_.push_back(std::move(call));
    return;
  }
  Rect extent = out_.TextBounds(text, style, box, scale);
  Add(std::move(call), extent);
}

// --- replay ------------------------------------------------------------------------------------

void DrawList::EndFrame() {
  // Ends in one of three ways: the whole frame, some areas, or nothing, when no call differs from
  // the last frame. A set whole_ skips the comparison.
  std::vector<Rect> areas;
  bool whole = whole_;
  if (!whole) {
    areas = FrameDamage(last_, lastClear_, calls_, clear_);
    // A backend that does not keep its last frame draws every changed frame whole.
    whole = !areas.empty() &&
            (!out_.KeepsLastFrame() ||
             (areas.size() == 1 && SameRect(areas[0], {0, 0, kReferenceWidth, kReferenceHeight})));
  }
  if (whole) {
    Replay(nullptr);
    lastDrawn_ = Drawn::Whole;
    lastAreas_.assign(1, {0, 0, kReferenceWidth, kReferenceHeight});
  } else if (!areas.empty()) {
    Replay(&areas);
    lastDrawn_ = Drawn::Areas;
    lastAreas_ = areas;
  } else {
    lastDrawn_ = Drawn::Nothing;
    lastAreas_.clear();
  }
  if (lastDrawn_ != Drawn::Nothing) ++framesDrawn_;
  whole_ = false;
  // The recorded frame becomes the one to compare with next time, and the older list gives its
  // storage to the next recording.
  last_.swap(calls_);
  calls_.clear();
  lastClear_ = clear_;
}

void DrawList::ReplayCalls(size_t from, const Rect* area) {
  const Rect* clip = &kNoClip;
  for (size_t i = from; i < calls_.size(); ++i) {
    const DrawCall& call = calls_[i];
    if (area && !Touch(call.bounds, *area)) continue;
    // call.clip already holds the nested clips cut together, so the backend has at most one pushed
    // at a time and it changes only when the rectangle does. clip pointing at kNoClip means that
    // none is pushed.
    if (!SameRect(call.clip, *clip)) {
      if (clip != &kNoClip) out_.PopClip();
      clip = &kNoClip;
      if (!SameRect(call.clip, kNoClip)) {
        out_.PushClip(call.clip);
        clip = &call.clip;
      }
    }
    switch (call.kind) {
      case DrawCall::Kind::Picture:
        out_.DrawPicture(*call.picture, call.quad, call.color);
        break;
      case DrawCall::Kind::Sliced:
        out_.DrawSliced(*call.picture, call.rect, call.border, call.scale, call.color);
        break;
      case DrawCall::Kind::Fill:
        out_.FillRect(call.rect, call.color);
        break;
      case DrawCall::Kind::Text:
        out_.DrawText(call.text, call.style, call.rect, call.scale);
        break;
    }
    // With layerCalls_ at 0 this is never true, and a replay without an area runs to the last
    // call.
    if (i + 1 == layerCalls_ && !area) break;  // the layer ends here
  }
  if (clip != &kNoClip) out_.PopClip();
}

// Gives the length of the unchanged start: if the last frame had 10 calls and this one has the
// same 10 and 2 more, the answer is 10.
size_t DrawList::FirstChange() const {
  size_t n = std::min(last_.size(), calls_.size());
  for (size_t i = 0; i < n; ++i) {
    if (!calls_[i].SameAs(last_[i])) return i;
  }
  return n;
}

void DrawList::UpdateLayer(bool whole) {
  size_t first = whole ? 0 : FirstChange();
  // What lies under the first change stays as it is while only later calls change (a board under
  // its flipping tiles): it is drawn once into a layer and copied from there.
  if (layerCalls_ > first) layerCalls_ = 0;
  // A layer is made once two drawn frames running first differ at the same call, say 40. It then
  // holds calls 0 to 39 and lasts until a change comes at a lower index or a whole frame is drawn.
  bool steady = first == lastFirstChange_;
  lastFirstChange_ = first;
  if (whole || layerCalls_ > 0 || !steady || first < kLeastLayerCalls) return;
  if (!out_.BeginLayer(clear_)) return;
  size_t keep = first;
  // Must be set before the replay, which stops at this count.
  layerCalls_ = keep;
  ReplayCalls(0, nullptr);
  out_.EndLayer();
}

void DrawList::Replay(const std::vector<Rect>* areas) {
  // The layer is brought up to date before the frame begins, since making one draws into a target
  // of its own.
  if (areas) {
    UpdateLayer(false);
    out_.BeginFrameAreas(clear_, *areas);
  } else {
    UpdateLayer(true);
    out_.BeginFrame(clear_);
  }
  size_t passes = areas ? areas->size() : 1;
  for (size_t a = 0; a < passes; ++a) {
    if (!areas) {
      size_t keep = layerCalls_;
      // Zero keeps ReplayCalls from stopping at a layer's end, as the whole frame needs every
      // call.
      layerCalls_ = 0;
      ReplayCalls(0, nullptr);
      layerCalls_ = keep;
      continue;
    }
    out_.SelectArea(a);
    size_t from = 0;
    if (layerCalls_ > 0) {
      out_.DrawLayer();
      // The copied layer already shows these calls, so the area continues with the ones after
      // them.
      from = layerCalls_;
    }
    ReplayCalls(from, &(*areas)[a]);
  }
  out_.EndFrame();
}

}  // namespace engine
