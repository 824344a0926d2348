// How far apart two pictures of the same size look to a player who sees
// only brightness: each picture's grey, less its own mean grey, compared
// pixel by pixel. Colour marks must tell every two colour bricks apart so.
#pragma once
#include <cmath>
#include <vector>

#include "platform/pixels/surface.h"

namespace testing_support {

// The share of pixels (0..1) whose mean-free greys differ by at least `step`
// of 255. Sizes must agree; the rectangles (x, y, 32 x 16 by default) are
// cut from a and b.
inline double GreyApartShare(const px::Surface& a, int ax, int ay, const px::Surface& b, int bx, int by,
                             double step = 40, int w = 32, int h = 16) {
  const auto greys = [w, h](const px::Surface& s, int x0, int y0) {
    std::vector<double> g;
    double mean = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        g.push_back(px::Grey(px::Colour(s.GetPixel(x0 + x, y0 + y))));
        mean += g.back();
      }
    mean /= double(g.size());
    for (double& v : g) v -= mean;
    return g;
  };
  const std::vector<double> ga = greys(a, ax, ay), gb = greys(b, bx, by);
  int apart = 0;
  for (std::size_t i = 0; i < ga.size(); ++i) apart += std::fabs(ga[i] - gb[i]) >= step;
  return double(apart) / double(ga.size());
}

}  // namespace testing_support
