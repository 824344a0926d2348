/*
 * Turns effect numbers into sounds: each effect first goes through the rules' sound gate on the
 * current playfield, and the theme's mute is flipped on the host and then saved with the settings.
 */
#include "game/play/play.h"
#include "game/shell/game.h"
#include "game/state/settings.h"

namespace glinto {

namespace {
constexpr const char* kEffectFiles[] = {
    "Wavs/Bounce.wav", "Wavs/Brick.wav",   "Wavs/Selector.wav", "Wavs/Glinto.wav", "Wavs/Death.wav",
    "Wavs/Indestructible.wav", "Wavs/Arrow.wav", "Wavs/Lock.wav", "Wavs/Key.wav", "Wavs/EndLevel.wav",
    "Wavs/NewLive.wav", "Wavs/Bonus.wav",  "Wavs/EndGame.wav"};
}  // namespace

const char* EffectFile(std::int32_t n) {
  // Effect n indexes the table directly, so the table's order is the order of the effect numbers;
  // any n outside the 13 entries gives null.
  return n >= 0 && n < std::int32_t(std::size(kEffectFiles)) ? kEffectFiles[n] : nullptr;
}

void PlayEffect(Game& g, std::int32_t n) {
  rules::Events ev;
  rules::Sound(g.s.game.p, rules::Effect(n), ev);
  PlaySounds(g, ev);
}

void StartMusic(Game& g) { g.host.PlayMusic(g.Path("Wavs/Theme.mid")); }

void ToggleMusicMute(Game& g) {
  g.host.SetMusicMuted(!g.host.MusicMuted());
  SaveSettings(g);
}

}  // namespace glinto
