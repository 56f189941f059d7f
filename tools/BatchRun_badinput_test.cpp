// dalk-batch on point files that are not point files, and on runs the
// machine cannot carry out: exit status 1 with the application's message,
// nothing on standard output and no file written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/TestTables.h"
#include "tools/BatchRun.h"

namespace {

struct Exit {
  int status;
  std::string out;
  std::string err;
};

Exit RunBatchWith(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "dalk-batch");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  Exit exit;
  exit.out = Capture([&](std::FILE* out) {
    exit.err = Capture([&](std::FILE* err) {
      exit.status = RunBatch(static_cast<int>(argv.size()), argv.data(), out, err);
    });
  });
  return exit;
}

std::string Thirty() {
  std::string line;
  for (int i = 0; i < 30; ++i) line += std::to_string(i) + " ";
  return line + "\n";
}

TEST(BatchBadInputTest, PointFilesOutsideTheFormatExitWithOne) {
  ScratchDir dir;
  using namespace std::string_literals;
  // An image picked by mistake: a PNG signature, then arbitrary bytes.
  std::mt19937 random(5);
  std::string image = "\x89PNG\r\n\x1a\n";
  for (int i = 0; i < 64 * 1024; ++i) image += static_cast<char>(random() % 256);
  const struct {
    const char* name;
    std::string content;
    const char* reason;
  } files[] = {
      {"empty.txt", "", "The file is empty."},
      {"nul.txt", "\0\0\0\0\n\0\0\0\n"s, "The first line has 1 field, where 3 to 29 are needed."},
      {"image.txt", image, "The first line has 1 field, where 3 to 29 are needed."},
      {"two.txt", "X Y\n1 2\n", "The first line has 2 fields, where 3 to 29 are needed."},
      {"thirty.txt", Thirty() + Thirty(),
       "The first line has 30 fields, where 3 to 29 are needed."},
      {"overflow.txt", "X Y V\n1 2 3\n4 5 1e999\n",
       "The number on line 3 in column V is too large."},
      // A NUL in a column name shows as '?', not as the end of the message.
      {"nulname.txt", "X Y V\0W\n1 2 3\n4 5 1e999\n"s,
       "The number on line 3 in column V?W is too large."},
      // Saved as "Unicode" by an editor: the points, each character with a NUL.
      {"utf16.txt", "\xFF\xFEX\0 \0Y\0 \0V\0\n\0"s + "1\0 \0002\0 \0003\0\n\0"s,
       "The file is UTF-16 text; save it as UTF-8 or plain text."},
  };
  std::filesystem::create_directory(dir.Path("folder.txt"));
  std::vector<std::pair<std::string, std::string>> cases = {
      {dir.Path("folder.txt"), "The file cannot be read: Is a directory."},
      {dir.Path("missing.txt"), "The file cannot be opened: No such file or directory."},
      {dir.Path("empty.txt/inside.txt"), "The file cannot be opened: Not a directory."},
  };
  for (const auto& file : files) {
    WriteTextFile(dir.Path(file.name), file.content);
    cases.emplace_back(dir.Path(file.name), file.reason);
  }
  const std::string before = dir.Listing();
  for (const auto& [path, reason] : cases) {
    const Exit exit = RunBatchWith({"--planar", path});
    EXPECT_EQ(1, exit.status) << path;
    EXPECT_EQ("", exit.out) << path;
    EXPECT_EQ("File Not Exist or Format Error!\n" + reason + "\n", exit.err) << path;
  }
  // Endless zeros: one first line without end, stopped at its bound.
  const Exit zeros = RunBatchWith({"--planar", "--output", dir.Path("zeros.svg"), "/dev/zero"});
  EXPECT_EQ(1, zeros.status);
  EXPECT_EQ("File Not Exist or Format Error!\nThe first line is longer than 16 MiB.\n", zeros.err);
  EXPECT_EQ(before, dir.Listing());
}

TEST(BatchBadInputTest, PointFileWithoutReadPermission) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from reading";
  ScratchDir dir;
  const std::string locked = dir.Path("locked.txt");
  WriteTextFile(locked, "X Y V\n1 2 3\n4 5 6\n");
  ASSERT_EQ(0, chmod(locked.c_str(), 0));
  const Exit exit = RunBatchWith({"--planar", locked});
  EXPECT_EQ(1, exit.status);
  EXPECT_EQ("File Not Exist or Format Error!\nThe file cannot be opened: Permission denied.\n",
            exit.err);
}

TEST(BatchBadInputTest, RunsThatCannotBeCarriedOutExitWithOne) {
  ScratchDir dir;
  const std::string points = dir.Path("points.txt");
  WriteTextFile(points, kWorkedExample);
  std::filesystem::create_directory(dir.Path("taken.svg"));
  // Coordinates so far apart that the default interval passes a float.
  const std::string vast = dir.Path("vast.txt");
  WriteTextFile(vast, "X Y V\n0 0 1\n1e300 0 3\n");
  const std::string huge = dir.Path("huge.txt");
  WriteTextFile(huge, std::string("X Y V\0W\n0 0 1e160\n10 0 -1e160\n30 0 0\n", 37));
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      // Interval and extent in the words of the command line.
      {{"--planar", "--interval", "0", points},
       "The semivariogram interval is 0, so no lag class can be formed. Give --interval greater "
       "than 0.\n"},
      {{"--planar", vast},
       "The points' extent is too large for the default lag parameters. Give --interval.\n"},
      {{"--planar", "--max", "100", vast},
       "The points' extent is too large for the default lag parameters. Give --interval.\n"},
      {{"--planar", huge},
       "The values of column V?W reach 1e+160 in magnitude: summed, their squared differences "
       "could pass the range of a double. Values up to 2.73e+153 in magnitude can be used; "
       "rescale the column, for example into other units.\n"},
      {{"--planar", "--output", dir.Path("taken.svg"), points},
       "Can Not Generate Output File\n" + dir.Path("taken.svg") + " is a folder.\n"},
      {{"--planar", "--output", dir.Path("points.txt/r.svg"), points},
       "Can Not Generate Output File\n" + points + " is a file, not a folder.\n"},
      // About 2e9 lag classes: tens of gigabytes of class arrays.
      {{"--planar", "--interval", "0.001", "--max", "2000000", points},
       "Not enough memory for the lag classes of this run. Enter a larger interval or a smaller "
       "maximum distance.\n"},
  };
  // A machine that could hold the classes would start the run.
  const double memory = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
  const std::size_t count = memory < 8e10 ? std::size(cases) : std::size(cases) - 1;
  for (const auto& c : std::vector(cases, cases + count)) {
    const Exit exit = RunBatchWith(c.arguments);
    EXPECT_EQ(1, exit.status) << c.err;
    EXPECT_EQ("", exit.out) << c.err;
    EXPECT_EQ(c.err, exit.err);
  }
  EXPECT_EQ("huge.txt points.txt taken.svg vast.txt ", dir.Listing());
}

// A point file that is a pipe, a FIFO or a device has no folder for the
// result beside it: without --output a usage error, before it is read.
TEST(BatchBadInputTest, PointFileThatIsNoFileNeedsAnOutput) {
  ScratchDir dir;
  const std::string fifo = dir.Path("points.txt");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  for (const std::string& path :
       {fifo, std::string("/dev/stdin"), std::string("-"), std::string("/dev/null")}) {
    const Exit exit = RunBatchWith({"--planar", path});
    EXPECT_EQ(2, exit.status) << path;
    EXPECT_EQ("", exit.out) << path;
    EXPECT_EQ("dalk-batch: the point file " + path +
                  " is not a regular file, so no result file can go beside it; give --output\n",
              exit.err);
  }
  EXPECT_EQ("points.txt ", dir.Listing());
}

// A fit reads the result back, which a device or FIFO written in place
// cannot give: refused before the run, never waiting for a reader or on
// the terminal.
TEST(BatchBadInputTest, FitNeedsAResultFileToReadBack) {
  ScratchDir dir;
  const std::string points = dir.Path("points.txt");
  WriteTextFile(points, kWorkedExample);
  const std::string fifo = dir.Path("fifo.svg");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  for (const std::string& output : {fifo, std::string("/dev/null")}) {
    const Exit exit = RunBatchWith({"--planar", "--fit", "best", "--output", output, points});
    EXPECT_EQ(2, exit.status);
    EXPECT_EQ("", exit.out);
    EXPECT_EQ("dalk-batch: --fit reads the result file back, and " + output +
                  " is not a regular file; give --output a file\n",
              exit.err);
  }
  // Standard output, also where it is a regular file.
  for (const std::string output : {"/dev/stdout", "-", "/dev/fd/2"}) {
    const Exit exit = RunBatchWith({"--planar", "--fit", "best", "--output", output, points});
    EXPECT_EQ(2, exit.status) << output;
    EXPECT_EQ("", exit.out);
    EXPECT_EQ("dalk-batch: --fit reads the result file back, and " +
                  std::string(output == "-" ? "/dev/stdout" : output) +
                  " is an open stream of the process, written in place; give --output a file\n",
              exit.err);
  }
}

// Standard output that cannot take what dalk-batch prints (the real
// /dev/full): exit status 1 and the reason on standard error, also after a
// result file was written.
TEST(BatchBadInputTest, StandardOutputThatCannotBeWritten) {
  ScratchDir dir;
  const std::string points = dir.Path("points.txt");
  WriteTextFile(points, kWorkedExample);
  const std::vector<std::string> cases[] = {
      {"--planar", points}, {"--planar", "--fit", "best", points}, {"--help"}, {"--version"}};
  for (std::vector<std::string> arguments : cases) {
    arguments.insert(arguments.begin(), "dalk-batch");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(nullptr, full);
    std::string err;
    int status = -1;
    err = Capture([&](std::FILE* stream) {
      status = RunBatch(static_cast<int>(argv.size()), argv.data(), full, stream);
    });
    std::fclose(full);
    EXPECT_EQ(1, status) << arguments[1];
    EXPECT_EQ("dalk-batch: cannot write to standard output: No space left on device\n", err)
        << arguments[1];
  }
  EXPECT_EQ("points.svg points.txt ", dir.Listing());
}

}  // namespace
