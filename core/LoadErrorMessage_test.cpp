// Why a point file is refused, as the user reads it: the loader's reason
// worded by LoadFailureMessage, for each kind of refusal.
#include "core/LoadErrorMessage.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/DataFile.h"
#include "core/testing/ScratchDir.h"
#include "core/testing/ScratchFile.h"

namespace {

// Every message starts with this line, so the cases list only the second one.
const char kFirstLine[] = "File Not Exist or Format Error!\n";

// Loads a file that must be refused and returns its message. It also checks that the refused table
// holds no data.
std::string MessageFor(const std::string& path) {
  CDataFile table;
  EXPECT_EQ(table.Load(path.c_str()), -1) << path;
  EXPECT_EQ(table.GetData(), nullptr);
  return LoadFailureMessage(table.GetLoadError()).str();
}

// Puts a tab after the last field as well: Fields(2, "n") is "n0\tn1\t\n". The trailing separator
// adds no field to a first line.
std::string Fields(int count, const std::string& prefix) {
  std::string line;
  for (int i = 0; i < count; ++i) line += prefix + std::to_string(i) + "\t";
  return line + "\n";
}

TEST(LoadErrorMessageTest, NamesTheReasonOnTheSecondLine) {
  const struct {
    const char* what;
    std::string content;
    const char* reason;
  } cases[] = {
      {"no byte", "", "The file is empty."},
      {"a byte order mark alone", "\xEF\xBB\xBF", "The file is empty."},
      {"two fields", "1 2\n3 4 5\n", "The first line has 2 fields, where 3 to 29 are needed."},
      {"one name", "X\n1 2 3\n", "The first line has 1 field, where 3 to 29 are needed."},
      {"a blank first line", "\n1 2 3\n", "The first line has no field, where 3 to 29 are needed."},
      {"a semicolon export", "X;Y;Zn\n1;2;3\n",
       "The first line has 1 field, where 3 to 29 are needed. Fields are separated by blanks, "
       "tabs or commas; this line seems to use semicolons."},
      {"semicolons and a comma", "Lon;Lat,Zn\n1;2,3\n",
       "The first line has 2 fields, where 3 to 29 are needed. Fields are separated by blanks, "
       "tabs or commas; this line seems to use semicolons."},
      {"a semicolon on the second line only", "X Y\n1;2;3\n",
       "The first line has 2 fields, where 3 to 29 are needed."},
      {"thirty names", Fields(30, "n") + "1 2 3\n",
       "The first line has 30 fields, where 3 to 29 are needed."},
      {"a thousand numbers", Fields(1000, ""),
       "The first line has 1000 fields, where 3 to 29 are needed."},
      {"overflow in a data row", "X Y Zn\n1 2 3\n4 1e999 6\n",
       "The number on line 3 in column Y is too large."},
      {"overflow on a first line of numbers", "1e999 2 3\n",
       "The number on line 1 in column FIELD0 is too large."},
      {"overflow cut off by the end of the file", "X Y Z\n\n1 2 " + std::string(400, '9'),
       "The number on line 3 in column Z is too large."},
      {"a first line of 16 MiB and a byte", "X Y " + std::string((16 << 20) - 3, 'Z') + "\n",
       "The first line is longer than 16 MiB."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFile file(c.content);
    EXPECT_EQ(MessageFor(file.path()), std::string(kFirstLine) + c.reason);
  }
}

TEST(LoadErrorMessageTest, GivesTheSystemsReason) {
  const ScratchDir scratch;
  const std::string folder = scratch.path().string();
  // A regular file used as if it were a folder: a path below it fails with "Not a directory". A
  // real folder, by contrast, can be opened and fails only when it is read.
  ScratchFile plain("X Y Z\n1 2 3\n");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {
      {testing::TempDir() + "no such file.txt",
       "The file cannot be opened: No such file or directory."},
      {plain.path() + "/inside.txt", "The file cannot be opened: Not a directory."},
      {folder, "The file cannot be read: Is a directory."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageFor(c.path), std::string(kFirstLine) + c.reason) << c.path;
  }
}

TEST(LoadErrorMessageTest, ReasonsTheTableForgetsOnReset) {
  CDataFile table;
  ScratchFile empty("");
  ASSERT_EQ(table.Load(empty.path().c_str()), -1);
  EXPECT_EQ(table.GetLoadError().code, LoadErrorCode::kEmpty);
  table.Reset();
  EXPECT_EQ(table.GetLoadError().code, LoadErrorCode::kNone);
  // Code kNone has no reason, so only the first line remains, without a line break.
  EXPECT_EQ(LoadFailureMessage(table.GetLoadError()), "File Not Exist or Format Error!");
  ScratchFile good("X Y Z\n1 2 3\n");
  // A refusal followed by a good load: the success must clear the recorded reason without a Reset
  // in between.
  ASSERT_EQ(table.Load(empty.path().c_str()), -1);
  ASSERT_EQ(table.Load(good.path().c_str()), 1);
  EXPECT_EQ(table.GetLoadError().code, LoadErrorCode::kNone);
}

// A table too large for the memory the process may have: a child process
// whose address space is limited loads a file of 29 columns and four
// million blank lines (a table of 928 MB). The real allocation fails.
TEST(LoadErrorMessageTest, TableBeyondMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#else
  // Blank lines keep the file near 4 MB, while each one still takes 29 doubles in the table:
  // 4000000 * 29 * 8 = 928000000 bytes. Written before the fork, so the child only has to read it.
  ScratchFile wide(Fields(29, "c") + std::string(4000000, '\n'));
  // Carries the message from the child, whose memory the parent cannot see.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // The limit is set in a child because it would otherwise stay in force for the tests that
  // follow.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    rlimit limit;
    getrlimit(RLIMIT_AS, &limit);
    // The first number in statm is the size of the address space in pages.
    std::ifstream status("/proc/self/statm");
    unsigned long pages = 0;
    status >> pages;
    // Leaves 256 MiB above what the child already has: room for ordinary work, but not for a table
    // of 928 MB. Only the soft limit changes; the hard one stays as getrlimit gave it.
    limit.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + (256ul << 20);
    setrlimit(RLIMIT_AS, &limit);
    CDataFile table;
    const std::string text = table.Load(wide.path().c_str()) == -1
                                 ? LoadFailureMessage(table.GetLoadError()).str()
                                 : "loaded";
    const ssize_t wrote = write(pipeFds[1], text.data(), text.size());
    // Leaves at once, without returning into the test framework and without running destructors
    // for objects that the parent also holds. The exit code tells whether the whole message was
    // written.
    _exit(wrote == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  // The parent must close its own copy of the write end, or read would never report the end of the
  // data and the loop would hang.
  close(pipeFds[1]);
  std::string text;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(pipeFds[0]);
  int status = 0;
  // Waits after the pipe is drained, so the child cannot block on a full pipe while the parent
  // waits for it.
  waitpid(child, &status, 0);
  // WIFEXITED is false when a signal ended the child, so a crash on the failed allocation fails
  // the test.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(text,
            std::string(kFirstLine) + "The file is too large for the memory of this computer.");
#endif
}

}  // namespace
