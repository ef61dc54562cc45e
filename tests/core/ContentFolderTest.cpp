// Which content folder the game reads: the option, the environment, the installed tree beside the
// program, the build tree last; and what counts as missing in it.
#include "engine/core/ContentFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ContentFolderTest : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("quiltra-content-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(root / "usr/bin");
    fs::create_directories(root / "usr/share/quiltra/Localisation");
    fs::create_directories(root / "build/ci");
    std::ofstream(root / "usr/share/quiltra/Localisation/en.json") << "{}";
    std::ofstream(root / "usr/share/quiltra/empty.json");
  }
  void TearDown() override { fs::remove_all(root); }
};

}  // namespace

TEST_F(ContentFolderTest, TheOptionThenTheEnvironmentThenTheInstalledTreeThenTheBuildTree) {
  using From = engine::ContentFolder::From;
  const fs::path installedProgram = root / "usr/bin/quiltra";
  const fs::path buildProgram = root / "build/ci/quiltra";
  const std::string installed = (root / "usr/share/quiltra").string();
  struct Case {
    std::string option;
    const char* environment;
    fs::path program;
    std::string folder;
    From from;
  };
  const std::vector<Case> cases = {
      {"/opt/content", "/env/content", installedProgram, "/opt/content", From::Option},
      {"", "/env/content", installedProgram, "/env/content", From::Environment},
      {"", "", installedProgram, installed, From::Installed},
      {"", nullptr, installedProgram, installed, From::Installed},
      {"", nullptr, buildProgram, "/src/Resources", From::BuildTree},
      {"", nullptr, fs::path(), "/src/Resources", From::BuildTree},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option + " | " + (c.environment ? c.environment : "(unset)") + " | " +
                 c.program.string());
    engine::ContentFolder chosen =
        engine::ChooseContentFolder(c.option, c.environment, c.program, "/src/Resources");
    EXPECT_EQ(chosen.folder, c.folder);
    EXPECT_EQ(chosen.from, c.from);
  }
}

TEST_F(ContentFolderTest, MissingContentNamesEachUnusableFileOrTheFolder) {
  const std::string folder = (root / "usr/share/quiltra").string();
  fs::create_directories(root / "usr/share/quiltra/Sprites/Logo.png");  // a folder, not a file
  EXPECT_EQ(engine::MissingContent(folder, {"Localisation/en.json"}), std::vector<std::string>{});
  EXPECT_EQ(engine::MissingContent(folder, {"Localisation/en.json", "Localisation/fr.json",
                                            "empty.json", "Sprites/Logo.png"}),
            (std::vector<std::string>{"Localisation/fr.json", "empty.json", "Sprites/Logo.png"}));
  EXPECT_EQ(engine::MissingContent((root / "nowhere").string(), {"Localisation/en.json"}),
            std::vector<std::string>{(root / "nowhere").string()});
  std::ofstream(root / "file") << "x";
  EXPECT_EQ(engine::MissingContent((root / "file").string(), {}),
            std::vector<std::string>{(root / "file").string()});
}

TEST(ProgramFile, IsTheRunningProgram) {
  fs::path self = engine::ProgramFile("ignored");
  EXPECT_TRUE(self.is_absolute());
  EXPECT_EQ(self.filename(), "test_core");
}
