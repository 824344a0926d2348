// The game around the rules core: the input sample, the sounds, and the
// window's side of a game: the main loop's pass that steps the game value
// and shows what each step did.
#pragma once
#include <cstdint>

#include "game/play/game_keys.h"
#include "platform/keys.h"
#include "rules/game.h"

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

// File of an effect, relative to the program's folder ("Wavs/Bounce.wav").
const char* EffectFile(std::int32_t n);
// Plays effect n through the sound gate (the death sound always plays).
void PlayEffect(Game& g, std::int32_t n);
// Plays the sounds among a step's events.
void PlaySounds(Game& g, const rules::Events& ev);
// Starts the theme, looping; M toggles its sound.
void StartMusic(Game& g);
void ToggleMusicMute(Game& g);

// A game begins on g.s.game (its practice mode and level set): its speed
// and set from the menu, its first level asked for. The main loop's passes
// play it.
void BeginGame(Game& g);
// One pass of the main loop in a game: answers a level asked for, steps the
// game where something is due (the keys taken only then), shows what the
// step did. Returns when something is next due without a key.
std::uint32_t GamePass(Game& g);
// The flow's timed wait (g.s.game is Waiting): busy, as the game has always
// waited there.
void GameWait(Game& g);
// What the step did, shown: sounds, panel, message line, the level drawn,
// the wipe, the frame once a tick is whole, the table at the game's end.
void ShowStep(Game& g, const rules::StepResult& r);
// Runs passes until play goes on (true) or the game has ended: what the
// main loop does between two ticks, for those that play a tick at a time.
bool RunFlow(Game& g);
// One tick acting on `in`, now, with all it leads to (tests, benchmarks).
void GameTick(Game& g, const TickInput& in);
// The playfield as the player sees it: the bricks and the ball over them.
void DrawFrame(Game& g);
// Adds points as a brick or the tally does (tests and the practice reset).
void AddScore(Game& g, std::int32_t points);
// A line of the tick log (GLINTO_TICK_LOG): the clock of the tick `at`.
void LogTick(Game& g, const TickInput& in, std::uint32_t at);

}  // namespace glinto
