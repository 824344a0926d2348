// One game tick: keys, ball motion, the frame, then the collision pass.
#include <span>

#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/shell/game.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {

constexpr std::int16_t kRightWall = 246;
constexpr std::int16_t kFloor = 150;
constexpr std::int16_t kPushTicks = 3;

// A game that ended (or fell back to the menu) inside a nested call leaves
// nothing for the rest of the tick to do.
bool GameRuns(const Game& g) { return g.s.Mode == 2; }

std::int16_t Add16(std::int16_t a, int b) { return std::int16_t(a + b); }

// One probe of the collision pass: the pixel (or, on the grid, the cell of
// the pixel) at (X + dx, Y + dy).
struct Probe {
  bool onGrid;
  int dx, dy;
  std::int16_t ballDY;
  std::int16_t pushDX;  // 0: no push
  // Beside the ball the vertical direction changes only when the brick does
  // not go on at the other probe height; kAlways elsewhere.
  int otherDy;
};
constexpr int kAlways = 1000;

constexpr Probe kAboveAndBelow[] = {
    {true, 4, -2, 2, 0, kAlways},   {true, 4, 10, -2, 0, kAlways},
    {false, 2, -2, 2, 2, kAlways},  {false, 6, -2, 2, -2, kAlways},
    {false, 2, 10, -2, 2, kAlways}, {false, 6, 10, -2, -2, kAlways},
};
constexpr Probe kCorners[] = {
    {false, 0, 0, 2, 2, kAlways},  {false, 8, 0, 2, -2, kAlways},
    {false, 0, 8, -2, 2, kAlways}, {false, 8, 8, -2, -2, kAlways},
};
constexpr Probe kSides[] = {
    {false, -2, 2, 2, 2, 6},  {false, -2, 6, -2, 2, 2},
    {false, 10, 2, 2, -2, 6}, {false, 10, 6, -2, -2, 2},
};

bool Filled(const Game& g, int x, int y) { return g.s.Grid(x / 32, y / 16) != 0; }

// Runs one group: the first probe that hits sets the direction and the push,
// then hands its cell to HitBrick.
void ProbeGroup(Game& g, std::span<const Probe> group) {
  GameState& s = g.s;
  // Read afresh: an earlier group may have started a level and moved the ball.
  const int X = s.BallX, Y = s.BallY;
  for (const Probe& p : group) {
    const int x = X + p.dx, y = Y + p.dy;
    const bool hit = p.onGrid ? Filled(g, x, y) : g.main.iTemp.GetPixel(x, y) > 0;
    if (!hit) continue;
    if (p.otherDy == kAlways || !Filled(g, x, Y + p.otherDy)) s.BallDY = p.ballDY;
    if (p.pushDX != 0) {
      s.PushDX = p.pushDX;
      s.PushTicks = kPushTicks;
    }
    HitBrick(g, std::int16_t(x / 32), std::int16_t(y / 16));
    return;
  }
}

}  // namespace

TickInput InputFromKeys(const ui::KeySample& k, const GameKeys& keys) {
  using ui::Key;
  using C = GameCommand;
  TickInput in;
  in.left = k[keys[C::SteerLeft]] || k[Key::PadLeft];
  in.right = k[keys[C::SteerRight]] || k[Key::PadRight];
  in.pause = k[keys[C::Pause]] || k[Key::PadStart];
  in.go = k[keys[C::Continue]] || k[Key::PadA];
  in.restart = k[keys[C::Restart]] || k[Key::PadY];
  in.quit = k[keys[C::Quit]] || k[Key::PadBack];
  in.focusLost = k.focusLost;
  return in;
}

const TickInput& TakeInput(Game& g) {
  g.input = InputFromKeys(g.host.TakeKeys(), g.keys);
  return g.input;
}

const TickInput& TakeTickInput(Game& g) {
  if (g.player) {
    g.input = g.player->Tick(g);
    return g.input;
  }
  TakeInput(g);
  if (g.recorder) g.recorder->Tick(g.input);
  return g.input;
}

bool WaitForGo(Game& g) {
  if (g.player) {
    if (g.player->onWait) g.player->onWait(g);
    g.input = g.player->WaitEnd(g);
    return g.input.go;
  }
  g.host.SettleKeys();
  bool pad = g.ui.PadLast();
  for (;;) {
    // The start line names the key of the device the player has in hand.
    if (g.ui.PadLast() != pad) {
      if (g.main.tMessage.caption == StartText(g, pad)) {
        g.main.tMessage.caption = StartText(g, !pad);
        g.ui.Refresh();
      }
      pad = !pad;
    }
    const TickInput& in = TakeInput(g);
    // A Down held through the wait starts at once even beside a held Q,
    // which the next tick then reads; Q alone leaves without a start.
    if (in.go || in.quit) {
      if (g.recorder) g.recorder->WaitEnd(in);
      return in.go;
    }
    g.ui.PumpUntil(g.host.Ticks() + 1000);
  }
}

void GameTick(Game& g, const TickInput& in) {
  GameState& s = g.s;
  MainWindow& w = g.main;
  g.input = in;

  if (g.input.restart) {
    PlayEffect(g, kDeathSound);
    ChangeLives(g, -1);
    if (!GameRuns(g)) return;
  } else if (g.input.quit) {
    GameOver(g);
    return;
  }

  // Another window in front holds the game as Up does, until Down.
  if (g.input.pause || g.input.focusLost) {
    w.tMessage.caption = Tr("Game paused");
    w.TimerBonus.SetEnabled(false);
    g.ui.Refresh();
    const bool go = WaitForGo(g);
    w.tMessage.caption.clear();
    if (!go) {
      GameOver(g);
      return;
    }
    w.TimerBonus.SetEnabled(true);
  }

  if (s.PushTicks != 0) {
    --s.PushTicks;
    s.BallX = Add16(s.BallX, s.PushDX);
  } else {
    if (g.input.left) s.BallX = Add16(s.BallX, -s.BallStepX);
    if (g.input.right) s.BallX = Add16(s.BallX, s.BallStepX);
    // A push may have carried the ball onto or past a wall untested: the
    // wall takes it back to its edge and throws it, wherever it stands.
    if (s.BallX <= 0) {
      s.BallX = 0;
      PlayEffect(g, kBounce);
      s.PushDX = 2;
      s.PushTicks = kPushTicks;
    } else if (s.BallX >= kRightWall) {
      s.BallX = kRightWall;
      PlayEffect(g, kBounce);
      s.PushDX = -2;
      s.PushTicks = kPushTicks;
    }
  }

  s.BallY = Add16(s.BallY, s.BallDY);
  if (s.BallY == 0 || s.BallY == kFloor) {
    s.BallDY = std::int16_t(-s.BallDY);
    PlayEffect(g, kBounce);
  }

  // Frames nobody sees (the level checker's) are not drawn.
  if (g.drawFrames) {
    ShowBricks(g);
    const int sheetRow = (s.BallColour - 1) * (w.chkColor.value ? 1 : 0) * 10;
    // The mark tells the ball's colour, so it shows only when the colour does.
    const px::Surface& balls = w.chkColor.value && w.chkMarks.value ? g.assets.markedBall : g.assets.ball;
    w.iScreen.surface.Blit(s.BallX, s.BallY, balls, 0, sheetRow, 10, 10, px::BlitOp::Or);
    g.ui.Refresh();
  }

  s.SoundBusy = 0;
  CheckCollisions(g);
}

void CheckCollisions(Game& g) {
  ProbeGroup(g, kAboveAndBelow);
  if (!GameRuns(g)) return;
  ProbeGroup(g, kCorners);
  if (!GameRuns(g)) return;
  ProbeGroup(g, kSides);
}

}  // namespace glinto
