// Where the picture goes in the window: scaled by a whole factor so every
// pixel stays square and sharp, centred, black bars around it. Plain
// arithmetic, so the mapping can be checked without a display.
#pragma once

namespace ui {

// Floor division: -1 / 2 is -1 here, so a point just left of the picture
// never lands on its first column.
constexpr int FloorDiv(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Largest whole factor that fits the picture into the area; at least 1.
constexpr int WholeFactor(int areaW, int areaH, int picW, int picH) {
  if (picW <= 0 || picH <= 0) return 1;
  const int fx = areaW / picW, fy = areaH / picH;
  const int f = fx < fy ? fx : fy;
  return f < 1 ? 1 : f;
}

// The scaled picture's rectangle in output pixels.
struct Fit {
  int factor = 1;
  int x = 0, y = 0, w = 0, h = 0;
};

constexpr Fit FitPicture(int outW, int outH, int picW, int picH) {
  Fit f;
  f.factor = WholeFactor(outW, outH, picW, picH);
  f.w = picW * f.factor;
  f.h = picH * f.factor;
  // An output smaller than the picture centres it too (negative offsets crop).
  f.x = FloorDiv(outW - f.w, 2);
  f.y = FloorDiv(outH - f.h, 2);
  return f;
}

struct PicturePoint {
  int x = 0, y = 0;
  bool operator==(const PicturePoint&) const = default;
};

// A mouse position in window units to picture pixels. Window units and output
// pixels differ on high-density screens, hence both sizes. Points in the bars
// come out below 0 or at/after the picture's size.
constexpr PicturePoint WindowToPicture(const Fit& fit, int winX, int winY, int winW, int winH,
                                       int outW, int outH) {
  // Held buttons capture the mouse, so positions left of or above the window
  // arrive negative; keep flooring all the way.
  const auto toOutput = [](int v, int win, int out) {
    if (win <= 0 || win == out) return v;
    const long long p = (long long)v * out;
    return int(p / win - ((p % win != 0) && (p < 0)));
  };
  const int ox = toOutput(winX, winW, outW), oy = toOutput(winY, winH, outH);
  const int f = fit.factor < 1 ? 1 : fit.factor;
  return {FloorDiv(ox - fit.x, f), FloorDiv(oy - fit.y, f)};
}

}  // namespace ui
