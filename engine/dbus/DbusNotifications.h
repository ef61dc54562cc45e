// The desktop's notification service over the session bus (the freedesktop notifications
// interface). The only code that includes the D-Bus library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/DesktopNotifications.h"

struct sd_bus;

namespace engine {

// Who the notifications come from, as the desktop looks it up.
struct NotificationSender {
  std::string appName;       // how the desktop names the sender
  std::string appIcon;       // the icon theme's name of the game's icon, or an icon file
  std::string desktopEntry;  // the desktop entry's id (its file name without ".desktop")
};

class DbusNotifications : public NotificationPoster {
 public:
  // The bus is reached when the first notification is shown; when it cannot be, that is logged
  // once and nothing is shown.
  explicit DbusNotifications(NotificationSender sender);
  ~DbusNotifications() override;
  DbusNotifications(const DbusNotifications&) = delete;
  DbusNotifications& operator=(const DbusNotifications&) = delete;

  std::optional<uint32_t> Post(const DesktopNotification& notification) override;
  void Close(uint32_t shownId) override;

  // The kind of notification: a vendor kind ("x-" prefix), since none of the desktop's standard
  // kinds is an invitation to come back to a game.
  static constexpr const char* kCategory = "x-quiltra.invitation";
  // A bus call that takes longer than this is given up, so the game never hangs on the desktop.
  static constexpr uint64_t kCallTimeoutUs = 2'000'000;

 private:
  bool Connected();
  void Unreachable(const std::string& why);

  NotificationSender sender_;
  sd_bus* bus_ = nullptr;
  bool toldUnreachable_ = false;
};

}  // namespace engine
