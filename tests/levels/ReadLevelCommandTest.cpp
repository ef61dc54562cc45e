// quiltra --read-level: what it prints for good, malformed, empty and missing files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "src/board/levelfile/ReadLevelCommand.h"

namespace {

namespace fs = std::filesystem;

// Runs the command in process on real files and checks the return code, the output stream and the
// error stream together. Each test writes its files with WriteFile, hands a path to Run and then
// reads out_ and err_, which hold the text of the latest run alone.
class ReadLevelCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's directory,
    // which TearDown removes whole.
    dir_ = fs::temp_directory_path() / ("quiltra-levels-" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string WriteFile(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    // Binary mode keeps "\r\n" as written, and the temporary stream closes at the end of this
    // statement, before the path is used.
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  int Run(const std::string& path) {
    out_.str("");
    err_.str("");
    return RunReadLevelCommand(path, out_, err_);
  }

  fs::path dir_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(ReadLevelCommand, PrintsTheLevelInFileOrder) {
  const std::string path =
      WriteFile("12.txt", "ROWS 3\r\nCOLS 3\r\nSTARS 20/12.5/50\r\n1,2,3 \r\n4,5,6 \r\n");
  EXPECT_EQ(Run(path), 0);
  // ROWS 3 with two rows given prints a third row of zeros.
  EXPECT_EQ(out_.str(), "rows 3\ncols 3\nstars 20 12.5 50\n1,2,3\n4,5,6\n0,0,0\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ReadLevelCommand, ReportsWhyAFileCannotBeRead) {
  struct Case {
    const char* name;
    std::string path;
    const char* error;
  };
  const Case cases[] = {
      {"malformed", WriteFile("bad.txt", "ROWS 2\nCOLS 2\n1,x\n"),
       "is malformed: line 3: value \"x\" does not begin with a digit"},
      {"empty", WriteFile("empty.txt", ""), "is malformed: the level text is empty"},
      {"missing", (dir_ / "absent.txt").string(), "does not exist"},
      {"directory", dir_.string(), "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.path), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find(c.path), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find(c.error), std::string::npos) << err_.str();
  }
}

}  // namespace
