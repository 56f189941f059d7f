// dalk-batch as a user runs it in a terminal: standard error on a
// pseudo-terminal, where the progress line shows, and a real SIGINT or
// SIGTERM sent to the real process in the middle of a run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "analysis/testing/TestTables.h"

namespace {

const char kPrevious[] = "the previous result\n";

class BatchSignalsTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directory(logs_); }
  void TearDown() override { std::filesystem::remove_all(logs_); }

  void WritePoints(const std::string& name, int n) {
    WriteTextFile(dir_.Path(name), RandomPlanarPoints(n));
  }

  // Starts dalk-batch in the folder with `arguments`, standard output to a
  // file and standard error on a new terminal, whose other end it keeps.
  void Start(const std::vector<std::string>& arguments, bool ignoreInterrupt = false) {
    int device = -1;
    ASSERT_EQ(0, openpty(&terminal_, &device, nullptr, nullptr, nullptr));
    std::vector<std::string> words = {"dalk-batch"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string folder = dir_.path().string();
    const std::string out = logs_ + "/stdout.log";
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      const int stdoutFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (stdoutFile < 0 || dup2(stdoutFile, 1) < 0 || dup2(device, 2) < 0 ||
          chdir(folder.c_str()) != 0) {
        _exit(127);
      }
      close(terminal_);
      // As a shell starts a background job of a script.
      if (ignoreInterrupt) signal(SIGINT, SIG_IGN);
      execv(DALK_BATCH_PATH, argv.data());
      _exit(127);
    }
    close(device);
  }

  // Reads the terminal until `text` has come, the program has ended or a
  // minute has passed; true when the text came.
  bool ReadUntil(const std::string& text) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (shown_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd ready = {terminal_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[4096];
      const ssize_t got = read(terminal_, buffer, sizeof buffer);
      if (got <= 0) return false;  // the program has ended
      shown_.append(buffer, static_cast<size_t>(got));
    }
    return true;
  }

  // Reads the rest of the terminal and waits for the program's end; returns
  // its status as a shell tells it: the exit status, or 128 + the number of
  // the signal that ended it (then endedBySignal_ is set).
  int Finish() {
    ReadUntil(std::string(1, '\0'));
    close(terminal_);
    int status = 0;
    EXPECT_EQ(child_, waitpid(child_, &status, 0));
    endedBySignal_ = WIFSIGNALED(status);
    if (endedBySignal_) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  ScratchDir dir_;
  // Beside the folder, so that its listing holds only the run's files.
  const std::string logs_ = dir_.path().string() + ".logs";
  int terminal_ = -1;
  pid_t child_ = -1;
  bool endedBySignal_ = false;
  std::string shown_;  // what the terminal showed
};

TEST_F(BatchSignalsTest, SignalsStopTheRunCleanly) {
  WritePoints("survey.txt", 60000);
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    WriteTextFile(dir_.Path("survey.svg"), kPrevious);
    shown_.clear();
    Start({"--planar", "survey.txt"});
    ASSERT_TRUE(ReadUntil("% done, ")) << shown_;
    // No temporary file while the pairs are computed.
    EXPECT_EQ("survey.svg survey.txt ", dir_.Listing());
    kill(child_, c.signal);
    EXPECT_EQ(c.status, Finish()) << shown_;
    // Ended by the signal itself, after cleaning up: a shell then stops a
    // loop around dalk-batch too.
    EXPECT_TRUE(endedBySignal_);
    // The line is wiped, the message starts on a clean line.
    const size_t message = shown_.find("The run was cancelled.\r\n");
    ASSERT_NE(std::string::npos, message) << shown_;
    EXPECT_EQ('\r', shown_[message - 1]);
    EXPECT_EQ("", ReadTextFile(logs_ + "/stdout.log"));
    EXPECT_EQ(kPrevious, ReadTextFile(dir_.Path("survey.svg")));
    EXPECT_EQ("survey.svg survey.txt ", dir_.Listing());
  }
}

TEST_F(BatchSignalsTest, SignalBeforeTheRunEndsTheProcessAtOnce) {
  // A FIFO without a writer: dalk-batch waits for its point file.
  ASSERT_EQ(0, mkfifo(dir_.Path("points.txt").c_str(), 0600));
  Start({"--planar", "points.txt"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(child_, SIGINT);
  EXPECT_EQ(130, Finish()) << shown_;
  EXPECT_TRUE(endedBySignal_);
  EXPECT_EQ("points.txt ", dir_.Listing());
}

TEST_F(BatchSignalsTest, InterruptIgnoredAtTheStartStaysIgnored) {
  WritePoints("survey.txt", 60000);
  Start({"--planar", "survey.txt"}, /*ignoreInterrupt=*/true);
  ASSERT_TRUE(ReadUntil("% done, ")) << shown_;
  kill(child_, SIGINT);
  EXPECT_EQ(0, Finish()) << shown_;
  EXPECT_EQ("Output:survey.svg\n", ReadTextFile(logs_ + "/stdout.log"));
}

TEST_F(BatchSignalsTest, QuietRunShowsNoLineOnTheTerminal) {
  WritePoints("survey.txt", 20000);
  Start({"--planar", "--quiet", "survey.txt"});
  EXPECT_EQ(0, Finish());
  EXPECT_EQ("", shown_);
  EXPECT_EQ("Output:survey.svg\n", ReadTextFile(logs_ + "/stdout.log"));
}

}  // namespace
