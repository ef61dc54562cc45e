// Writing and reading the stored draw of the daily gift.
#include "src/dailyreward/rules/DrawnGift.h"

#include <charconv>

namespace dailyreward {

std::string FormatDrawnGift(const DrawnGift& gift) {
  // The stamp goes last because the reader splits at the first two spaces and takes the rest
  // whole. With an empty stamp the second space is still written, and the reader needs it.
  return std::string(ToString(gift.item)) + " " + std::to_string(gift.count) + " " + gift.stamp;
}

std::optional<DrawnGift> ParseDrawnGift(std::string_view text) {
  std::size_t first = text.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  std::size_t second = text.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::optional<RewardItem> item = RewardItemByName(text.substr(0, first));
  std::string_view digits = text.substr(first + 1, second - first - 1);
  int count = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // from_chars stops at the first character that is not a digit, so the end is compared too: "50x"
  // is refused, as is a number too large for int.
  if (!item || digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      count < 1 || count > kMostPerPrize) {
    return std::nullopt;
  }
  return DrawnGift{*item, count, std::string(text.substr(second + 1))};
}

}  // namespace dailyreward
