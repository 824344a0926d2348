// The looping music and its soundfonts, on the program's thread.
#include <SDL_mixer.h>

#include "platform/sdl/sdl_host_impl.h"
#include "platform/sdl/sound_font.h"

namespace ui {

namespace {

// Only A-Z are lowered, so "Theme.MID" counts as MIDI; a path with no dot never does.
bool IsMidi(const std::string& path) {
  const auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return ext == "mid" || ext == "midi";
}

}  // namespace

// Names only real soundfonts to the synthesiser; false when there is none.
bool SdlHost::Impl::CheckSoundFonts() {
  // A null list from the mixer is read as an empty one, which then reports "any known place".
  const char* named = Mix_GetSoundFonts();
  const std::vector<std::string> all = SplitSoundFontList(named ? named : "");
  std::string good;
  std::size_t count = 0;
  for (const std::string& p : all)
    if (IsSoundFont(p)) {
      // Rebuilds the list with ';' between the entries that passed, in their old order.
      good += (good.empty() ? "" : ";") + p;
      ++count;
    }
  if (count == 0) {
    SayOnce("soundfont", std::string("no General MIDI soundfont at ") + (all.empty() ? "any known place" : named) +
                             ": the theme stays silent");
    return false;
  }
  // The mixer's list is renamed only when some entry was dropped: with three named and two real,
  // it becomes "a;b".
  if (count != all.size() && !Mix_SetSoundFonts(good.c_str())) {
    SayOnce("soundfont", "cannot name the soundfonts " + good + " (" + Mix_GetError() + "): the theme stays silent");
    return false;
  }
  return true;
}

void SdlHost::Impl::FreeMusic() {
  if (!music) return;
  // Halting first keeps the mixer from freeing music it is still playing.
  Mix_HaltMusic();
  Mix_FreeMusic(music);
  music = nullptr;
}

void SdlHost::PlayMusic(const std::string& path) {
  Impl& d = *d_;
  if (!d.OpenAudio()) return;
  // The old theme goes before the soundfont check, so a MIDI theme that cannot play leaves silence
  // rather than the previous music.
  d.FreeMusic();
  if (IsMidi(path) && !d.CheckSoundFonts()) return;
  d.music = Mix_LoadMUS(path.c_str());
  if (!d.music) {
    d.SayOnce("music " + path, "cannot play " + d.Shown(path) + ": " + Mix_GetError());
    return;
  }
  // A loop count of -1 repeats the theme until it is halted or freed.
  if (Mix_PlayMusic(d.music, -1) != 0) {
    d.SayOnce("music " + path, "cannot play " + d.Shown(path) + ": " + Mix_GetError());
    return;
  }
  // The volume is set after playback starts, so a new theme obeys a mute set earlier.
  Mix_VolumeMusic(d.muted ? 0 : MIX_MAX_VOLUME);
}

void SdlHost::SetMusicMuted(bool muted) {
  // With audio closed only the flag is kept; PlayMusic applies it when a theme starts.
  d_->muted = muted;
  // The volume only: the theme keeps its place.
  if (d_->audio == Impl::Audio::Open) Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
}

bool SdlHost::MusicMuted() { return d_->muted; }

}  // namespace ui
