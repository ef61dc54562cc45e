// libFuzzer target for a language's string table: no input may crash it; texts are capped.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/NullBackend.h"
#include "engine/core/Resources.h"
#include "engine/log/Log.h"
#include "engine/services/StringTables.h"
#include "fuzz/FuzzSupport.h"

using fuzzsupport::Check;

// Writes the input over one language's table in the scratch folder, switches new tables to that
// language and looks up a few keys. When the switch is refused, only the log lines are left to
// check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::NullRenderBackend render;
  static engine::NullAudioBackend audio;
  static engine::Resources resources(fuzzsupport::ScratchRoot().string(), render, audio);
  fuzzsupport::WriteAsset("Localisation/xx.json",
                          std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Log::ClearRecent();
  engine::StringTables tables(resources, render);
  if (tables.ChangeLanguage("xx")) {
    // The cap holds for any key asked for, the empty one and those the input does not define
    // included.
    for (const char* key : {"a", "Text_label_play", ""}) {
      Check(tables.Get(key).size() <= 2000, "texts are capped");
    }
  }
  fuzzsupport::CheckLogLinesShort();
  return 0;
}
