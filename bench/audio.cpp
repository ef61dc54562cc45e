// What a sound costs after the device was closed for quiet: opening it again and starting an
// effect (the wait between a tap and its click), on the system's driver and on the silent one.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/sdl/SdlAudio.h"

namespace {

const std::string kClick = std::string(QUILTRA_RESOURCES) + "/Audio/Click.wav";

// Arg 0: the system's driver (the silent one where no device opens); 1: the silent driver.
void BM_ReopenForAnEffect(benchmark::State& state) {
  const bool silent = state.range(0) == 1;
  if (!silent) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  engine::SdlAudio audio(silent);
  engine::Sound click;
  if (!audio.open() || !audio.LoadSound(kClick, false, click)) {
    state.SkipWithError("no sound could be opened");
    return;
  }
  state.SetLabel(audio.driver());
  for (auto _ : state) {
    state.PauseTiming();
    audio.Close();
    state.ResumeTiming();
    audio.PlayOneShot(click, 1);
    benchmark::DoNotOptimize(audio.effectsPlaying());
  }
}
BENCHMARK(BM_ReopenForAnEffect)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetQuiet(true);
  if (SDL_Init(0) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
