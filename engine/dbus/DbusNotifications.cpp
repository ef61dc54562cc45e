// Notify and CloseNotification on org.freedesktop.Notifications through sd-bus.
#include "engine/dbus/DbusNotifications.h"

#include <fmt/format.h>
#include <systemd/sd-bus.h>

#include <cstring>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The desktop decides how long a notification stays.
constexpr int32_t kDefaultExpiry = -1;
constexpr uint8_t kNormalUrgency = 1;

// Frees what sd-bus handed out, however the function is left.
struct Call {
  sd_bus_message* message = nullptr;
  sd_bus_message* reply = nullptr;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  // Each member starts out null and the sd-bus release calls accept null, so leaving early is fine
  // even when the message was never created or no reply came.
  ~Call() {
    sd_bus_message_unref(message);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
  }
  // Takes the negative errno that sd-bus returned. The bus error's own text wins when there is
  // one; a failure while building the message leaves it null, so -r goes to strerror.
  std::string Why(int r) const {
    return error.message ? std::string(error.message) : std::string(std::strerror(-r));
  }
};

// An empty value adds no entry and returns 0, which the caller's r >= 0 chain counts as success.
int AppendHint(sd_bus_message* m, const char* key, const std::string& value) {
  if (value.empty()) return 0;
  return sd_bus_message_append(m, "{sv}", key, "s", value.c_str());
}

// Appends the arguments in the order of the Notify signature, susssasa{sv}i. Once a step fails, r
// stays negative, the later steps are skipped and that first error is returned.
int AppendNotify(sd_bus_message* m, const NotificationSender& from, const DesktopNotification& n) {
  const uint32_t replacesNone = 0;
  int r = sd_bus_message_append(m, "susss", from.appName.c_str(), replacesNone,
                                from.appIcon.c_str(), n.title.c_str(), n.message.c_str());
  // The 0 is the element count: an empty list of actions.
  if (r >= 0) r = sd_bus_message_append(m, "as", 0);
  if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
  if (r >= 0) r = AppendHint(m, "image-path", n.iconFile);
  if (r >= 0) r = AppendHint(m, "sound-file", n.soundFile);
  // The "b" type reads an int from the variable arguments, hence 1. The hint is sent only to
  // silence; with sound on it is left out.
  if (r >= 0 && !n.sound) r = sd_bus_message_append(m, "{sv}", "suppress-sound", "b", 1);
  if (r >= 0) r = AppendHint(m, "desktop-entry", from.desktopEntry);
  if (r >= 0) r = AppendHint(m, "category", DbusNotifications::kCategory);
  if (r >= 0) r = sd_bus_message_append(m, "{sv}", "urgency", "y", kNormalUrgency);
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_append(m, "i", kDefaultExpiry);
  return r;
}

}  // namespace

DbusNotifications::DbusNotifications(NotificationSender sender) : sender_(std::move(sender)) {}

DbusNotifications::~DbusNotifications() {
  sd_bus_flush_close_unref(bus_);
}

void DbusNotifications::Unreachable(const std::string& why) {
  if (toldUnreachable_) return;
  toldUnreachable_ = true;
  Log::Warning(fmt::format("[Local-Notification] no desktop notification service: {}", why));
}

// Opens the bus on first use and keeps it in bus_ for later calls. After a failure bus_ is null
// again, so the next Post or Close tries anew.
bool DbusNotifications::Connected() {
  if (bus_) return true;
  int r = sd_bus_open_user(&bus_);
  if (r < 0) {
    bus_ = nullptr;
    Unreachable(fmt::format("no session bus ({})", std::strerror(-r)));
    return false;
  }
  return true;
}

// Waits for the service's reply, up to kCallTimeoutUs, because the id that Close needs comes back
// in it.
std::optional<uint32_t> DbusNotifications::Post(const DesktopNotification& n) {
  if (!Connected()) return std::nullopt;
  Call call;
  int r =
      sd_bus_message_new_method_call(bus_, &call.message, kService, kPath, kInterface, "Notify");
  if (r >= 0) r = AppendNotify(call.message, sender_, n);
  if (r >= 0) r = sd_bus_call(bus_, call.message, kCallTimeoutUs, &call.error, &call.reply);
  uint32_t id = 0;
  if (r >= 0) r = sd_bus_message_read(call.reply, "u", &id);
  if (r < 0) {
    Unreachable(call.Why(r));
    return std::nullopt;
  }
  // Reachable again after a failure: a later failure is worth a line again.
  toldUnreachable_ = false;
  return id;
}

void DbusNotifications::Close(uint32_t shownId) {
  if (!Connected()) return;
  Call call;
  int r = sd_bus_message_new_method_call(bus_, &call.message, kService, kPath, kInterface,
                                         "CloseNotification");
  if (r >= 0) r = sd_bus_message_append(call.message, "u", shownId);
  if (r >= 0) r = sd_bus_call(bus_, call.message, kCallTimeoutUs, &call.error, &call.reply);
  // Logged as information only, and toldUnreachable_ stays as it was, so a failed close doesn't
  // use up the warning for a failed Post.
  if (r < 0)
    Log::Info(fmt::format("[Local-Notification] could not close {}: {}", shownId, call.Why(r)));
}

}  // namespace engine
