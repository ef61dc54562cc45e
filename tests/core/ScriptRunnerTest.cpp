// The script runner's expectations about objects and the log: each passes where it should and can
// fail where it should.
#include "tests/core/Fixture.h"

#include <sstream>
#include <string>

#include "engine/headless/ScriptRunner.h"
#include "engine/log/Log.h"

namespace {

struct ScriptRunnerTest : EngineFixture {
  void SetUp() override {
    engine::Log::SetQuiet(true);
    Load("Test", [](engine::Scene& s) {
      s.CreateRoot("Shown");
      s.CreateRoot("Hidden").SetActive(false);
    });
    Frames(1);
  }
  int Run(const std::string& text) {
    std::ostringstream out;
    engine::ScriptRunner runner(engine, {}, out);
    return runner.RunText(text, "test.qts");
  }
};

struct Case {
  const char* script;
  int rc;
};

}  // namespace

TEST_F(ScriptRunnerTest, ObjectsAreActiveInactiveOrAbsentAndAMissingOneIsNeverInactive) {
  const Case cases[] = {
      {"expect @Shown active\n", 0},     {"expect @Shown inactive\n", 1},
      {"expect @Hidden inactive\n", 0},  {"expect @Hidden active\n", 1},
      {"expect @Missing inactive\n", 1}, {"expect @Missing active\n", 1},
      {"expect @Missing absent\n", 0},   {"expect @Hidden absent\n", 1},
      {"expect @Shown absent\n", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.rc) << c.script;
}

TEST_F(ScriptRunnerTest, AnExpectedLogLineCountsOnceAndAMarkForgetsWhatCameBefore) {
  const std::string tag = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  engine::Log::Info(tag + " first");
  engine::Log::Info(tag + " second");
  // The lines are this test's own: "@" in a script stands for its name.
  const Case cases[] = {
      {"expect log \"@ first\"\n", 0},
      // Each check starts after the line the previous one matched.
      {"expect log \"@ first\"\nexpect log \"@ second\"\n", 0},
      {"expect log \"@ second\"\nexpect log \"@ first\"\n", 1},
      {"expect log \"@ first\"\nexpect log \"@ first\"\n", 1},
      {"log mark\nexpect log \"@ first\"\n", 1},
      {"log mark\nlog mark\n", 0},
      {"log marks\n", 1},
  };
  for (const Case& c : cases) {
    std::string script = c.script;
    for (size_t at = script.find('@'); at != std::string::npos; at = script.find('@', at))
      script.replace(at, 1, tag);
    EXPECT_EQ(Run(script), c.rc) << script;
  }

  // A line logged after the mark is seen.
  std::ostringstream out;
  engine::ScriptRunner runner(engine, {}, out);
  ASSERT_EQ(runner.RunText("expect log \"" + tag + " second\"\n", "a.qts"), 0);
  engine::Log::Info(tag + " second");
  EXPECT_EQ(runner.RunText("expect log \"" + tag + " second\"\n", "b.qts"), 0);
  EXPECT_EQ(runner.RunText("expect log \"" + tag + " second\"\n", "c.qts"), 1);
  EXPECT_EQ(runner.RunText("log mark\nexpect log \"" + tag + "\"\n", "d.qts"), 1);
}
