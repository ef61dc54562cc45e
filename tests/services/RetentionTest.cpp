// Leaving and coming back: the pause handler on a set clock, the two invitations it schedules and
// the resume that cancels them.
#include <chrono>
#include <regex>
#include <string>

#include "engine/services/DesktopNotifications.h"
#include "engine/services/DeviceClock.h"
#include "engine/services/Notifications.h"
#include "src/layout/Services.h"
#include "src/services/ApplicationManager.h"
#include "src/services/LocalNotification.h"
#include "src/services/rules/RetentionSchedule.h"
#include "tests/services/ServiceFixture.h"

using namespace std::chrono;

namespace {

// Drives pause and resume through the engine on a settable clock and checks the notification
// requests that result. The fixture puts its fake service and clock into LocalNotification's
// static pointers before the main scene loads, so a Pause ends up in the fake's lists: scheduled
// keeps the requests of earlier pauses, while pending drops those that a Resume cancels. The
// expected delays rest on one sum, the seconds left until 23:59:59 local plus 36000, cut to whole
// seconds. The rule functions behind it are also tested directly, and the last test swaps the fake
// for the desktop service.
constexpr int64_t kHourMs = 3600 * 1000;

// A UTC instant on 23 December 2026.
system_clock::time_point At(int h, int m, int s, int ms = 0) {
  return sys_days{year{2026} / 12 / 23} + hours{h} + minutes{m} + seconds{s} + milliseconds{ms};
}

struct RetentionTest : ServiceFixture {
  engine::TestClock clock;
  engine::FakeNotifications notifications;

  // The base set-up comes first because it resets the class-wide values, which would otherwise be
  // free to undo the texts and pointers set here. Both text lists need an entry, since an empty
  // one stops the scheduling.
  void SetUp() override {
    ServiceFixture::SetUp();
    LocalNotification::service = &notifications;
    LocalNotification::clock = &clock;
    clock.now.utc = At(12, 0, 0);
    ApplicationLanguage::Text_title_notification = {"Come back"};
    ApplicationLanguage::Text_description_notification = {"Your quilt misses you"};
    Load("Main", [](engine::Scene& s) { layout::BuildApplicationManager(s); });
  }
  // The clock and the fake are members of this fixture, so the static pointers to them are cleared
  // before the fixture is destroyed.
  void TearDown() override {
    LocalNotification::service = nullptr;
    LocalNotification::clock = nullptr;
    ServiceFixture::TearDown();
  }

  void Pause() { engine->ApplicationPause(true); }
  void Resume() { engine->ApplicationPause(false); }
  // Local time of day (ms) at which a delay from now ends, and how many local days ahead.
  std::pair<int64_t, int64_t> DueLocal(int64_t delayMs) const {
    // Works in local time by adding the zone offset before cutting to days. With 18:29:58.5 UTC,
    // an offset of 330 minutes and a delay of 36000000 ms, local time goes from 23:59:58.5 to
    // 09:59:58.5 on the next day, giving {35998500, 1}.
    auto local = clock.now.utc + clock.now.offset + milliseconds{delayMs};
    auto day = floor<days>(local);
    auto today = floor<days>(clock.now.utc + clock.now.offset);
    return {duration_cast<milliseconds>(local - day).count(), (day - today).count()};
  }
};

constexpr int64_t TimeOfDayMs(int h, int m, int s) {
  return ((h * 60 + m) * 60 + s) * 1000LL;
}

}  // namespace

TEST_F(RetentionTest, TheFirstInvitationComesAtAboutTenTheMorningAfterWhateverTheHourOfLeaving) {
  struct Case {
    const char* what;
    system_clock::time_point utc;
    int offsetMinutes;
    int64_t firstMs;
  };
  // Each delay is 86399 minus the local second of the day, plus 36000, with the fraction cut off.
  // Noon and 700 ms gives 86399 - 43200.7 + 36000 = 79198.3, so 79198000 ms; half a minute after
  // midnight gives 86369 + 36000 = 122369 s.
  const Case cases[] = {
      {"two seconds before midnight", At(23, 59, 58), 0, 36001000},
      {"half a minute after midnight", At(0, 0, 30), 0, 122369000},
      {"noon, with the fraction of a second dropped", At(12, 0, 0, 700), 0, 79198000},
      // 23:59:58.5 local in a zone five and a half hours ahead of UTC.
      {"local midnight is not UTC midnight", At(18, 29, 58, 500), 330, 36000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fake's list grows over pauses and a Resume does not empty it, so it is cleared for
    // indices 0 and 1 to mean this case's requests.
    notifications.scheduled.clear();
    clock.now.utc = c.utc;
    clock.now.offset = minutes{c.offsetMinutes};
    Pause();
    ASSERT_EQ(notifications.scheduled.size(), 2u);
    const engine::NotificationRequest& first = notifications.scheduled[0];
    const engine::NotificationRequest& second = notifications.scheduled[1];
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(second.id, 1);
    EXPECT_EQ(first.delayMs, c.firstMs);
    EXPECT_EQ(first.delayMs % 1000, 0) << "whole seconds";
    EXPECT_EQ(second.delayMs - first.delayMs, 172800000) << "two days after the first";
    // Within a second of 09:59:59 local, the day after the pause; the second three days after.
    auto [firstTime, firstDay] = DueLocal(first.delayMs);
    // The tolerance is needed because cutting to whole seconds can bring the moment forward by
    // almost a second: the noon case ends at 09:59:58.7.
    EXPECT_NEAR(double(firstTime), double(TimeOfDayMs(9, 59, 59)), 1000.0);
    EXPECT_EQ(firstDay, 1);
    EXPECT_EQ(DueLocal(second.delayMs).second, 3);
    Resume();
  }
}

TEST_F(RetentionTest, BothInvitationsCarryTheSameTextsAndTheFixedSettings) {
  // Two entries in each list let either one be chosen. The test accepts both, but requires the two
  // requests of one pause to agree.
  ApplicationLanguage::Text_title_notification = {"Come back", "Your quilt waits"};
  ApplicationLanguage::Text_description_notification = {"One more patch?", "A new pattern"};
  Pause();
  ASSERT_EQ(notifications.scheduled.size(), 2u);
  for (const engine::NotificationRequest& r : notifications.scheduled) {
    EXPECT_EQ(r.title, notifications.scheduled[0].title);
    EXPECT_EQ(r.message, notifications.scheduled[0].message);
    EXPECT_TRUE(r.title == "Come back" || r.title == "Your quilt waits") << r.title;
    EXPECT_TRUE(r.message == "One more patch?" || r.message == "A new pattern") << r.message;
    EXPECT_EQ(r.colour, 0xFFFF4444u);
    EXPECT_TRUE(r.sound && r.vibration && r.lights);
    EXPECT_EQ(r.largeIcon, "notify_icon_big");
    EXPECT_EQ(r.soundName, "notification_sound");
    EXPECT_EQ(r.channel, "default");
    EXPECT_TRUE(r.actions.empty());
  }
}

TEST_F(RetentionTest, TheStoredSwitchDecidesWhetherAnythingIsScheduled) {
  struct Case {
    const char* what;
    std::optional<int> stored;
    size_t scheduled;
  };
  // Only an absent key or a stored 1 schedules anything. The value 2 is there to show that the
  // test is for 1 and not for any nonzero number.
  const Case cases[] = {{"absent", std::nullopt, 2}, {"1", 1, 2}, {"0", 0, 0}, {"2", 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notifications.scheduled.clear();
    engine::Log::ClearRecent();
    // Removes the value left by the previous case, or by the game itself, so that "absent" really
    // means no key.
    store->DeleteKey("IsNotificationOn");
    if (c.stored) store->SetInt("IsNotificationOn", *c.stored);
    Pause();
    EXPECT_EQ(notifications.scheduled.size(), c.scheduled);
    EXPECT_TRUE(Logged("[Local-Notification] Start Register the local retention notification!"))
        << "the line comes first, whatever the switch";
    Resume();
  }
}

TEST_F(RetentionTest, AnEmptyTitleOrDescriptionListSchedulesNothing) {
  // The last pair differs from the others: its title list is not empty but holds an empty string,
  // and that also schedules nothing.
  const std::pair<std::vector<std::string>, std::vector<std::string>> cases[] = {
      {{}, {"text"}}, {{"title"}, {}}, {{}, {}}, {{""}, {"text"}}};
  for (const auto& [titles, descriptions] : cases) {
    ApplicationLanguage::Text_title_notification = titles;
    ApplicationLanguage::Text_description_notification = descriptions;
    Pause();
    EXPECT_TRUE(notifications.scheduled.empty());
    Resume();
  }
}

TEST_F(RetentionTest, ResumeCancelsBothAndEachPauseSchedulesAfresh) {
  Pause();
  Resume();
  EXPECT_EQ(notifications.cancelled, (std::vector<int>{0, 1}));
  EXPECT_TRUE(notifications.pending.empty());
  clock.Advance(hours{30});
  Pause();
  EXPECT_EQ(notifications.pending.size(), 2u);
  // Two requests from each of the two pauses. Pending holds just the later two, because the Resume
  // in between cancelled ids 0 and 1.
  EXPECT_EQ(notifications.scheduled.size(), 4u);
}

TEST_F(RetentionTest, PauseFreezesGameTimeAndNotesTheTimeInTheInvariantForm) {
  clock.now.utc = At(17, 5, 9);
  // An offset other than zero shows that the stored text is UTC: local time is 18:05:09, yet
  // 17:05:09 is expected.
  clock.now.offset = minutes{60};
  Frames(6);
  double before = engine->time().time;
  Pause();
  EXPECT_EQ(engine->time().timeScale, 0.f);
  // Sixty frames would add a full second at normal speed; with a time scale of 0 the game time
  // must not move at all.
  Frames(60);
  EXPECT_DOUBLE_EQ(engine->time().time, before);
  EXPECT_EQ(store->GetString("PlayerTimeOnline"), "12/23/2026 17:05:09");
  EXPECT_EQ(PlayerData::_LastTimeOnline, "12/23/2026 17:05:09");
  EXPECT_TRUE(Logged("Pause"));
  Resume();
  EXPECT_EQ(engine->time().timeScale, 1.f);
  Frames(6);
  EXPECT_NEAR(engine->time().time - before, 0.1, 1e-6);
}

TEST_F(RetentionTest, TheUtcTextIsCultureIndependentWithTwoDigitFields) {
  // Day and month are both below 13 and differ, so swapping them would show. The offset of -300
  // minutes would turn 07 into 02 if local time were used.
  clock.now.utc = sys_days{year{2021} / 3 / 4} + hours{7} + minutes{5} + seconds{9};
  clock.now.offset = minutes{-300};
  EXPECT_EQ(ApplicationManager::GetUtcTimeString(), "03/04/2021 07:05:09");
}

// The remainder is counted to second 86399, not 86400, so it turns negative within the last
// second: 86399 - 86399.25 = -0.25. Adding 36000 gives 35999.75, cut to 35999 s.
TEST(RetentionRules, TheEndOfTheDayIsItsLastSecond) {
  EXPECT_DOUBLE_EQ(rules::SecondsUntilEndOfDay(0), 86399);
  EXPECT_DOUBLE_EQ(rules::SecondsUntilEndOfDay(86399.25), -0.25);
  // A negative remainder (the last second of the day) still gives whole seconds.
  EXPECT_EQ(rules::RetentionDelaysFrom(-0.25, 36000).firstMs, 35999000);
  // Before the epoch the day still starts at local midnight.
  EXPECT_DOUBLE_EQ(rules::LocalSecondsOfDay(-1000, 0), 86399);
  // An offset of -60 minutes puts the epoch at 23:00 on the day before, and 23 * 3600 = 82800.
  EXPECT_DOUBLE_EQ(rules::LocalSecondsOfDay(0, -60), 82800);
}

namespace {

// Stands in for the desktop's notification display. Ids are the running count of posts, so the
// first one shown has id 1, which is the id the test later expects to see closed.
struct CountingPoster : engine::NotificationPoster {
  std::vector<std::string> titles;
  std::vector<uint32_t> closed;
  std::optional<uint32_t> Post(const engine::DesktopNotification& n) override {
    titles.push_back(n.title);
    return uint32_t(titles.size());
  }
  void Close(uint32_t id) override { closed.push_back(id); }
};

}  // namespace

TEST_F(RetentionTest, OnTheDesktopADueInvitationIsShownWhileTheGameWaitsInTheBackground) {
  CountingPoster poster;
  engine::DesktopNotifications desktop(store.get(), clock, &poster, QUILTRA_RESOURCES);
  LocalNotification::service = &desktop;
  // Two seconds before midnight the first invitation is due after 36001 s, so the 36000 s advance
  // below stops one second short of it.
  clock.now.utc = At(23, 59, 58);
  Pause();
  ASSERT_EQ(desktop.pending().size(), 2u);
  // Ten hours of wall clock pass; the loop, asleep, steps once a minute of its own clock.
  clock.Advance(seconds{36'000});
  Frames(2, 60.f);
  EXPECT_TRUE(poster.titles.empty()) << "a second early";
  clock.Advance(seconds{1});
  Frames(2, 60.f);
  EXPECT_EQ(poster.titles, (std::vector<std::string>{"Come back"}));
  EXPECT_EQ(desktop.pending().size(), 1u);
  Resume();
  EXPECT_EQ(poster.closed, (std::vector<uint32_t>{1})) << "coming back takes the shown one down";
  EXPECT_TRUE(desktop.pending().empty());
  // Three days go past the second invitation's time, two days after the first. It must stay
  // unshown because the Resume cancelled it.
  clock.Advance(hours{24 * 3});
  Frames(2, 60.f);
  EXPECT_EQ(poster.titles.size(), 1u);
  // The desktop service and its poster are locals of this test, so the static pointer is moved off
  // them before they go out of scope.
  LocalNotification::service = &notifications;
}
