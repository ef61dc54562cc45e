// libFuzzer target for the power catalogue asset: no input may crash it, and what it keeps is
// sound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "fuzz/FuzzSupport.h"
#include "src/powers/PowerData.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::Input(data, size);
  PowerData catalogue = PowerData::Parse(text, nullptr);
  for (const PowerProperty& p : catalogue._PowerProperties) {
    Check(p.Id != TavroPower::Default, "a kept record names a power");
    Check(p.PowerCount >= 0 && p.powerPrice >= 0, "counts and prices are not negative");
    Check(std::isfinite(p.PowerTime) && p.PowerTime >= 0, "countdowns are finite");
  }
  fuzzsupport::CheckLogLinesShort();
  return 0;
}
