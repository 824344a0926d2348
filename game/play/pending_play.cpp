// Temporary: the gameplay is being written; these keep the program linking.
#include "game/play/play.h"
#include "game/shell/game.h"

namespace glinto {
void GameTick(Game& g) {
  if (g.host.KeyHeld(ui::Key::Q)) GameOver(g);
}
void CheckCollisions(Game&) {}
void HitBrick(Game&, std::int16_t, std::int16_t) {}
void AddScore(Game&, std::int32_t) {}
void ChangeLives(Game&, std::int16_t) {}
void LevelEnd(Game&) {}
void GameOver(Game& g) {
  g.main.iCommands.visible = true;
  g.main.iScreen.drawWidth = 1;
  g.s.Mode = 1;
}
void TimerBonus_Timer(Game&) {}
void Delay(Game& g, std::int32_t ms) {
  g.s.LastTick = g.host.Ticks();
  g.ui.SleepUntil(g.s.LastTick + std::uint32_t(ms) + 1);
}
}  // namespace glinto
