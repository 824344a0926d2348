#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_THREAD__)
// Under ThreadSanitizer the dummy video driver keeps the GL stack, which is not
// instrumented, and its threads out of the reports.
constexpr const char* kVideoDriver = "dummy";
extern "C" const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
// FluidSynth (the MIDI synthesiser behind SDL2_mixer) runs voices on OpenMP;
// libgomp is not instrumented, so its own synchronisation is invisible and
// every buffer it hands between its threads would look like a race.
extern "C" const char* __tsan_default_suppressions() { return "race:libgomp.so.1\n"; }
#else
constexpr const char* kVideoDriver = "offscreen";
#endif

int main(int argc, char** argv) {
  // Headless unless the caller chose drivers of its own.
  setenv("SDL_VIDEODRIVER", kVideoDriver, 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
