// The desktop's notification service over the session bus (the freedesktop notifications
// interface). The only code that includes the D-Bus library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/services/DesktopNotifications.h"

struct sd_bus;

namespace engine {

class DbusNotifications : public NotificationPoster {
 public:
  // appName is how the desktop names the sender. The bus is reached when the first notification
  // is shown; when it cannot be, that is logged once and nothing is shown.
  explicit DbusNotifications(std::string appName);
  ~DbusNotifications() override;
  DbusNotifications(const DbusNotifications&) = delete;
  DbusNotifications& operator=(const DbusNotifications&) = delete;

  std::optional<uint32_t> Post(const DesktopNotification& notification) override;
  void Close(uint32_t shownId) override;

  // A bus call that takes longer than this is given up, so the game never hangs on the desktop.
  static constexpr uint64_t kCallTimeoutUs = 2'000'000;

 private:
  bool Connected();
  void Unreachable(const std::string& why);

  std::string appName_;
  sd_bus* bus_ = nullptr;
  bool toldUnreachable_ = false;
};

}  // namespace engine
