// libFuzzer target for the script runner's parser: no script may crash it or run without end.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/headless/ScriptRunner.h"
#include "engine/log/Log.h"
#include "fuzz/FuzzSupport.h"

// Runs the input as a script, without its shot and dump lines, and accepts 0 or 1 as the result.
// One engine serves every input, so what a script leaves in it is there for the next; the hooks,
// output and runner are new each time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::NullRenderBackend render;
  static engine::NullAudioBackend audio;
  static engine::Engine engine(fuzzsupport::ScratchRoot().string(), render, audio, 7);
  const std::string script = fuzzsupport::ScriptLines(fuzzsupport::Input(data, size));
  engine::ScriptHooks hooks;
  // No store stands behind these hooks: a read answers "1" whatever was written before.
  hooks.readPref = [](const std::string&) -> std::optional<std::string> { return "1"; };
  hooks.writePref = [](const std::string&, const std::string&, const std::string&) { return true; };
  std::ostringstream out;
  engine::ScriptRunner runner(engine, hooks, out);
  const int result = runner.RunText(script, "fuzz.qts");
  fuzzsupport::Check(result == 0 || result == 1, "a script passes or fails");
  engine::Log::ClearRecent();
  return 0;
}
