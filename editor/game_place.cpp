#include "editor/game_place.h"

#include <algorithm>

namespace ed {

namespace {

using ui::Rect;

long Overlap(const Rect& a, const Rect& b) {
  const long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool Inside(const Rect& r, const Rect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h;
}

// Moves `v` (the start of a length `len`) into [from, from + room), the
// start winning when it cannot fit.
int Clamp(int v, int len, int from, int room) { return std::max(from, std::min(v, from + room - len)); }

// The window's spots touching the editor's frame `e`: right, left, below,
// above; each slid along that side to stay on the usable area.
std::vector<Rect> SpotsBeside(const Rect& e, const Rect& u, int w, int h) {
  const int y = Clamp(e.y, h, u.y, u.h), x = Clamp(e.x, w, u.x, u.w);
  return {{e.x + e.w, y, w, h}, {e.x - w, y, w, h}, {x, e.y + e.h, w, h}, {x, e.y - h, w, h}};
}

}  // namespace

GamePlace PlaceGame(const ui::ScreenPlace& editor, int picW, int picH) {
  const Rect& u = editor.usable;
  const int fw = editor.frameLeft + editor.frameRight, fh = editor.frameTop + editor.frameBottom;
  // The editor's window with its frame; where its place is not known, its
  // size alone counts, as if it stood in the usable area's corner.
  Rect e{editor.window.x - editor.frameLeft, editor.window.y - editor.frameTop, editor.window.w + fw,
         editor.window.h + fh};
  if (!editor.canPlace) e.x = u.x, e.y = u.y;
  int most = 1;
  while (picW * (most + 1) + fw <= u.w && picH * (most + 1) + fh <= u.h) ++most;

  GamePlace out;
  for (int f = most; f >= 1; --f)
    for (const Rect& r : SpotsBeside(e, u, picW * f + fw, picH * f + fh))
      if (Inside(r, u) && Overlap(r, e) == 0) {
        out.scale = f;
        out.beside = true;
        out.positioned = editor.canPlace;
        out.x = r.x + editor.frameLeft, out.y = r.y + editor.frameTop;
        return out;
      }

  // No room: scale 1 where it hides the least of the editor, on the usable
  // area when it fits there.
  const int w = picW + fw, h = picH + fh;
  std::vector<Rect> spots = SpotsBeside(e, u, w, h);
  for (Rect& r : spots) r.x = Clamp(r.x, w, u.x, u.w), r.y = Clamp(r.y, h, u.y, u.h);
  const int right = Clamp(u.x + u.w - w, w, u.x, u.w), bottom = Clamp(u.y + u.h - h, h, u.y, u.h);
  for (const Rect& r : {Rect{u.x, u.y, w, h}, Rect{right, u.y, w, h}, Rect{u.x, bottom, w, h}, Rect{right, bottom, w, h}})
    spots.push_back(r);
  const Rect* best = &spots.front();
  for (const Rect& r : spots)
    if (Overlap(r, e) < Overlap(*best, e)) best = &r;
  out.positioned = editor.canPlace;
  out.x = best->x + editor.frameLeft, out.y = best->y + editor.frameTop;
  return out;
}

std::vector<std::string> PlaceArguments(const GamePlace& place) {
  std::vector<std::string> args{"--scale", std::to_string(place.scale)};
  if (place.positioned) {
    args.push_back("--position");
    args.push_back(std::to_string(place.x) + "," + std::to_string(place.y));
  }
  return args;
}

}  // namespace ed
