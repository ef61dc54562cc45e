// The desktop's schedule: kept in the store across starts, shown when due, cancelled with what
// it showed, and safe over a damaged store.
#include <chrono>
#include <string>
#include <vector>

#include "engine/services/DesktopNotifications.h"
#include "tests/services/ServiceFixture.h"

using namespace std::chrono;
using engine::DesktopNotifications;

namespace {

// Drives DesktopNotifications with a clock the tests advance by hand and a poster that records
// instead of showing. Schedule puts a request into the store, ShowDue hands those whose time has
// come to the poster, and Cancel drops a waiting entry or closes a shown one. Building a second
// object over the same store stands for a restart of the game, which is how the tests see what was
// really saved.
struct RecordingPoster : engine::NotificationPoster {
  std::vector<engine::DesktopNotification> posted;
  std::vector<uint32_t> closed;
  bool refuse = false;
  std::optional<uint32_t> Post(const engine::DesktopNotification& n) override {
    if (refuse) return std::nullopt;
    posted.push_back(n);
    // Counted after the push, so the first notification gets 101 and the second 102; the tests
    // look for these numbers in closed.
    return uint32_t(100 + posted.size());
  }
  void Close(uint32_t id) override { closed.push_back(id); }
};

struct DesktopScheduleTest : ServiceFixture {
  engine::TestClock clock;
  RecordingPoster poster;

  void SetUp() override {
    ServiceFixture::SetUp();
    clock.now.utc = sys_days{year{2026} / 12 / 23} + hours{20};
  }

  // Each call loads the schedule from the shared store anew. A null argument means the recording
  // poster, so a test that wants no poster at all has to call the constructor itself.
  DesktopNotifications Start(engine::NotificationPoster* with = nullptr) {
    return DesktopNotifications(store.get(), clock, with ? with : &poster, QUILTRA_RESOURCES);
  }
  static engine::NotificationRequest Request(int id, int64_t delayMs) {
    engine::NotificationRequest r;
    r.id = id;
    r.delayMs = delayMs;
    r.title = "Title " + std::to_string(id);
    r.message = "Text " + std::to_string(id);
    r.largeIcon = "notify_icon_big";
    r.soundName = "notification_sound";
    return r;
  }
};

}  // namespace

TEST_F(DesktopScheduleTest, TheScheduleSurvivesARestartAndPassedEntriesAreDroppedThen) {
  {
    // The block ends this object's life before the next start, so the entries can reach it through
    // the store alone.
    DesktopNotifications n = Start();
    n.Schedule(Request(0, 10'000));
    n.Schedule(Request(1, 100'000));
    EXPECT_TRUE(store->HasKey("LocalNotifications"));
  }
  clock.Advance(seconds{50});
  DesktopNotifications later = Start();
  ASSERT_EQ(later.pending().size(), 1u);
  EXPECT_EQ(later.pending().begin()->first, 1);
  EXPECT_EQ(later.pending().at(1).request.title, "Title 1");
  EXPECT_TRUE(poster.posted.empty()) << "a notification missed while the game was closed is stale";
  // The due instant is kept, not the delay: 100 s less the 50 s that passed leaves 50. Restarting
  // the delay at load would give 100 here.
  EXPECT_NEAR(*later.SecondsToNextDue(), 50.0, 1e-9);
  // Dropped for good: a third start sees only the entry still to come.
  EXPECT_EQ(Start().pending().size(), 1u);
}

TEST_F(DesktopScheduleTest, OnlyDueEntriesAreShownWithTheirTextsIconAndSound) {
  DesktopNotifications n = Start();
  n.Schedule(Request(0, 10'000));
  n.Schedule(Request(1, 20'000));
  n.ShowDue();
  EXPECT_TRUE(poster.posted.empty());
  // Lands exactly on the first entry's due time, which already counts as due.
  clock.Advance(seconds{10});
  n.ShowDue();
  ASSERT_EQ(poster.posted.size(), 1u);
  EXPECT_EQ(poster.posted[0].title, "Title 0");
  EXPECT_EQ(poster.posted[0].message, "Text 0");
  EXPECT_NE(poster.posted[0].iconFile.find("Sprites/Notifications/notify_icon_big.png"),
            std::string::npos);
  EXPECT_NE(poster.posted[0].soundFile.find("Audio/notification_sound.wav"), std::string::npos);
  EXPECT_EQ(n.pending().count(0), 0u) << "shown once, not again";
  n.ShowDue();
  EXPECT_EQ(poster.posted.size(), 1u);
  EXPECT_NEAR(*n.SecondsToNextDue(), 10.0, 1e-9);
  // The second entry is now almost an hour late and is still shown, because the game was running;
  // lateness drops an entry only when the schedule is loaded.
  clock.Advance(hours{1});
  n.ShowDue();
  EXPECT_EQ(poster.posted.size(), 2u);
  EXPECT_FALSE(n.SecondsToNextDue());
  // An empty schedule removes its key instead of storing an empty list.
  EXPECT_FALSE(store->HasKey("LocalNotifications"));
}

TEST_F(DesktopScheduleTest, CancellingRemovesTheStoredEntryAndTakesDownAShownOne) {
  DesktopNotifications n = Start();
  n.Schedule(Request(0, 1'000));
  n.Schedule(Request(1, 100'000));
  // Entry 0 was due after 1 s and gets shown as 101, while entry 1 still waits, so the two
  // cancellations below take different paths.
  clock.Advance(seconds{2});
  n.ShowDue();
  n.Cancel(0);
  n.Cancel(1);
  EXPECT_EQ(poster.closed, (std::vector<uint32_t>{101}));
  EXPECT_TRUE(n.pending().empty());
  // Reads the store again, to show that the cancelled entry is gone there as well as in memory.
  EXPECT_FALSE(Start().pending().size());
  n.Cancel(0);
  EXPECT_EQ(poster.closed.size(), 1u) << "closed once";
}

TEST_F(DesktopScheduleTest, ALaterRequestUnderTheSameIdentifierReplacesTheEarlier) {
  DesktopNotifications n = Start();
  n.Schedule(Request(0, 1'000));
  clock.Advance(seconds{1});
  n.ShowDue();
  engine::NotificationRequest again = Request(0, 5'000);
  again.title = "Again";
  // Entry 0 has been shown and is no longer pending, so the new request has to replace a
  // notification on the screen, not a waiting one.
  n.Schedule(again);
  ASSERT_EQ(n.pending().size(), 1u);
  clock.Advance(seconds{5});
  n.ShowDue();
  ASSERT_EQ(poster.posted.size(), 2u);
  EXPECT_EQ(poster.posted[1].title, "Again");
  // Looked at after both steps, so the test leaves open whether the old one closes on scheduling
  // or on posting.
  EXPECT_EQ(poster.closed, (std::vector<uint32_t>{101})) << "the old one is taken down";
}

TEST_F(DesktopScheduleTest, ADamagedScheduleIsDroppedWithAWarning) {
  // Covers text that does not parse, a list of the wrong type, a root that is not an object, and
  // nested arrays cut off in the middle.
  const char* damaged[] = {"not json", "{\"pending\": 3}", "[]", "{\"pending\": [[[[[[[[[[[["};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // Without this, the warning from the previous text could satisfy the check in this pass.
    engine::Log::ClearRecent();
    store->SetString("LocalNotifications", text);
    DesktopNotifications n = Start();
    EXPECT_TRUE(n.pending().empty());
    EXPECT_TRUE(Logged("the stored schedule is unreadable"));
    EXPECT_FALSE(store->HasKey("LocalNotifications"));
    n.Schedule(Request(0, 1'000));
    EXPECT_EQ(Start().pending().size(), 1u) << "a new schedule is kept again";
    store->DeleteKey("LocalNotifications");
  }
}

TEST_F(DesktopScheduleTest, ADamagedRecordIsLeftOutAndTheOthersKept) {
  {
    DesktopNotifications n = Start();
    n.Schedule(Request(0, 100'000));
    n.Schedule(Request(1, 200'000));
  }
  std::string text = store->GetString("LocalNotifications");
  // The second record's due instant becomes a text.
  size_t at = text.rfind("\"due\":");
  ASSERT_NE(at, std::string::npos);
  // The 6 skips past "due": itself. The result reads "due":"soon","was": followed by the old
  // number, so the text remains valid JSON and one field alone has the wrong type.
  text.insert(at + 6, "\"soon\",\"was\":");
  store->SetString("LocalNotifications", text);
  DesktopNotifications n = Start();
  ASSERT_EQ(n.pending().size(), 1u);
  EXPECT_EQ(n.pending().begin()->first, 0);
  // Records are numbered from 0, so this is the second one.
  EXPECT_TRUE(Logged("record 1 skipped"));
  EXPECT_EQ(Start().pending().size(), 1u) << "the store no longer holds the damaged record";
}

TEST_F(DesktopScheduleTest, WithoutADesktopServiceADueEntryIsLoggedOnceAndDropped) {
  // Start would replace the null poster with the recording one.
  DesktopNotifications n(store.get(), clock, nullptr, QUILTRA_RESOURCES);
  n.Schedule(Request(0, 1'000));
  n.Schedule(Request(1, 2'000));
  clock.Advance(seconds{5});
  n.ShowDue();
  EXPECT_TRUE(n.pending().empty());
  int lines = 0;
  for (const auto& line : engine::Log::Recent()) {
    lines += line.text.find("no desktop notification service") != std::string::npos;
  }
  // Two entries came due but one line is expected: the message is not repeated for each entry.
  EXPECT_EQ(lines, 1);
}

TEST_F(DesktopScheduleTest, SoundOffOrAMissingResourceSendsNoFile) {
  DesktopNotifications n = Start();
  // With a delay of 0 the entry is due at once, so this test never moves the clock.
  engine::NotificationRequest quiet = Request(0, 0);
  quiet.sound = false;
  engine::NotificationRequest missing = Request(1, 0);
  missing.largeIcon = "no_such_icon";
  n.Schedule(quiet);
  n.Schedule(missing);
  n.ShowDue();
  ASSERT_EQ(poster.posted.size(), 2u);
  EXPECT_TRUE(poster.posted[0].soundFile.empty());
  EXPECT_FALSE(poster.posted[0].iconFile.empty());
  // A missing icon does not hold the notification back; it is posted with an empty path and the
  // lack is logged.
  EXPECT_TRUE(poster.posted[1].iconFile.empty());
  EXPECT_TRUE(Logged("no resource Sprites/Notifications/no_such_icon"));
}
