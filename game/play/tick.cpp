// The tick as the game runs it: the input sample, the waits for a key, the
// rules' tick and the frame.
#include "game/levels/level_start.h"
#include "game/play/play.h"
#include "game/shell/game.h"
#include "platform/text/language.h"

namespace glinto {

using text::Tr;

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
    g.input = g.player->Tick(g.s.play);
    return g.input;
  }
  TakeInput(g);
  if (g.recorder) g.recorder->Tick(g.input);
  return g.input;
}

bool WaitForGo(Game& g) {
  if (g.player) {
    if (g.player->onWait) g.player->onWait();
    g.input = g.player->WaitEnd(g.s.play);
    return g.input.go;
  }
  g.host.SettleKeys();
  bool pad = g.ui.PadLast();
  for (;;) {
    // The start and pause lines name the key of the device the player has in hand.
    if (g.ui.PadLast() != pad) {
      if (std::string other = KeyLineForOtherDevice(g, g.main.tMessage.caption, pad); !other.empty()) {
        g.main.tMessage.caption = other;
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
  g.flow.Tick(in);
  g.input = g.flow.Input();
  // A game that ended inside the tick has left its own picture.
  if (g.s.Mode == 2) DrawFrame(g);
}

void DrawFrame(Game& g) {
  // Frames nobody sees are not drawn.
  if (!g.drawFrames) return;
  const rules::Playfield& p = g.s.play;
  MainWindow& w = g.main;
  ShowBricks(g);
  const int sheetRow = (p.BallColour - 1) * (w.chkColor.value ? 1 : 0) * 10;
  // The mark tells the ball's colour, so it shows only when the colour does.
  const px::Surface& balls = w.chkColor.value && w.chkMarks.value ? g.assets.markedBall : g.assets.ball;
  w.iScreen.surface.Blit(p.BallX, p.BallY, balls, 0, sheetRow, rules::kBallSize, rules::kBallSize, px::BlitOp::Or);
  g.ui.Refresh();
}

}  // namespace glinto
