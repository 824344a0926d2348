// The game itself: the tick, collisions, brick effects, lives, bonus, level
// end, game over and the sound effects.
#pragma once
#include <cstdint>

#include "game/play/game_keys.h"
#include "platform/keys.h"

namespace glinto {

class Game;

// The commands a tick acts on, taken once per tick from the keys and the pad
// (a key held, or tapped since the last look). Waits for a key take their own
// and leave their last one here for the rest of the tick.
struct TickInput {
  bool left = false, right = false;  // steer
  bool pause = false;                // Up, the pad's Start
  bool go = false;                   // Down, the pad's A: starts a level, ends a pause
  bool restart = false;              // R, the pad's Y: the level again, for a life
  bool quit = false;                 // Q, the pad's Back: also from the waits for go
  // (the keys named are the defaults; the player may move them)
  bool focusLost = false;            // the window lost the keyboard: pauses as Up does
  bool operator==(const TickInput&) const = default;
};
TickInput InputFromKeys(const ui::KeySample& sample, const GameKeys& keys = {});
// Takes the sample of this moment from the host and keeps it in g.input.
const TickInput& TakeInput(Game& g);
// The sample of a game tick: the keys', the recording's when one is played;
// a recording takes it down.
const TickInput& TakeTickInput(Game& g);
// Waits, handling events, until go or quit is held or tapped; a tap from
// before the wait began does not count, a key held since then does. Returns
// false for quit: the caller ends the game.
bool WaitForGo(Game& g);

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

// One tick acting on `in` (the loop's sample of this tick).
void GameTick(Game& g, const TickInput& in);
void CheckCollisions(Game& g);
void HitBrick(Game& g, std::int16_t column, std::int16_t row);

void AddScore(Game& g, std::int32_t points);
void ChangeLives(Game& g, std::int16_t delta);
void LevelEnd(Game& g);
void GameOver(Game& g);
void TimerBonus_Timer(Game& g);
// The bonus timer's tick: taken down by a recording, left to it when one plays.
void BonusTimerFires(Game& g);
// A pause of the game flow: no events are handled meanwhile.
void Delay(Game& g, std::int32_t ms);

}  // namespace glinto
