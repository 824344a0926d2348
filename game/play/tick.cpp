// The input sample the game's steps take, and the frame a tick leaves.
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

void DrawFrame(Game& g) {
  // Frames nobody sees are not drawn.
  if (!g.drawFrames) return;
  const rules::Playfield& p = g.s.game.p;
  MainWindow& w = g.main;
  ShowBricks(g);
  const int sheetRow = (p.BallColour - 1) * (w.chkColor.value ? 1 : 0) * 10;
  // The mark tells the ball's colour, so it shows only when the colour does.
  const px::Surface& balls = w.chkColor.value && w.chkMarks.value ? g.assets.markedBall : g.assets.ball;
  w.iScreen.surface.Blit(p.BallX, p.BallY, balls, 0, sheetRow, rules::kBallSize, rules::kBallSize, px::BlitOp::Or);
  g.ui.Refresh();
}

}  // namespace glinto
