// Local notifications on a desktop, where nothing shows a notification later on the game's behalf:
// the schedule is kept in the preference store and the game, still running in the background,
// shows each one through the desktop's notification service when it falls due.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/services/DeviceClock.h"
#include "engine/services/Notifications.h"
#include "engine/storage/PrefStore.h"

namespace engine {

// What the desktop is asked to show: texts, and the icon and sound as files.
struct DesktopNotification {
  std::string title;
  std::string message;
  std::string iconFile;   // empty when the package lacks the icon
  std::string soundFile;  // empty when sound is off or the package lacks the sound
  uint32_t colour = 0;
  bool sound = true;
  std::string channel;
};

// The desktop's notification service (the D-Bus backend, or a fake).
class NotificationPoster {
 public:
  virtual ~NotificationPoster() = default;
  // The desktop's own number for the shown notification, or none when it could not be shown.
  virtual std::optional<uint32_t> Post(const DesktopNotification& notification) = 0;
  virtual void Close(uint32_t shownId) = 0;
};

class DesktopNotifications : public NotificationService {
 public:
  // The key holding every pending notification, one text of JSON.
  static inline const std::string KeySchedule = "LocalNotifications";

  // store and poster may be absent: then nothing is kept across starts, or nothing is shown
  // (logged once). Entries whose time passed while the game was not running are dropped here.
  DesktopNotifications(PrefStore* store, const DeviceClock& clock, NotificationPoster* poster,
                       std::string resourceRoot);

  void Schedule(const NotificationRequest& request) override;
  void Cancel(int id) override;
  std::optional<double> SecondsToNextDue() const override;
  void ShowDue() override;

  struct Entry {
    NotificationRequest request;  // delayMs is not kept: dueMs says when
    int64_t dueMs = 0;            // milliseconds since the epoch, UTC
  };
  const std::map<int, Entry>& pending() const { return pending_; }

 private:
  void Load();
  void Save();
  int64_t NowMs() const;
  std::string ResourceFile(const std::string& folder, const std::string& name) const;
  void Show(const Entry& entry);

  PrefStore* store_;
  const DeviceClock& clock_;
  NotificationPoster* poster_;
  std::string resourceRoot_;
  std::map<int, Entry> pending_;
  std::map<int, uint32_t> shown_;  // identifier -> the desktop's number of what it shows
  bool toldNoPoster_ = false;
};

}  // namespace engine
