// dalk-batch as a user runs it in a terminal: standard error on a
// pseudo-terminal, where the progress line shows, and real signals sent to
// the real process in the middle of a run, of its write, or of a wait for a
// FIFO's reader or a full pipe; a real file-size limit and a real closed
// pipe on standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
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
  // `inChild` runs in the new process just before dalk-batch replaces it.
  void Start(
      const std::vector<std::string>& arguments, const std::function<void()>& inChild = [] {}) {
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
      inChild();
      execv(DALK_BATCH_PATH, argv.data());
      _exit(127);
    }
    close(device);
  }

  // Reads the terminal until `text` has come, the program has ended or a
  // minute has passed; true when the text came.
  bool ReadUntil(const std::string& text) {
    return ReadUntil([&text](const std::string& shown) {
      return shown.find(text) != std::string::npos;
    });
  }
  // Reads until a progress line of `percent` % or more has come.
  bool ReadUntilShare(int percent) {
    return ReadUntil([percent](const std::string& shown) {
      for (int p = percent; p < 100; ++p) {
        if (shown.find(std::to_string(p) + "% done") != std::string::npos) return true;
      }
      return false;
    });
  }
  bool ReadUntil(const std::function<bool(const std::string&)>& come) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!come(shown_)) {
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
  } cases[] = {{SIGINT, 130},  {SIGTERM, 143}, {SIGHUP, 129},
               {SIGQUIT, 131}, {SIGUSR1, 138}, {SIGALRM, 142}};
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

// The name of a temporary result file in the folder, or empty.
std::string TemporaryFileIn(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".dalk-", 0) == 0) return name;
  }
  return "";
}

// A signal during a part of the run after its pair work (cross-validation
// of the fits, kriging onto a grid, the latter half of the progress): it
// stops as the pair work does, the progress having gone on there, and every
// previous file stays. Cross-validation once ended the process at once,
// without a word, the result already replaced.
TEST_F(BatchSignalsTest, SignalsDuringTheLaterPartsStopTheRunCleanly) {
  WritePoints("survey.txt", 40000);
  // Two threads, so that each part lasts some seconds on any machine; less
  // work where the sanitizers make it many times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  const char* neighbours = "40";
  const char* cell = "40";
#else
  const char* neighbours = "150";
  const char* cell = "4";
#endif
  const std::vector<std::string> runs[] = {
      {"--planar", "--threads", "2", "--interval", "50", "--max", "300", "--fit", "exp", "--cv",
       "--cv-neighbours", neighbours, "survey.txt"},
      {"--planar", "--threads", "2", "--interval", "50", "--max", "300", "--fit", "exp",
       "--krige", "--grid", cell, "--neighbours", "64", "survey.txt"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[9]);
    WriteTextFile(dir_.Path("survey.svg"), kPrevious);
    shown_.clear();
    Start(arguments);
    // Past the pair work: a share of 60 % and more.
    ASSERT_TRUE(ReadUntilShare(60)) << shown_;
    kill(child_, SIGTERM);
    EXPECT_EQ(143, Finish()) << shown_;
    EXPECT_NE(std::string::npos, shown_.find("The run was cancelled.\r\n")) << shown_;
    EXPECT_EQ("", ReadTextFile(logs_ + "/stdout.log"));
    EXPECT_EQ(kPrevious, ReadTextFile(dir_.Path("survey.svg")));
    EXPECT_EQ("survey.svg survey.txt ", dir_.Listing());
  }
}

// A signal while the temporary result file is written (a million lag
// classes, tens of megabytes): it goes, the previous result stays. SIGPIPE
// is no stop signal (a closed pipe is a write error): the run ends written.
TEST_F(BatchSignalsTest, SignalsDuringTheWriteLeaveNoTemporaryFile) {
  WriteTextFile(dir_.Path("example.txt"), kWorkedExample);
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 130},  {SIGHUP, 129},  {SIGQUIT, 131},
               {SIGUSR1, 138}, {SIGALRM, 142}, {SIGPIPE, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(strsignal(c.signal));
    WriteTextFile(dir_.Path("example.svg"), kPrevious);
    shown_.clear();
    Start({"--planar", "--quiet", "--interval", "0.001", "--max", "1000", "example.txt"});
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (TemporaryFileIn(dir_.path()).empty() && std::chrono::steady_clock::now() < end) {
      std::this_thread::yield();
    }
    kill(child_, c.signal);
    EXPECT_EQ(c.status, Finish()) << shown_;
    EXPECT_EQ("example.svg example.txt ", dir_.Listing());
    if (c.status == 0) {
      EXPECT_NE(kPrevious, ReadTextFile(dir_.Path("example.svg")));
    } else {
      EXPECT_TRUE(endedBySignal_);
      EXPECT_EQ(kPrevious, ReadTextFile(dir_.Path("example.svg")));
    }
  }
}

// A result written in place that waits without end, for a reader of a FIFO
// or for the reader of a full pipe on standard output who sleeps: a stop
// signal still ends it within a moment, with its status.
TEST_F(BatchSignalsTest, SignalsEndAWaitForAReader) {
  WriteTextFile(dir_.Path("example.txt"), kWorkedExample);
  ASSERT_EQ(0, mkfifo(dir_.Path("fifo.svg").c_str(), 0600));
  int sleepingReader[2];
  ASSERT_EQ(0, pipe(sleepingReader));
  const struct {
    const char* what;
    const char* output;
    int signal;
    int status;
  } cases[] = {
      {"a FIFO without a reader", "fifo.svg", SIGTERM, 143},
      {"a FIFO without a reader", "fifo.svg", SIGINT, 130},
      {"a pipe that is not read", "/dev/stdout", SIGTERM, 143},
      {"a pipe that is not read", "/dev/stdout", SIGHUP, 129},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ", " << strsignal(c.signal));
    shown_.clear();
    const int out = sleepingReader[1];
    // Lag classes enough for a result larger than a pipe holds.
    Start({"--planar", "--quiet", "--interval", "0.01", "--max", "100", "--output", c.output,
           "example.txt"},
          [out] { dup2(out, 1); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto sent = std::chrono::steady_clock::now();
    kill(child_, c.signal);
    EXPECT_EQ(c.status, Finish()) << shown_;
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(5));
    EXPECT_TRUE(endedBySignal_);
    EXPECT_EQ("example.txt fifo.svg ", dir_.Listing());
  }
  close(sleepingReader[0]);
  close(sleepingReader[1]);
}

// A file-size limit (ulimit -f) reached while the result is written is a
// write error, as a full disk is: status 1 with the reason, the previous
// result intact and no temporary file left.
TEST_F(BatchSignalsTest, FileSizeLimitIsAWriteError) {
  WriteTextFile(dir_.Path("example.txt"), kWorkedExample);
  WriteTextFile(dir_.Path("example.svg"), kPrevious);
  Start({"--planar", "--quiet", "--interval", "0.1", "--max", "1000", "example.txt"}, [] {
    const rlimit limit = {64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(1, Finish()) << shown_;
  EXPECT_EQ("Can Not Generate Output File\r\nThe result could not be written: File too large.\r\n",
            shown_);
  EXPECT_EQ(kPrevious, ReadTextFile(dir_.Path("example.svg")));
  EXPECT_EQ("example.svg example.txt ", dir_.Listing());
}

// A reader that closed standard output before dalk-batch printed: status 1
// and the reason, not death by SIGPIPE.
TEST_F(BatchSignalsTest, ClosedStandardOutputIsAnError) {
  WriteTextFile(dir_.Path("example.txt"), kWorkedExample);
  int closed[2];
  ASSERT_EQ(0, pipe(closed));
  close(closed[0]);
  const int out = closed[1];
  Start({"--planar", "--quiet", "example.txt"}, [out] { dup2(out, 1); });
  close(closed[1]);
  EXPECT_EQ(1, Finish()) << shown_;
  EXPECT_FALSE(endedBySignal_);
  EXPECT_EQ("dalk-batch: cannot write to standard output: Broken pipe\r\n", shown_);
  EXPECT_EQ("example.svg example.txt ", dir_.Listing());
}

TEST_F(BatchSignalsTest, SignalBeforeTheRunEndsTheProcessAtOnce) {
  // A FIFO without a writer: dalk-batch waits for its point file.
  ASSERT_EQ(0, mkfifo(dir_.Path("points.txt").c_str(), 0600));
  Start({"--planar", "--output", "points.svg", "points.txt"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(child_, SIGINT);
  EXPECT_EQ(130, Finish()) << shown_;
  EXPECT_TRUE(endedBySignal_);
  EXPECT_EQ("points.txt ", dir_.Listing());
}

TEST_F(BatchSignalsTest, InterruptIgnoredAtTheStartStaysIgnored) {
  WritePoints("survey.txt", 60000);
  // As a shell starts a background job of a script.
  Start({"--planar", "survey.txt"}, [] { signal(SIGINT, SIG_IGN); });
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
