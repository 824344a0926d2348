// The audio device and the effects, all on the program's thread.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/sdl/sdl_host_impl.h"

namespace ui {

bool SdlHost::Impl::OpenAudio() {
  if (audio == Audio::Open) return true;
  if (audio == Audio::Failed) return false;
  // Opened from this thread, so the mixer's thread keeps the normal priority.
  // The audio back ends print pages of their own when there is no sound
  // card; our one line says what matters.
  const bool opened = Quietly([] {
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
  });
  if (!opened) {
    Say(std::string("no audio device (") + SDL_GetError() + "): playing silently");
    audio = Audio::Failed;
    return false;
  }
  audio = Audio::Open;
  Mix_VolumeMusic(muted ? 0 : MIX_MAX_VOLUME);
  return true;
}

void SdlHost::Impl::CloseAudio() {
  if (audio == Audio::Open) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
  }
  FreeMusic();
  for (auto& [path, chunk] : effects)
    if (chunk) Mix_FreeChunk(chunk);
  effects.clear();
  if (audio == Audio::Open) {
    Mix_CloseAudio();
    Mix_Quit();
  }
}

void SdlHost::PlayEffect(const std::string& path) {
  Impl& d = *d_;
  if (!d.OpenAudio()) return;
  auto it = d.effects.find(path);
  if (it == d.effects.end()) {
    // Opened apart so that a missing file says so, not "NULL src".
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
    if (!chunk) d.Say("cannot play " + d.Shown(path) + ": " + SDL_GetError());
    it = d.effects.emplace(path, chunk).first;
  }
  // One channel: the new effect cuts off the last.
  if (it->second && Mix_PlayChannel(0, it->second, 0) < 0)
    d.SayOnce("effect " + path, "cannot play " + d.Shown(path) + ": " + Mix_GetError());
}

}  // namespace ui
