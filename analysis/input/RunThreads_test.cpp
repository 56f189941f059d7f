/*
 * Checks how a thread count is parsed, chosen and limited. Tests that narrow the CPU set or the
 * address space do so in a forked child, which sends its answer back as text through a pipe, so
 * the test process keeps its own limits. The process-wide choice and DALK_THREADS are changed in
 * this process too, and those tests put them back at their end, since RunThreads(0) elsewhere
 * depends on the choice being 0.
 */
#include "analysis/input/RunThreads.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

TEST(RunThreadsTest, QuotaOfCpuMax) {
  // Quotas round up: 150000 over 100000 gives (150000 + 99999) / 100000 = 2, and half a processor
  // still gives 1. A missing period counts as 100000, so 300000 alone gives 3. Text that is no
  // number reads as 0, which means no limit.
  const struct {
    const char* text;
    std::optional<int> processors;
  } cases[] = {
      {"max 100000\n", std::nullopt}, {"max\n", std::nullopt}, {"200000 100000\n", 2},
      {"150000 100000\n", 2},         {"50000 100000\n", 1},   {"100000 100000", 1},
      {"800000 200000\n", 4},         {"", std::nullopt},      {"0 100000\n", std::nullopt},
      {"abc 100000\n", std::nullopt}, {"300000\n", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.processors, QuotaProcessors(c.text)) << c.text;
}

TEST(RunThreadsTest, ThreadCounts) {
  // The cases sit on both sides of the bounds, 1 and 1024. Signs, blanks and points fail the
  // digits-only check, and the eleven-digit number is turned away by its length before any
  // conversion could overflow.
  const struct {
    const char* text;
    bool ok;
    int threads;
  } cases[] = {
      {"1", true, 1},
      {"15", true, 15},
      {"1024", true, 1024},
      {"0", false, 0},
      {"1025", false, 0},
      {"-3", false, 0},
      {"+3", false, 0},
      {"3.0", false, 0},
      {"", false, 0},
      {" 3", false, 0},
      {"3 ", false, 0},
      {"0x10", false, 0},
      {"99999999999", false, 0},
  };
  for (const auto& c : cases) {
    int threads = 0;
    EXPECT_EQ(c.ok, ParseThreadCount(c.text, threads)) << "'" << c.text << "'";
    // A refused text leaves the output untouched, so only accepted ones have a count to compare.
    if (c.ok) {
      EXPECT_EQ(c.threads, threads) << c.text;
    }
  }
  EXPECT_EQ("--threads needs a whole number of threads from 1 to 1024, not 'x'",
            ThreadCountProblem("--threads", "x"));
}

TEST(RunThreadsTest, TheRequestThenTheChoiceThenTheProcessors) {
  const int processors = ProcessorsOfProcess();
  EXPECT_GE(processors, 1);
  // Holds only while no choice has been made in this process and no address space limit allows
  // fewer threads.
  EXPECT_EQ(processors, RunThreads(0));
  EXPECT_EQ(5, RunThreads(5));
  ChooseRunThreads(3);
  EXPECT_EQ(3, RunThreads(0));
  EXPECT_EQ(7, RunThreads(7));
  // Zero withdraws the choice. Leaving 3 in place would also reach children forked by later tests,
  // which inherit it.
  ChooseRunThreads(0);
  EXPECT_EQ(processors, RunThreads(0));
}

// Runs `child` in a child process; returns the text it gave, or "" when it
// could not run (it returns nothing).
std::string InChild(const std::function<std::optional<std::string>()>& child) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::optional<std::string> text = child();
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be flushed twice.
    if (!text) _exit(3);
    if (write(fds[1], text->data(), text->size()) != static_cast<ssize_t>(text->size())) _exit(3);
    _exit(0);
  }
  // The parent has to close its own copy of the write end, or the read loop below would wait
  // forever for the end of the file.
  close(fds[1]);
  std::string text;
  char buffer[64];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(fds[0]);
  int status = 0;
  // Waiting comes after reading to the end, so a child with much to write cannot block on a full
  // pipe while the parent waits for it.
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "";
}

// Runs `child` in a child process whose CPU set is the first two of this
// process's processors; returns what it wrote, or "" when it could not run.
std::string InChildOnTwoProcessors(int (*child)()) {
  return InChild([child]() -> std::optional<std::string> {
    cpu_set_t mine, two;
    CPU_ZERO(&two);
    if (sched_getaffinity(0, sizeof mine, &mine) != 0) return std::nullopt;
    int taken = 0;
    // Picks from the processors already allowed, whose numbers need not start at 0: a set of 4, 5,
    // 6 gives 4 and 5.
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
      if (CPU_ISSET(cpu, &mine)) {
        CPU_SET(cpu, &two);
        ++taken;
      }
    }
    if (sched_setaffinity(0, sizeof two, &two) != 0) return std::nullopt;
    return std::to_string(child());
  });
}

TEST(RunThreadsTest, ACpuSetOfTwoProcessorsGivesTwoThreads) {
  // The count includes any CPU quota, so past this check a quota is at least 2 and cannot push the
  // expected 2 lower.
  if (ProcessorsOfProcess() < 2) GTEST_SKIP() << "this process may use a single processor";
  // Under a CPU quota of fewer than two processors the quota holds.
  EXPECT_EQ("2", InChildOnTwoProcessors([] { return RunThreads(0); }));
  EXPECT_EQ("2", InChildOnTwoProcessors([] { return ProcessorsOfProcess(); }));
  // The user's choice wins over the CPU set.
  EXPECT_EQ("6", InChildOnTwoProcessors([] {
              // Set in the child's copy of memory, so the parent's choice stays as it was.
              ChooseRunThreads(6);
              return RunThreads(0);
            }));
}

// A limit of the address space bounds the threads: 200 MiB free take one
// thread's stack and arena at most in its half (64 asked for included).
TEST(RunThreadsTest, ALimitedAddressSpaceBoundsTheThreads) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  rlimit limit;
  ASSERT_EQ(0, getrlimit(RLIMIT_AS, &limit));
  if (limit.rlim_cur == RLIM_INFINITY) {
    EXPECT_FALSE(AddressSpaceThreads().has_value());
  }
  const std::string text = InChild([&limit]() -> std::optional<std::string> {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit tight = limit;
    // The limit is what the process holds now plus 200 MiB. Half of that, 100 MiB, is less than
    // two arenas of 64 MiB, so one thread results whatever the stack size; a stack too large for
    // even one is covered by the minimum of 1.
    tight.rlim_cur =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (200ul << 20);
    if (setrlimit(RLIMIT_AS, &tight) != 0) return std::nullopt;
    // The -1 would show that no limit was seen, which a plain count could not tell.
    return std::to_string(AddressSpaceThreads().value_or(-1)) + " " +
           std::to_string(RunThreads(64));
  });
  EXPECT_EQ("1 1", text);
#endif
}

TEST(RunThreadsTest, TheEnvironmentsCount) {
  const char* old = std::getenv("DALK_THREADS");
  // Copied because the setenv and unsetenv calls below may invalidate the pointer from getenv;
  // afterwards old serves only to tell unset from empty.
  const std::string kept = old != nullptr ? old : "";
  std::optional<int> threads;
  std::string problem;
  unsetenv("DALK_THREADS");
  EXPECT_TRUE(ThreadsFromEnvironment(threads, problem));
  EXPECT_FALSE(threads);
  // An empty value counts as unset and is no error, unlike the word tried further down.
  setenv("DALK_THREADS", "", 1);
  EXPECT_TRUE(ThreadsFromEnvironment(threads, problem));
  EXPECT_FALSE(threads);
  setenv("DALK_THREADS", "12", 1);
  EXPECT_TRUE(ThreadsFromEnvironment(threads, problem));
  EXPECT_EQ(12, threads);
  setenv("DALK_THREADS", "twelve", 1);
  EXPECT_FALSE(ThreadsFromEnvironment(threads, problem));
  EXPECT_EQ("DALK_THREADS needs a whole number of threads from 1 to 1024, not 'twelve'", problem);
  if (old != nullptr) {
    setenv("DALK_THREADS", kept.c_str(), 1);
  } else {
    unsetenv("DALK_THREADS");
  }
}

}  // namespace
