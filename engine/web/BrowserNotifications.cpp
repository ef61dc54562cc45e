// The Notifications API, reached from C++ through small pieces of the page's JavaScript.
#include "engine/web/BrowserNotifications.h"

#include <emscripten.h>

#include "engine/log/Log.h"

// clang-format off
EM_JS(int, quiltra_js_notify, (const char* title, const char* body, const char* icon), {
  if (typeof Notification == "undefined" || Notification.permission != "granted") return 0;
  var options = {body: UTF8ToString(body)};
  var iconFile = UTF8ToString(icon);
  if (iconFile) {
    // An icon that cannot be read costs only the picture: the exception is swallowed and the
    // notification is still made.
    try {
      // The icon is a file in Emscripten's virtual file system, which the browser cannot fetch by
      // path, so its bytes go into a blob with a URL of its own.
      options.icon = URL.createObjectURL(new Blob([FS.readFile(iconFile)], {type: "image/png"}));
    } catch (e) {}
  }
  Module.quiltraShown = Module.quiltraShown || {};
  Module.quiltraNextShown = (Module.quiltraNextShown || 0) + 1;
  Module.quiltraShown[Module.quiltraNextShown] = new Notification(UTF8ToString(title), options);
  return Module.quiltraNextShown;
});

// An id that was never given out, or was closed before, finds no entry and does nothing.
EM_JS(void, quiltra_js_close_notification, (int id), {
  var shown = Module.quiltraShown && Module.quiltraShown[id];
  if (shown) {
    shown.close();
    // Dropping the entry makes a second close with the same id harmless.
    delete Module.quiltraShown[id];
  }
});

EM_JS(void, quiltra_js_ask_notifications, (), {
  if (typeof Notification != "undefined" && Notification.permission == "default") {
    // The empty catch keeps a rejected request from surfacing as an unhandled promise rejection.
    Notification.requestPermission().catch(function(e) {});
  }
});
// clang-format on

namespace engine {

// The page counts its ids from 1, which leaves 0 free to mean that nothing was shown.
std::optional<uint32_t> BrowserNotifications::Post(const DesktopNotification& notification) {
  int id = quiltra_js_notify(notification.title.c_str(), notification.message.c_str(),
                             notification.iconFile.c_str());
  if (id == 0) {
    Log::Warning("the browser does not let the page show notifications");
    return std::nullopt;
  }
  return uint32_t(id);
}

void BrowserNotifications::Close(uint32_t shownId) {
  quiltra_js_close_notification(int(shownId));
}

void BrowserNotifications::AskPermission() {
  quiltra_js_ask_notifications();
}

}  // namespace engine
