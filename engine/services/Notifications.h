// Local notifications: one-time notifications scheduled on the device by identifier and cancelled
// by the same identifier, and a scriptable fake for tests.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One notification to show once, after a delay. The colour is packed 0xAARRGGBB.
struct NotificationRequest {
  int id = 0;
  int64_t delayMs = 0;
  std::string title;
  std::string message;
  uint32_t colour = 0;
  bool sound = true;
  bool vibration = true;
  bool lights = true;
  std::string largeIcon;
  std::string soundName;
  std::string channel;
  std::vector<std::string> actions;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // A later request under the same identifier replaces the earlier one.
  virtual void Schedule(const NotificationRequest& request) = 0;
  // Removes what is pending under the identifier and takes down a notification already shown.
  virtual void Cancel(int id) = 0;

  // A service the device runs shows notifications on its own. One that the game must drive (the
  // desktop's) says how long until the next one falls due, and shows the due ones when asked.
  virtual std::optional<double> SecondsToNextDue() const { return std::nullopt; }
  virtual void ShowDue() {}
};

// Records what the game asks for; nothing is shown.
class FakeNotifications : public NotificationService {
 public:
  void Schedule(const NotificationRequest& request) override {
    scheduled.push_back(request);
    pending[request.id] = request;
  }
  void Cancel(int id) override {
    cancelled.push_back(id);
    pending.erase(id);
  }

  std::vector<NotificationRequest> scheduled;  // every request, in order
  std::vector<int> cancelled;                  // every cancelled identifier, in order
  std::map<int, NotificationRequest> pending;
};

}  // namespace engine
