// libFuzzer target for the language list asset: no input may crash it; kept entries are usable.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "engine/core/NullBackend.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/services/StringTables.h"
#include "fuzz/FuzzSupport.h"

using fuzzsupport::Check;

// Writes the input over the language list in the scratch folder and loads it from there through
// Resources. The backends and the resources are built once and serve every input, while the tables
// are new each time, so no list is carried from one input to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::NullRenderBackend render;
  static engine::NullAudioBackend audio;
  static engine::Resources resources(fuzzsupport::ScratchRoot().string(), render, audio);
  fuzzsupport::WriteAsset("Localisation/languages.json",
                          std::string_view(reinterpret_cast<const char*>(data), size));
  // The input does not pass through Input here, so the log is cleared by hand before the length
  // check below.
  engine::Log::ClearRecent();
  engine::StringTables tables(resources, render);
  tables.LoadLanguages();
  std::set<std::string> codes;
  for (const engine::LanguageRecord& r : tables.Languages()) {
    Check(!r.code.empty() && r.code.size() <= 32, "codes are short");
    Check(r.code.find_first_of("./\\") == std::string::npos, "a code cannot leave its folder");
    // insert gives false in second for a code already in the set, so a duplicate aborts.
    Check(codes.insert(r.code).second, "codes are listed once");
    Check(r.name.size() <= 2000, "names are capped");
  }
  fuzzsupport::CheckLogLinesShort();
  return 0;
}
