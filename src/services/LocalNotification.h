// The two come-back invitations scheduled when the player leaves, and cancelled on return.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Random.h"
#include "engine/services/DeviceClock.h"
#include "engine/services/Notifications.h"

class LocalNotification {
 public:
  // The device's service and clock; main sets them, tests put fakes in. Without a service nothing
  // is scheduled; without a clock the device clock is read.
  static inline engine::NotificationService* service = nullptr;
  static inline const engine::DeviceClock* clock = nullptr;
  // Where the texts come from: a random title and description of the catalogue, wired by the
  // layout. Unset reads as no text, so nothing is scheduled.
  using TextPicker = std::string (*)(engine::Random&);
  static inline TextPicker titles = nullptr;
  static inline TextPicker descriptions = nullptr;

  static constexpr int kFirstId = 0;
  static constexpr int kSecondId = 1;
  static constexpr uint32_t kColour = 0xFFFF4444;  // alpha 255, red 255, green 68, blue 68
  static inline const std::string kLargeIcon = "notify_icon_big";
  static inline const std::string kSound = "notification_sound";
  static inline const std::string kChannel = "default";

  static void EnableRetentionNotification(engine::Random& random);
  static void DisableRetentionNotification();

  // One invitation with the fixed settings.
  static engine::NotificationRequest Invitation(int id, int64_t delayMs, const std::string& title,
                                                const std::string& message);
  static engine::LocalDateTime Now();
};
