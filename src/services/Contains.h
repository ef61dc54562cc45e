// The come-back notification switch and the delay before the first invitation.
#pragma once

#include <string>

#include "src/profile/Keys.h"

class Contains {
 public:
  static inline const std::string& KeyNotificationOn = keys::kIsNotificationOn;
  // Seconds after the end of the day of leaving before the first invitation (10 hours).
  static constexpr int time_to_push = 36000;

  // On unless the player switched it off: an absent key reads as on, and any stored value but 1
  // (0, a damaged number, a text under the key) as off.
  static bool IsNotificationOn();
  // Stores 1 for on, 0 for off.
  static void IsNotificationOn(bool on);
};
