// The cheapest possible display loop: one fixed 640 x 480 picture presented
// the way the SDL host presents (whole-factor window, streaming texture,
// nearest scaling, no vsync) at a fixed spacing. Its CPU time and memory are
// the floor the programs are measured against.
//
//   present_floor [--interval MS] [--seconds S] [--software]
//
// --interval defaults to the host's own choice, 1000 / the display's refresh
// rate; --seconds 0 runs until the window is closed or the process is stopped.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/sdl/fit.h"

int main(int argc, char** argv) {
  int interval = 0, seconds = 10;
  bool software = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--interval") && i + 1 < argc) interval = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--software")) software = true;
    else {
      std::fprintf(stderr, "usage: %s [--interval MS] [--seconds S] [--software]\n", argv[0]);
      return 2;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  const int picW = 640, picH = 480;
  if (interval <= 0) {
    SDL_DisplayMode m{};
    int hz = 60;
    if (SDL_GetCurrentDisplayMode(0, &m) == 0 && m.refresh_rate > 0) hz = m.refresh_rate;
    interval = std::max(1, 1000 / hz);
  }
  SDL_Rect area{0, 0, picW, picH};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
  const int f = ui::WholeFactor(area.w, area.h, picW, picH);
  SDL_Window* win = SDL_CreateWindow("present_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, picW * f,
                                     picH * f, 0);
  if (!win) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Renderer* ren = software ? nullptr : SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
  if (!ren) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* tex =
      ren ? SDL_CreateTexture(ren, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picW, picH) : nullptr;
  if (!tex) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(ren, &info);

  // A fixed picture with some detail: colour bands and a grid.
  std::vector<Uint32> pixels(std::size_t(picW) * picH);
  for (int y = 0; y < picH; ++y)
    for (int x = 0; x < picW; ++x)
      pixels[std::size_t(y) * picW + std::size_t(x)] =
          (x % 32 == 0 || y % 16 == 0) ? 0xFFFFFFu : (Uint32(x * 255 / picW) << 16) | (Uint32(y * 255 / picH) << 8) | 0x40u;

  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 spent = 0, worst = 0;
  long frames = 0;
  const Uint32 start = SDL_GetTicks();
  Uint32 next = start;
  bool running = true;
  while (running) {
    const Uint32 now = SDL_GetTicks();
    if (seconds > 0 && Sint32(now - start) >= seconds * 1000) break;
    if (Sint32(now - next) >= 0) {
      // What the host does per frame: one texture update, one copy, one present.
      const Uint64 t0 = SDL_GetPerformanceCounter();
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(ren, &ow, &oh);
      const ui::Fit fit = ui::FitPicture(ow, oh, picW, picH);
      SDL_UpdateTexture(tex, nullptr, pixels.data(), picW * 4);
      if (fit.x > 0 || fit.y > 0 || fit.w < ow || fit.h < oh) {
        SDL_SetRenderDrawColor(ren, 0, 0, 0, 255);
        SDL_RenderClear(ren);
      }
      const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
      SDL_RenderCopy(ren, tex, nullptr, &dst);
      SDL_RenderPresent(ren);
      const Uint64 dt = SDL_GetPerformanceCounter() - t0;
      spent += dt;
      worst = std::max(worst, dt);
      ++frames;
      next = now + Uint32(interval);
    }
    SDL_Event e;
    const Sint32 left = Sint32(next - SDL_GetTicks());
    if (left > 0 ? SDL_WaitEventTimeout(&e, left) : SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) running = false;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) running = false;
    }
  }
  const double wall = (SDL_GetTicks() - start) / 1000.0;
  std::printf("present_floor: renderer %s, window %dx%d (factor %d), interval %d ms\n", info.name, picW * f,
              picH * f, f, interval);
  std::printf("present_floor: %ld frames in %.1f s (%.1f fps), present %.2f ms mean, %.2f ms worst\n", frames, wall,
              wall > 0 ? frames / wall : 0.0, frames ? 1000.0 * double(spent) / double(freq) / double(frames) : 0.0,
              1000.0 * double(worst) / double(freq));
  std::fflush(stdout);
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(ren);
  SDL_DestroyWindow(win);
  SDL_Quit();
  return 0;
}
