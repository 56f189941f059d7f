// The built dalk program, run as a shell runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// Runs `command` through the shell; its exit status and what it wrote on
// standard output and standard error together.
std::pair<int, std::string> RunCommand(const std::string& command) {
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char buffer[256];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// No display of any kind: the toolkit would give up if it were started.
TEST(DalkProgramTest, VersionNeedsNoDisplay) {
  const auto [status, output] =
      RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" DALK_PATH "' --version");
  EXPECT_EQ(0, status);
  EXPECT_EQ("Dalk 1.0\n", output);
}

}  // namespace
