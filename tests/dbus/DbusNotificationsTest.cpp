// The desktop backend against a real session bus: a small notification server on the same bus
// records every call it receives, and answers as a desktop would.
#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/dbus/DbusNotifications.h"
#include "engine/log/Log.h"
#include "engine/services/DesktopNotifications.h"
#include "engine/storage/PrefStore.h"
#include "tests/support/TempFolder.h"

using namespace std::chrono;

namespace {

// Runs the desktop notification backend against a live session bus, with RecordingServer claiming
// the well-known name on a connection and thread of its own. The server unpacks each call into a
// Received record under a mutex and replies with an id; the test thread reads copies of those
// records. The first test drives the backend through the scheduler with a hand-moved clock,
// checking post, text, hints and close. The other two post directly, with no server or no
// reachable bus, and count the log lines left behind.
const engine::NotificationSender kSender{"Quiltra", "app.quiltra.Quiltra", "app.quiltra.Quiltra"};

struct Received {
  std::string app, icon, summary, body;
  uint32_t replaces = 0;
  // Holds only the hints whose variant carries a string; Notify skips the others.
  std::map<std::string, std::string> textHints;
  int32_t expiry = 0;
};

// org.freedesktop.Notifications on its own connection and thread.
class RecordingServer {
 public:
  // A failure at any step returns early with ready_ false and no thread started, so a test must
  // check ready() first. The object is registered before the name is requested, so whoever sees
  // the name also finds its methods. With flags 0 the request fails if another connection already
  // owns the name.
  RecordingServer() {
    if (sd_bus_open_user(&bus_) < 0) return;
    if (sd_bus_add_object_vtable(bus_, &slot_, "/org/freedesktop/Notifications",
                                 "org.freedesktop.Notifications", kVtable, this) < 0) {
      return;
    }
    if (sd_bus_request_name(bus_, "org.freedesktop.Notifications", 0) < 0) return;
    ready_ = true;
    thread_ = std::thread([this] { Serve(); });
  }
  // The join comes before the unrefs because Serve uses the connection until it returns. After an
  // early return in the constructor there is no thread to join, and the pointers may still be
  // null, which both unref calls accept.
  ~RecordingServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    sd_bus_slot_unref(slot_);
    sd_bus_flush_close_unref(bus_);
  }
  bool ready() const { return ready_; }

  // Returns a copy taken under the lock, so the caller can inspect it while the server thread goes
  // on appending.
  std::vector<Received> notified() {
    std::lock_guard lock(mutex_);
    return notified_;
  }
  std::vector<uint32_t> closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }

 private:
  void Serve() {
    while (!stop_) {
      int r = sd_bus_process(bus_, nullptr);
      // A positive result means work was done and more may be queued, so it drains the queue
      // before sleeping.
      if (r > 0) continue;
      // The timeout is in microseconds: 20 ms at most passes before stop_ is looked at again on a
      // quiet bus.
      sd_bus_wait(bus_, 20'000);
    }
  }

  // Reads the arguments strictly in signature order, since the message is a forward-only cursor. A
  // negative return makes sd-bus answer the caller with an error, and nothing is recorded.
  static int Notify(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* server = static_cast<RecordingServer*>(self);
    Received got;
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    int r = sd_bus_message_read(m, "susss", &app, &got.replaces, &icon, &summary, &body);
    if (r < 0) return r;
    // The pointers read above belong to the message, so the texts are copied into the record that
    // outlives it.
    got.app = app;
    got.icon = icon;
    got.summary = summary;
    got.body = body;
    if ((r = sd_bus_message_skip(m, "as")) < 0) return r;
    if ((r = sd_bus_message_enter_container(m, 'a', "{sv}")) < 0) return r;
    // Entering yields 0 at the end of the array and a negative value on failure; both end the
    // loop, and the check after it tells them apart.
    while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
      const char* key = nullptr;
      if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
      const char* contents = nullptr;
      if ((r = sd_bus_message_peek_type(m, nullptr, &contents)) < 0) return r;
      // The peeked contents are the variant's inner signature. Either branch must consume the
      // whole variant, or leaving the dict entry would fail.
      if (std::string(contents) == "s") {
        const char* value = nullptr;
        if ((r = sd_bus_message_read(m, "v", "s", &value)) < 0) return r;
        got.textHints[key] = value;
      } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
        return r;
      }
      if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    }
    if (r < 0) return r;
    if ((r = sd_bus_message_exit_container(m)) < 0) return r;
    if ((r = sd_bus_message_read(m, "i", &got.expiry)) < 0) return r;
    uint32_t id = 0;
    {
      std::lock_guard lock(server->mutex_);
      server->notified_.push_back(got);
      // Taken after the push, so the first notification gets 40 + 1 = 41, the number the first
      // test expects to see closed.
      id = uint32_t(40 + server->notified_.size());
    }
    return sd_bus_reply_method_return(m, "u", id);
  }

  static int CloseNotification(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* server = static_cast<RecordingServer*>(self);
    uint32_t id = 0;
    int r = sd_bus_message_read(m, "u", &id);
    if (r < 0) return r;
    {
      std::lock_guard lock(server->mutex_);
      server->closed_.push_back(id);
    }
    return sd_bus_reply_method_return(m, "");
  }

  static inline const sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", Notify, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_METHOD("CloseNotification", "u", "", CloseNotification, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END};

  sd_bus* bus_ = nullptr;
  sd_bus_slot* slot_ = nullptr;
  std::thread thread_;
  // Atomic because the destructor sets it on the test thread while Serve polls it.
  std::atomic<bool> stop_{false};
  bool ready_ = false;
  std::mutex mutex_;
  std::vector<Received> notified_;
  std::vector<uint32_t> closed_;
};

struct DbusTest : ::testing::Test {
  testsupport::TempFolder folder{"dbus"};
  std::unique_ptr<engine::PrefStore> store;
  engine::TestClock clock;

  void SetUp() override {
    engine::Log::SetQuiet(true);
    // The log is shared across tests in the process, and two of them count its lines, so each
    // starts from an empty one.
    engine::Log::ClearRecent();
    // Fatal, so a test body never runs without the variable; the last test builds a std::string
    // straight from it.
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
        << "run under dbus-run-session (ctest does)";
    store = engine::PrefStore::Open(folder.File("prefs.db"));
    clock.now.utc = sys_days{year{2026} / 12 / 23} + hours{21};
  }

  static engine::NotificationRequest Invitation(int id, int64_t delayMs) {
    engine::NotificationRequest r;
    r.id = id;
    r.delayMs = delayMs;
    r.title = "Your quilt misses you";
    r.message = "Come back for one more pattern";
    r.largeIcon = "notify_icon_big";
    r.soundName = "notification_sound";
    return r;
  }
};

}  // namespace

TEST_F(DbusTest, ADueNotificationIsPostedWithItsTextsIconAndSoundAndACancelledOneIsClosed) {
  RecordingServer server;
  ASSERT_TRUE(server.ready());
  engine::DbusNotifications bus(kSender);
  engine::DesktopNotifications notifications(store.get(), clock, &bus, QUILTRA_RESOURCES);
  // 36,001,000 ms is 10 h and 1 s, so the 36,000 s advance below stops one second short. The
  // second request is due 48 h after the first.
  notifications.Schedule(Invitation(0, 36'001'000));
  notifications.Schedule(Invitation(1, 36'001'000 + 172'800'000));

  clock.Advance(seconds{36'000});
  notifications.ShowDue();
  EXPECT_TRUE(server.notified().empty()) << "a second early";
  clock.Advance(seconds{1});
  notifications.ShowDue();
  std::vector<Received> got = server.notified();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].app, "Quiltra");
  EXPECT_EQ(got[0].summary, "Your quilt misses you");
  EXPECT_EQ(got[0].body, "Come back for one more pattern");
  // The sender by its installed icon and desktop entry; the picture and the sound from the content.
  EXPECT_EQ(got[0].icon, "app.quiltra.Quiltra");
  EXPECT_EQ(got[0].textHints["desktop-entry"], "app.quiltra.Quiltra");
  EXPECT_EQ(got[0].textHints["category"], "x-quiltra.invitation");
  EXPECT_EQ(got[0].textHints["image-path"],
            std::string(QUILTRA_RESOURCES) + "/Sprites/Notifications/notify_icon_big.png");
  EXPECT_NE(got[0].textHints["sound-file"].find("Audio/notification_sound.wav"), std::string::npos);
  EXPECT_EQ(got[0].replaces, 0u);
  EXPECT_EQ(got[0].expiry, -1);

  // Coming back: the shown one is taken down by the number the server gave it, the pending one
  // leaves the store without ever reaching the desktop.
  notifications.Cancel(0);
  notifications.Cancel(1);
  EXPECT_EQ(server.closed(), (std::vector<uint32_t>{41}));
  EXPECT_FALSE(store->HasKey(engine::DesktopNotifications::KeySchedule));
  // Now 82 h and 1 s after scheduling, well past the 58 h and 1 s at which the second one would
  // have been due.
  clock.Advance(hours{24 * 3});
  notifications.ShowDue();
  EXPECT_EQ(server.notified().size(), 1u);
}

TEST_F(DbusTest, WithNoServerOnTheBusTheFailureIsLoggedOnceAndTheGameGoesOn) {
  engine::DbusNotifications bus(kSender);
  engine::DesktopNotification n;
  n.title = "t";
  n.message = "m";
  EXPECT_FALSE(bus.Post(n));
  EXPECT_FALSE(bus.Post(n));
  // Closing with no server must not add a second line to the log either.
  bus.Close(7);
  int lines = 0;
  for (const engine::LogLine& line : engine::Log::Recent()) {
    // The comparison adds 1 for a matching line and 0 otherwise.
    lines += line.text.find("no desktop notification service") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
}

TEST_F(DbusTest, WithoutASessionBusNothingIsShownAndThatIsLoggedOnce) {
  // Copied, because setenv may invalidate the pointer getenv returned.
  std::string saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // Names a socket inside the test's own temporary folder that nothing here creates, so connecting
  // fails.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder.File("no-bus")).c_str(), 1);
  {
    engine::DbusNotifications bus(kSender);
    engine::DesktopNotification n;
    EXPECT_FALSE(bus.Post(n));
    EXPECT_FALSE(bus.Post(n));
  }
  // Puts the real address back for later tests in this process. The checks above are EXPECTs,
  // which do not return early, so a failed one still reaches this line.
  setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  int lines = 0;
  for (const engine::LogLine& line : engine::Log::Recent()) {
    lines += line.text.find("no desktop notification service") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
}
