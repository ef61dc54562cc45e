// Come-back invitations in a browser: the page's service worker shows them while the page is open
// in the background (a page that was closed cannot show anything later).
#pragma once

#include <functional>

#include "engine/services/DesktopNotifications.h"

namespace engine {

class BrowserNotifications : public NotificationPoster {
 public:
  std::optional<uint32_t> Post(const DesktopNotification& notification) override;
  void Close(uint32_t shownId) override;

  // Whether the player lets the page show notifications (and the page has a service worker).
  static bool Allowed();
  // Whether asking would put the question to the player: not answered yet.
  static bool Askable();
  // Browsers ask the player once, and only during a tap: the page asks when the player turns the
  // notification switch on, or accepts the invitation card after a first win. `answered` runs
  // once the player has answered.
  static void AskPermission(std::function<void()> answered);
};

}  // namespace engine
