// Come-back invitations through the page's service worker, reached from C++ through small pieces of
// the page's JavaScript. Phone browsers show a page's notifications only through its service worker
// (`new Notification()` is refused there), so that is the one way used.
#include "engine/web/BrowserNotifications.h"

#include <emscripten.h>

#include <utility>

#include "engine/log/Log.h"
#include "engine/web/Browser.h"

// clang-format off
EM_JS(int, quiltra_js_notify, (const char* title, const char* body), {
  if (typeof Notification == "undefined" || Notification.permission != "granted") return 0;
  if (!navigator.serviceWorker) return 0;
  Module.quiltraNextShown = (Module.quiltraNextShown || 0) + 1;
  var id = Module.quiltraNextShown;
  var text = {title: UTF8ToString(title), body: UTF8ToString(body)};
  navigator.serviceWorker.ready.then(function(reg) {
    return reg.showNotification(text.title, {
      body: text.body, icon: "icons/notify_icon_big.png", badge: "icons/badge-96.png", tag: "quiltra-" + id,
    });
  }).catch(function(e) {
    console.log("notifications: the invitation could not be shown: " + e.message);
  });
  return id;
});

EM_JS(void, quiltra_js_close_notification, (int id), {
  if (!navigator.serviceWorker) return;
  navigator.serviceWorker.ready.then(function(reg) {
    return reg.getNotifications({tag: "quiltra-" + id});
  }).then(function(shown) {
    shown.forEach(function(n) { n.close(); });
  }).catch(function(e) {});
});

EM_JS(int, quiltra_js_notifications_allowed, (), {
  return typeof Notification != "undefined" && Notification.permission == "granted" &&
      !!navigator.serviceWorker ? 1 : 0;
});

// The browser still has a question to put to the player: it was never answered (a "no" is final,
// and a page without a worker could not show them anyway).
EM_JS(int, quiltra_js_notifications_askable, (), {
  return typeof Notification != "undefined" && Notification.permission == "default" &&
      typeof Notification.requestPermission == "function" && !!navigator.serviceWorker ? 1 : 0;
});

EM_JS(void, quiltra_js_ask_notifications, (), {
  function answered() { Module._quiltra_web_notifications_answered(); }
  if (typeof Notification == "undefined" || !navigator.serviceWorker) return answered();
  if (Notification.permission != "default") return answered();
  try {
    Notification.requestPermission().then(answered, answered);
  } catch (e) {
    answered();
  }
});
// clang-format on

namespace engine {
namespace {

std::function<void()>& Answered() {
  static std::function<void()> answered;
  return answered;
}

}  // namespace

std::optional<uint32_t> BrowserNotifications::Post(const DesktopNotification& notification) {
  int id = quiltra_js_notify(notification.title.c_str(), notification.message.c_str());
  if (id == 0) {
    Log::Warning("the browser does not let the page show notifications");
    return std::nullopt;
  }
  return uint32_t(id);
}

void BrowserNotifications::Close(uint32_t shownId) {
  quiltra_js_close_notification(int(shownId));
}

bool BrowserNotifications::Allowed() {
  return quiltra_js_notifications_allowed() != 0;
}

bool BrowserNotifications::Askable() {
  return quiltra_js_notifications_askable() != 0;
}

void BrowserNotifications::AskPermission(std::function<void()> answered) {
  Answered() = std::move(answered);
  quiltra_js_ask_notifications();
}

}  // namespace engine

// The player answered the browser's question (or there was none to ask).
extern "C" EMSCRIPTEN_KEEPALIVE void quiltra_web_notifications_answered() {
  engine::Log::Info(std::string("notifications: ") +
                    (engine::BrowserNotifications::Allowed() ? "allowed" : "not allowed"));
  if (auto answered = std::exchange(engine::Answered(), {})) answered();
  engine::WakeBrowserFrames();
}
