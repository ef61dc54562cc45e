// The colour-flip board: StartGame at 12 x 12, a frame with all 144 tiles flipping (update alone,
// and update plus drawing at 720 x 1280 with the software renderer), and building the Patterns list
// from 1,000 level files.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/core/Pool.h"
#include "engine/log/Log.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlRender.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Animator.h"
#include "src/board/FlipBoard.h"
#include "src/layout/Scenes.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/FlipGameController.h"
#include "src/screens/GameController.h"
#include "src/screens/ScrollRectSnap.h"

namespace fs = std::filesystem;
using engine::Object;

namespace {

// The real scenes over a scratch store, either drawn by the software renderer or not drawn at all.
struct Game {
  fs::path dir = fs::temp_directory_path() / ("quiltra-bench-" + std::to_string(::getpid()));
  std::unique_ptr<engine::PrefStore> store;
  std::unique_ptr<engine::RenderBackend> render;
  engine::NullAudioBackend audio;
  std::unique_ptr<engine::Engine> engine;

  explicit Game(bool draw, const std::string& resources = QUILTRA_RESOURCES) {
    engine::Log::SetQuiet(true);
    fs::create_directories(dir);
    store = engine::PrefStore::Open((dir / "prefs.db").string());
    PlayerData::store = store.get();
    if (draw) {
      engine::SdlRenderOptions options;
      options.headless = true;
      render = std::make_unique<engine::SdlRender>(options);
    } else {
      render = std::make_unique<engine::NullRenderBackend>();
    }
    engine = std::make_unique<engine::Engine>(resources, *render, audio, 7);
    layout::RegisterScenes(*engine);
    engine->LoadSceneNow("Main");
    engine->Step(1.f / 60);
  }
  ~Game() {
    engine.reset();
    PlayerData::store = nullptr;
    store.reset();
    fs::remove_all(dir);
  }
  void Enter(const std::string& mode) {
    Session::current.folderName = mode;
    engine->LoadSceneNow("tavro");
    engine->Step(1.f / 60);
  }
  FlipBoard* Board() { return FlipGameController::fgcInstance->Board(); }
};

// StartGame at a side of 12 (the largest Normal board) and 64 (the largest a level file may give):
// the cost should grow with the tile count, 23 times from one to the other (4,352 tiles and edge
// arrows against 192).
void BM_StartGame(benchmark::State& state) {
  int side = int(state.range(0));
  Game game(false);
  game.Enter("ColorFlip");
  FlipBoard* board = game.Board();
  for (auto _ : state) {
    board->StartGame("ColorFlip", side);
    // The old tiles go at the end of the frame, as they do in play.
    game.engine->Step(1.f / 60);
  }
  state.counters["tiles"] = double(side * side);
  // What the block pool has taken from the system in this process so far (it keeps its slabs): one
  // board's tiles at its peak, since the old ones are freed before the new ones are built.
  state.counters["pool_MB"] = double(engine::pool::BytesHeld()) / 1e6;
}
BENCHMARK(BM_StartGame)->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond);

// Every tile's flip clip slowed down so that all 144 stay in the middle of their flip while
// measured.
void FlipAll(FlipBoard* board) {
  for (auto& cell : board->flipCells) {
    if (!cell) continue;
    if (auto* anim = cell->object().Get<engine::Animator>()) {
      anim->speed = 0.0001f;
      anim->SetTrigger("Flip");
    }
  }
}

void BM_FrameAllTilesFlipping(benchmark::State& state) {
  bool draw = state.range(0) != 0;
  Game game(draw);
  game.Enter("ColorFlip");
  FlipBoard* board = game.Board();
  board->StartGame("ColorFlip", 12);
  game.engine->Step(1.f / 60);
  FlipAll(board);
  for (auto _ : state) {
    game.engine->Step(1.f / 60);
    if (draw) game.engine->Draw();
  }
  state.SetLabel(draw ? "update+draw (software renderer)" : "update");
}
BENCHMARK(BM_FrameAllTilesFlipping)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The 12 x 12 level screen at rest with its clock running, one frame at the pace the clock asks
// for: the update, then a draw that redraws only the label and the hand when they changed.
void BM_FrameIdleLevel(benchmark::State& state) {
  Game game(true);
  game.Enter("ColorFlip");
  game.Board()->StartGame("ColorFlip", 12);
  game.engine->Step(1.f / 60);
  game.engine->Draw();
  game.engine->Draw();
  long before = game.engine->drawList().framesDrawn();
  for (auto _ : state) {
    double wait = game.engine->IdleSeconds();
    game.engine->Step(float(wait > 0 ? wait : 1.0 / 60));
    game.engine->Draw();
  }
  state.counters["drawn"] =
      double(game.engine->drawList().framesDrawn() - before) / double(state.iterations());
  state.SetLabel("update+draw (software renderer)");
}
BENCHMARK(BM_FrameIdleLevel)->Unit(benchmark::kMillisecond);

void BM_PatternListOf1000(benchmark::State& state) {
  fs::path root = fs::temp_directory_path() / ("quiltra-bench-res-" + std::to_string(::getpid()));
  fs::create_directories(root / "TextFiles/PatternFlip");
  for (const char* sub : {"Sprites", "Audio", "Localisation", "Data"}) {
    std::error_code ec;
    fs::create_directory_symlink(fs::path(QUILTRA_RESOURCES) / sub, root / sub, ec);
  }
  for (int i = 1; i <= 1000; ++i) {
    std::ofstream(root / "TextFiles/PatternFlip" / (std::to_string(i) + ".txt"))
        << "ROWS 3\nCOLS 3\n1,2,3\n";
  }
  {
    Game game(false, root.string());
    game.Enter("PatternFlip");
    auto* list = game.engine->FindObject("Scroll View")->Get<ScrollRectSnap>();
    for (auto _ : state) {
      list->GenrateList("PatternFlip");
      game.engine->Step(1.f / 60);  // the old buttons go
    }
    state.counters["buttons"] = double(ScrollRectSnap::totalLevel);
  }
  fs::remove_all(root);
}
BENCHMARK(BM_PatternListOf1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
