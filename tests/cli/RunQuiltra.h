// Runs the game binary through the shell and keeps its exit code and everything it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace clitest {

struct RunResult {
  int code;
  std::string out;
};

// `environment` goes before the program on the shell's line ("NAME=value ..."); output is standard
// output and standard error together.
inline RunResult Quiltra(const std::string& args, const std::string& environment = "") {
  std::string command = environment + " " + std::string(QUILTRA_BINARY) + " " + args + " 2>&1";
  RunResult run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace clitest
