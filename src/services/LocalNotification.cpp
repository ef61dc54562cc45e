// Scheduling the invitations: the delays come from the retention rules.
#include "src/services/LocalNotification.h"

#include <chrono>

#include "src/services/Contains.h"
#include "src/services/LogGame.h"
#include "src/services/rules/RetentionSchedule.h"

// Schedules two invitations with the same title and text but different delays, and cancels them by
// their fixed ids. The delays are derived from the time left in the local day plus the push delay
// in Contains. Scheduling is given up quietly when the switch is off, a text is empty or no
// service is set.
engine::LocalDateTime LocalNotification::Now() {
  return clock ? clock->Now() : engine::DeviceClock().Now();
}

engine::NotificationRequest LocalNotification::Invitation(int id, int64_t delayMs,
                                                          const std::string& title,
                                                          const std::string& message) {
  engine::NotificationRequest r;
  r.id = id;
  r.delayMs = delayMs;
  r.title = title;
  r.message = message;
  r.colour = kColour;
  r.sound = r.vibration = r.lights = true;
  r.largeIcon = kLargeIcon;
  r.soundName = kSound;
  r.channel = kChannel;
  return r;
}

void LocalNotification::EnableRetentionNotification(engine::Random& random) {
  LogGame::Log("[Local-Notification] Start Register the local retention notification!");
  if (!Contains::IsNotificationOn()) return;
  engine::LocalDateTime now = Now();
  int64_t utcMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.utc.time_since_epoch()).count();
  // The UTC time and the zone offset go in together because the day has to end at the player's
  // midnight, not at UTC midnight.
  double untilMidnight =
      rules::SecondsUntilEndOfDay(rules::LocalSecondsOfDay(utcMs, now.offset.count()));
  // The description is drawn before the title, and both use the same random source, so swapping
  // them changes the picks for a given seed.
  std::string message = descriptions ? descriptions(random) : std::string();
  std::string title = titles ? titles(random) : std::string();
  if (title.empty() || message.empty()) return;
  if (!service) return;
  rules::RetentionDelays delays = rules::RetentionDelaysFrom(untilMidnight, Contains::time_to_push);
  service->Schedule(Invitation(kFirstId, delays.firstMs, title, message));
  service->Schedule(Invitation(kSecondId, delays.secondMs, title, message));
}

// The switch is not consulted, so invitations scheduled before it was turned off are cancelled
// too.
void LocalNotification::DisableRetentionNotification() {
  if (!service) return;
  service->Cancel(kFirstId);
  service->Cancel(kSecondId);
}
