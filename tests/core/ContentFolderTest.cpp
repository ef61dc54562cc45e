// Which content folder the game reads: the option, the environment, the installed tree beside the
// program, the source tree last (only for a program in its build folder); and what counts as
// missing in it.
#include "engine/core/ContentFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks which content folder is chosen, with the reason reported for it, and which required files
// are then reported as missing. The fixture lays out a small installed tree and an empty build
// folder under a temporary root, and the tests pass paths inside it as if a program ran from
// there. A last test, outside the fixture, looks at the path of the running program itself.
struct ContentFolderTest : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("quiltra-content-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/quiltra/Localisation");
    fs::create_directories(root / "build/ci");
    std::ofstream(root / "usr/share/quiltra/Localisation/en.json") << "{}";
    // Opened and closed without a write, this file exists with no bytes in it, which must still
    // count as missing.
    std::ofstream(root / "usr/share/quiltra/empty.json");
  }
  void TearDown() override { fs::remove_all(root); }
};

}  // namespace

TEST_F(ContentFolderTest, TheOptionThenTheEnvironmentThenTheInstalledTreeThenTheSourceTree) {
  using From = engine::ContentFolder::From;
  // None of the three program files is created; only their paths matter to the choice.
  const fs::path installedProgram = root / "usr/bin/quiltra";
  const fs::path buildProgram = root / "build/ci/quiltra";
  const fs::path copiedProgram = root / "opt/bin/quiltra";  // installed without its content
  const std::string installed = (root / "usr/share/quiltra").string();
  const std::string build = (root / "build/ci").string();
  struct Case {
    std::string option;
    const char* environment;
    fs::path program;
    std::string buildFolder;
    std::string folder;
    From from;
  };
  // An empty environment value counts as unset, like a null one. The build folder may end in a
  // slash or lie further up, but "build/c" is only the beginning of the text "build/ci" and not a
  // parent folder, so that row must fall to the installed place. An empty program path leads to
  // the source tree.
  const std::vector<Case> cases = {
      {"/opt/content", "/env/content", installedProgram, build, "/opt/content", From::Option},
      {"", "/env/content", installedProgram, build, "/env/content", From::Environment},
      {"", "", installedProgram, build, installed, From::Installed},
      {"", nullptr, installedProgram, build, installed, From::Installed},
      {"", nullptr, buildProgram, build, "/src/Resources", From::BuildTree},
      {"", nullptr, buildProgram, build + "/", "/src/Resources", From::BuildTree},
      {"", nullptr, buildProgram, (root / "build").string(), "/src/Resources", From::BuildTree},
      {"", nullptr, buildProgram, (root / "build/c").string(),
       (root / "build/share/quiltra").string(), From::Installed},
      {"", nullptr, copiedProgram, build, (root / "opt/share/quiltra").string(), From::Installed},
      {"", nullptr, fs::path(), build, "/src/Resources", From::BuildTree},
  };
  for (const Case& c : cases) {
    // A null environment cannot be joined to a string, and "(unset)" also tells it apart from the
    // empty value.
    SCOPED_TRACE(c.option + " | " + (c.environment ? c.environment : "(unset)") + " | " +
                 c.program.string() + " | " + c.buildFolder);
    engine::ContentFolder chosen = engine::ChooseContentFolder(c.option, c.environment, c.program,
                                                               "/src/Resources", c.buildFolder);
    EXPECT_EQ(chosen.folder, c.folder);
    EXPECT_EQ(chosen.from, c.from);
  }
}

TEST_F(ContentFolderTest, MissingContentNamesEachUnusableFileOrTheFolder) {
  const std::string folder = (root / "usr/share/quiltra").string();
  fs::create_directories(root / "usr/share/quiltra/Sprites/Logo.png");  // a folder, not a file
  EXPECT_EQ(engine::MissingContent(folder, {"Localisation/en.json"}), std::vector<std::string>{});
  // The unusable files come back in the order they were asked for, with the good one left out.
  EXPECT_EQ(engine::MissingContent(folder, {"Localisation/en.json", "Localisation/fr.json",
                                            "empty.json", "Sprites/Logo.png"}),
            (std::vector<std::string>{"Localisation/fr.json", "empty.json", "Sprites/Logo.png"}));
  // When the folder itself is absent, it is the single entry, in place of a list of every file.
  EXPECT_EQ(engine::MissingContent((root / "nowhere").string(), {"Localisation/en.json"}),
            std::vector<std::string>{(root / "nowhere").string()});
  // A plain file in the folder's place is reported even though no content is required of it.
  std::ofstream(root / "file") << "x";
  EXPECT_EQ(engine::MissingContent((root / "file").string(), {}),
            std::vector<std::string>{(root / "file").string()});
}

TEST(ProgramFile, IsTheRunningProgram) {
  fs::path self = engine::ProgramFile("ignored");
  EXPECT_TRUE(self.is_absolute());
  // Tied to the name of the test program: renaming that target breaks this check.
  EXPECT_EQ(self.filename(), "test_core");
}
