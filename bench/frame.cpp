// One frame of a scene with 2,000 objects and 200 pending timed sequences: the update alone, and
// with a null draw.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Loops so that it never finishes: each time a wait runs out it starts another, keeping the number
// of pending sequences steady however many frames are measured.
Sequence Pending() {
  for (;;) co_await Wait(1000.f);
}

struct Spin : ComponentOf<Spin> {
  void Update() override { object().transform.rotation += 1; }
};

struct BigScene {
  // Both backends are declared before the engine, which is handed references to them, so they are
  // built first and destroyed last.
  NullRenderBackend render;
  NullAudioBackend audio;
  Engine engine{QUILTRA_RESOURCES, render, audio, 1};
  BigScene() {
    auto picture = std::make_shared<Picture>(Picture{1, 128, 128, "Sprites/Tiles/1"});
    engine.RegisterScene("Big", 0, [picture](Scene& s) {
      for (int g = 0; g < 40; ++g) {
        // 40 groups of 49 children plus the group itself make 40 * 50 = 2,000 objects.
        Object& group = s.CreateRoot("group" + std::to_string(g));
        for (int i = 0; i < 49; ++i) {
          Object& o = group.CreateChild("o" + std::to_string(i));
          // Integer division gives a 7 x 7 grid: child 48 lands at (6, 6).
          o.transform.position = {float(i % 7), float(i / 7)};
          o.Add<Image>(picture);
          if (i % 10 == 0) o.Add<Spin>();
          if (i % 7 == 0) o.Add<Animator>();
        }
      }
    });
    engine.LoadSceneNow("Big");
    int started = 0;
    for (const auto& root : engine.activeScene()->roots()) {
      for (const auto& child : root->children()) {
        // Names ending in 0 are o0, o10, o20, o30 and o40: 5 in each of 40 groups, exactly 200.
        if (started < 200 && child->name.back() == '0') {
          child->Run(Pending());
          ++started;
        }
      }
    }
    // One frame runs here, outside the timed loop.
    engine.Step(1.f / 60);
  }
};

void BM_FrameUpdate(benchmark::State& state) {
  BigScene scene;
  for (auto _ : state) scene.engine.Step(1.f / 60);
  state.counters["sequences"] = double(scene.engine.sequencer().Waiting());
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdateAndDraw(benchmark::State& state) {
  BigScene scene;
  for (auto _ : state) {
    scene.engine.Step(1.f / 60);
    scene.engine.Draw();
  }
}
BENCHMARK(BM_FrameUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
