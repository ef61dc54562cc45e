// libFuzzer target for the daily gift's prize table: no input may crash it, what it keeps can be
// drawn from, and its log lines stay short.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "fuzz/FuzzSupport.h"
#include "src/dailyreward/RewardData.h"

using fuzzsupport::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzzsupport::Input(data, size);
  const std::vector<RewardData> table = RewardData::Parse(text, nullptr);
  double total = 0;
  for (const RewardData& prize : table) {
    Check(int(prize.rewardItem) >= 0 && int(prize.rewardItem) <= 4, "a kept prize has a kind");
    Check(prize.rewardCount >= 1, "a kept prize gives something");
    Check(std::isfinite(prize.ProbabilityPercent) && prize.ProbabilityPercent >= 0 &&
              prize.ProbabilityPercent <= 100,
          "weights are percentages");
    total += prize.ProbabilityPercent;
  }
  Check(table.empty() || total > 0, "a kept table has a prize that can be drawn");
  fuzzsupport::CheckLogLinesShort();
  return 0;
}
