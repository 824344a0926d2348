// The game itself: the tick, collisions, brick effects, lives, bonus, level
// end, game over and the sound effects.
#pragma once
#include <cstdint>

namespace glinto {

class Game;

// Sound effects by number.
enum Effect : std::int32_t {
  kBounce = 0, kBrickSound = 1, kSelectorSound = 2, kGlintoSound = 3, kDeathSound = 4,
  kIndestructibleSound = 5, kArrowSound = 6, kLockSound = 7, kKeySound = 8,
  kEndLevelSound = 9, kNewLiveSound = 10, kBonusSound = 11, kEndGameSound = 12,
};
// File of an effect, relative to the program's folder ("Wavs/Bounce.wav").
const char* EffectFile(std::int32_t n);
// Starts effect n unless another one has started since SoundBusy was last
// cleared; the death sound always plays.
void PlayEffect(Game& g, std::int32_t n);
// Starts the theme, looping; M toggles its sound.
void StartMusic(Game& g);
void ToggleMusicMute(Game& g);

void GameTick(Game& g);
void CheckCollisions(Game& g);
void HitBrick(Game& g, std::int16_t column, std::int16_t row);

void AddScore(Game& g, std::int32_t points);
void ChangeLives(Game& g, std::int16_t delta);
void LevelEnd(Game& g);
void GameOver(Game& g);
void TimerBonus_Timer(Game& g);
// A pause of the game flow: no events are handled meanwhile.
void Delay(Game& g, std::int32_t ms);

}  // namespace glinto
