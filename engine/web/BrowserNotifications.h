// Come-back invitations in a browser: the page shows them with the Notifications API while it is
// open in the background (a page that was closed cannot show anything later).
#pragma once

#include "engine/services/DesktopNotifications.h"

namespace engine {

class BrowserNotifications : public NotificationPoster {
 public:
  std::optional<uint32_t> Post(const DesktopNotification& notification) override;
  void Close(uint32_t shownId) override;

  // Browsers ask the player once, and only during a tap: the page asks when the player turns the
  // notification switch on.
  static void AskPermission();
};

}  // namespace engine
