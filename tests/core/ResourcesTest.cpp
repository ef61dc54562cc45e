// Resources by path: found with any known extension, counted per folder, missing ones give none and
// a warning.
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/services/DeviceClock.h"
#include "tests/core/Fixture.h"

#include <date/date.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Checks resource lookup against a scratch content folder, then the device clock's time zones and
// the text form of its instants. Tests on the fixture get a folder built before each one and
// removed after it, and each makes its own Resources over that folder with null render and audio
// backends. The clock tests share the process's TZ variable instead, so those that change it save
// it first, put it back last and end with tzset(). The recent log lines are shared too and are
// cleared before the steps that could be misled by older ones.
struct ResourcesTest : ::testing::Test {
  // The process id keeps two runs going at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("quiltra-res-" + std::to_string(::getpid()));
  NullRenderBackend render;
  NullAudioBackend audio;
  void SetUp() override {
    fs::create_directories(root / "TextFiles/Levels");
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
      std::ofstream(root / "TextFiles/Levels" / name) << "x";
    std::ofstream(root / "note.json") << "{}";
    // The log belongs to the process, so a warning left by an earlier test could satisfy
    // Contains() here.
    Log::ClearRecent();
  }
  void TearDown() override { fs::remove_all(root); }
};

}  // namespace

TEST_F(ResourcesTest, FindsTextsByPathWithoutExtensionAndCountsFolders) {
  Resources res(root.string(), render, audio);
  EXPECT_EQ(res.LoadText("TextFiles/Levels/2").value_or(""), "x");
  EXPECT_EQ(res.LoadText("note").value_or(""), "{}");
  // 1.txt, 2.txt and 3.txt make 3. A folder that does not exist counts 0 instead of failing.
  EXPECT_EQ(res.CountFolder("TextFiles/Levels"), 3);
  EXPECT_EQ(res.CountFolder("TextFiles/Nothing"), 0);
}

TEST_F(ResourcesTest, MissingOrBrokenResourcesGiveNoneAndAWarning) {
  Resources res(root.string(), render, audio);
  // This file is found but cannot be decoded, so it tests another path to null than the absent
  // picture does. The temporary stream closes at the end of the statement, so the text is on disk
  // before the load.
  std::ofstream(root / "broken.png") << "not a picture";
  EXPECT_FALSE(res.LoadText("TextFiles/Levels/9"));
  EXPECT_EQ(res.LoadPicture("Sprites/None"), nullptr);
  EXPECT_EQ(res.LoadPicture("broken"), nullptr);
  EXPECT_EQ(res.LoadSound("Audio/None"), nullptr);
  EXPECT_FALSE(res.LoadText("../outside")) << "paths never leave the resource folder";
  EXPECT_TRUE(Log::Contains("resource not found: picture \"Sprites/None\""));
  EXPECT_TRUE(Log::Contains("resource not found: sound \"Audio/None\""));
}

// The device's own zone ($TZ here, read again when it changes while the game runs) and a zone set
// by name give their offsets on both sides of summer time.
TEST(DeviceClockTest, TheDevicesZoneAndANamedZoneGiveTheirOffsets) {
  using namespace std::chrono;
  const DeviceClock::TimePoint january = date::sys_days(date::year{2026} / 1 / 15) + hours(12);
  const DeviceClock::TimePoint july = date::sys_days(date::year{2026} / 7 / 15) + hours(12);
  struct Case {
    const char* zone;
    // Minutes east of UTC in January, with July's in the next field. Sydney's seasons are the
    // other way round, hence 660 here and 600 there.
    int winter;
    int summer;
  };
  const Case cases[] = {{"UTC", 0, 0},
                        {"Europe/Paris", 60, 120},
                        {"America/New_York", -300, -240},
                        {"Asia/Kolkata", 330, 330},
                        {"Australia/Sydney", 660, 600}};
  const char* saved = std::getenv("TZ");
  // Copied, because setenv may invalidate the pointer getenv returned. Afterwards that pointer
  // serves only to tell whether the variable was set at all.
  std::string before = saved ? saved : "";
  // The offset a clock reads at an instant.
  auto at = [](DeviceClock& clock, DeviceClock::TimePoint utc) {
    // The offset belongs to an instant, so the clock is moved there before it is read.
    clock.Set(utc);
    return clock.Now().offset;
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    DeviceClock device;
    EXPECT_EQ(at(device, january), minutes(c.winter)) << c.zone << " as the device's zone";
    EXPECT_EQ(at(device, july), minutes(c.summer)) << c.zone << " as the device's zone";
    // Were the named zone ignored, both checks below would read 840 minutes.
    setenv("TZ", "Pacific/Kiritimati", 1);  // +14:00, unlike every case
    DeviceClock named;
    ASSERT_TRUE(named.SetZone(c.zone)) << c.zone;
    EXPECT_EQ(at(named, january), minutes(c.winter)) << c.zone << " set by name";
    EXPECT_EQ(at(named, july), minutes(c.summer)) << c.zone << " set by name";
  }
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// A name is a zone under the zone folder or refused with its reason: the C library would read it as
// UTC without a word. A clock that set a zone gives the process its zone back when it goes.
TEST(DeviceClockTest, NamesThatAreNoZoneAreRefusedAndANamedZoneIsUndoneWithItsClock) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  setenv("TZ", "Asia/Tokyo", 1);
  tzset();
  fs::path zones = fs::temp_directory_path() / ("quiltra-zones-" + std::to_string(::getpid()));
  fs::create_directories(zones / "Fake");
  std::ofstream(zones / "Fake/Zone", std::ios::binary) << "PK\x03\x04 not a zone file";
  // The real Paris data goes under a name that exists only in the scratch folder, so accepting it
  // shows that TZDIR was followed. The system's zone files must be installed at this path.
  std::ifstream real("/usr/share/zoneinfo/Europe/Paris", std::ios::binary);
  std::ofstream(zones / "Fake/Paris", std::ios::binary) << real.rdbuf();
  {
    DeviceClock clock;
    // Absolute, climbing, empty and dot parts, a trailing newline, an unknown name and a folder:
    // each takes a different way of not being a zone.
    for (const char* name :
         {"/etc/localtime", "../etc/passwd", "Europe/../../etc/passwd", "Europe/", "Europe//Paris",
          "./UTC", "Europe/Paris\n", "No/Such_Zone", "Europe"}) {
      Log::ClearRecent();
      EXPECT_FALSE(clock.SetZone(name)) << name;
      EXPECT_TRUE(Log::Contains("no time zone")) << name;
      EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo") << name << " leaves the zone alone";
    }
    // Set after the clock was made, so the folder has to be looked up at each SetZone().
    setenv("TZDIR", zones.c_str(), 1);
    EXPECT_FALSE(clock.SetZone("Fake/Zone")) << "a file that is no zone file";
    EXPECT_TRUE(Log::Contains("is not a zone file"));
    ASSERT_TRUE(clock.SetZone("Fake/Paris")) << "a zone of the folder TZDIR names";
    unsetenv("TZDIR");
    EXPECT_EQ(clock.ZoneName(), "Fake/Paris");
    ASSERT_TRUE(clock.SetZone("Europe/Paris"));
    clock.Set(date::sys_days(date::year{2026} / 7 / 15) + std::chrono::hours(12));
    EXPECT_EQ(clock.Now().offset, std::chrono::minutes(120));
  }
  // Two zones were named in turn. What comes back is the one from before the first, not
  // Fake/Paris.
  EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo") << "the zone the process had is back";
  DeviceClock device;
  device.Set(date::sys_days(date::year{2026} / 7 / 15));
  // Tokyo is nine hours ahead with no summer time: 9 * 60 = 540.
  EXPECT_EQ(device.Now().offset, std::chrono::minutes(540));
  fs::remove_all(zones);
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// Once another thread reads the process environment (the sound thread), the zone stays as it is:
// no name, nor the system's zone again, writes $TZ, and the clock leaves it as it stands when it
// goes. Each refusal says why.
TEST(DeviceClockTest, AFixedZoneIsNeverWrittenAgainNotEvenByTheClocksEnd) {
  const char* saved = std::getenv("TZ");
  const std::string before = saved ? saved : "";
  setenv("TZ", "Asia/Tokyo", 1);
  tzset();
  // The address of the environment table itself, which setenv may move when it adds a variable.
  char** const environment = environ;
  {
    DeviceClock clock;
    ASSERT_TRUE(clock.SetZone("Europe/Paris")) << "before it is fixed, a zone is named";
    // The text given here is what later refusals must log, even for a name that would be refused
    // anyway.
    clock.FixZone("sound has started");
    EXPECT_TRUE(clock.zoneFixed());
    // The pointer is kept, not just the text, so putting in a different string with the same words
    // can show as well.
    const char* const tz = std::getenv("TZ");
    for (const char* name : {"UTC", "", "Europe/Paris", "No/Such_Zone"}) {
      Log::ClearRecent();
      EXPECT_FALSE(clock.SetZone(name)) << '"' << name << '"';
      EXPECT_TRUE(Log::Contains("sound has started")) << '"' << name << '"';
      EXPECT_EQ(std::getenv("TZ"), tz) << '"' << name << "\" wrote $TZ";
      EXPECT_EQ(environ, environment) << '"' << name << "\" moved the environment";
    }
    EXPECT_EQ(clock.ZoneName(), "Europe/Paris");
    clock.Set(date::sys_days(date::year{2026} / 7 / 15) + std::chrono::hours(12));
    EXPECT_EQ(clock.Now().offset, std::chrono::minutes(120));
  }
  EXPECT_STREQ(std::getenv("TZ"), "Europe/Paris") << "the clock's end gave the old zone back";
  EXPECT_EQ(environ, environment);
  if (saved) {
    setenv("TZ", before.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(DeviceClockTest, RoundTripTextKeepsTheInstantAndTheOffset) {
  using namespace std::chrono;
  LocalDateTime t;
  // 22:05:09 UTC less 5 h 30 min is 16:35:09 local. The text carries seven decimals, so 123456
  // microseconds become .1234560.
  t.utc = date::sys_days(date::year{2026} / 12 / 23) + hours(22) + minutes(5) + seconds(9) +
          microseconds(123456);
  t.offset = minutes(-330);
  std::string text = FormatRoundTrip(t);
  EXPECT_EQ(text, "2026-12-23T16:35:09.1234560-05:30");
  auto back = ParseRoundTrip(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->utc, t.utc);
  EXPECT_EQ(back->offset, t.offset);
  // This form gives UTC and drops both the offset and the fraction.
  EXPECT_EQ(FormatInvariantUtc(t), "12/23/2026 22:05:09");
  for (const char* bad :
       {"", "yesterday", "2026-13-01T00:00:00+00:00", "2026-12-23T16:35:09+25:00"}) {
    EXPECT_FALSE(ParseRoundTrip(bad)) << bad;
  }
}

TEST_F(ResourcesTest, PathsThatLeaveTheContentFolderAreRefused) {
  // A real file outside the content folder, named every way a path could reach it.
  const fs::path outside = root.string() + "-outside";
  fs::create_directories(outside / "Levels");
  std::ofstream(outside / "secret.txt") << "secret";
  for (const char* name : {"1.txt", "2.txt"}) std::ofstream(outside / "Levels" / name) << "x";
  Resources res(root.string(), render, audio);
  const std::string absolute = (outside / "secret").string();
  const std::string relative = "../" + outside.filename().string() + "/secret";
  // With two leading slashes, stripping just one would still leave an absolute path.
  for (const std::string& path :
       {absolute, "/" + absolute, relative, "TextFiles/../../" + relative}) {
    SCOPED_TRACE(path);
    Log::ClearRecent();
    EXPECT_FALSE(res.LoadText(path));
    EXPECT_EQ(res.FindFile(path, {".txt"}), "");
    EXPECT_TRUE(Log::Contains("resource path refused"));
  }
  // Two files lie there, so a folder that was really read would count 2.
  EXPECT_EQ(res.CountFolder((outside / "Levels").string()), 0);
  EXPECT_EQ(res.CountFolder("../" + outside.filename().string() + "/Levels"), 0);
  EXPECT_TRUE(Log::Contains("resource folder refused"));
  // This folder lies beside the fixture's root, so TearDown() does not remove it.
  fs::remove_all(outside);
}
