// Latency of one committed preference write (and, for scale, one read) on the real disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"

namespace {

// QUILTRA_BENCH_DIR picks the disk to measure; a tmpfs would hide the sync cost.
std::filesystem::path BenchFolder() {
  const char* chosen = std::getenv("QUILTRA_BENCH_DIR");
  std::filesystem::path base = chosen ? chosen : std::filesystem::temp_directory_path();
  return base / ("quiltra-bench-prefs-" + std::to_string(getpid()));
}

// Each iteration is one autocommit upsert, synced before SetInt returns: what a best time costs.
void BM_CommittedWrite(benchmark::State& state) {
  std::filesystem::path folder = BenchFolder();
  {
    auto store = engine::PrefStore::Open((folder / "prefs.db").string());
    if (!store) {
      state.SkipWithError("store could not be opened");
      return;
    }
    int value = 0;
    for (auto _ : state) {
      if (!store->SetInt("Coins", ++value)) state.SkipWithError("write failed");
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CommittedWrite)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Read(benchmark::State& state) {
  std::filesystem::path folder = BenchFolder();
  {
    auto store = engine::PrefStore::Open((folder / "prefs.db").string());
    if (!store) {
      state.SkipWithError("store could not be opened");
      return;
    }
    store->SetFloat("FlipLevel12_besttime", 41.5f);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetFloat("FlipLevel12_besttime"));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_Read)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
