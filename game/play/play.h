// The game around the rules core: the input sample of a tick, the waits for
// a key, the sounds, and the window's side of the game flow (what the flow
// asks of the program: the clock, the keys, the level files, the pictures).
#pragma once
#include <cstdint>

#include "game/play/game_keys.h"
#include "platform/keys.h"
#include "rules/flow.h"

namespace glinto {

class Game;

using rules::TickInput;
using rules::Effect;
using rules::kBounce;
using rules::kBrickSound;
using rules::kSelectorSound;
using rules::kGlintoSound;
using rules::kDeathSound;
using rules::kIndestructibleSound;
using rules::kArrowSound;
using rules::kLockSound;
using rules::kKeySound;
using rules::kEndLevelSound;
using rules::kNewLiveSound;
using rules::kBonusSound;
using rules::kEndGameSound;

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

// File of an effect, relative to the program's folder ("Wavs/Bounce.wav").
const char* EffectFile(std::int32_t n);
// Plays effect n through the sound gate (the death sound always plays).
void PlayEffect(Game& g, std::int32_t n);
// Plays the sounds among a step's events.
void PlaySounds(Game& g, const rules::Events& ev);
// Starts the theme, looping; M toggles its sound.
void StartMusic(Game& g);
void ToggleMusicMute(Game& g);

// One tick of the loop acting on `in`, with all it leads to, then the frame.
void GameTick(Game& g, const TickInput& in);
// The playfield as the player sees it: the bricks and the ball over them.
void DrawFrame(Game& g);
// Adds points as a brick or the tally does (tests and the practice reset).
void AddScore(Game& g, std::int32_t points);
// The bonus timer's tick: taken down by a recording, left to it when one plays.
void BonusTimerFires(Game& g);
// A pause of the game flow: no events are handled meanwhile.
void Delay(Game& g, std::int32_t ms);

// What the flow asks of the game's window.
class GameTable final : public rules::Table {
 public:
  explicit GameTable(Game& g) : g_(g) {}
  void Show(const rules::Playfield& p, const rules::Events& ev) override;
  void Say(rules::Line line) override;
  void Delay(std::int32_t ms) override;
  TickInput WaitForGo(rules::WaitFor why) override;
  void BonusTimer(bool on) override;
  bool LoadLevel(std::int16_t level, lvl::LevelRecord& out) override;
  std::int16_t LastLevel() const override;
  void LevelStarted() override;
  void LevelEnding() override;
  void GameEnding() override;
  void WipeStep(int i) override;
  void GameEnded(bool practice) override;
  void LoadFailed() override;

 private:
  Game& g_;
};

}  // namespace glinto
