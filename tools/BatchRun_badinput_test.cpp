// dalk-batch on point files that are not point files, and on runs the
// machine cannot carry out: exit status 1 with the application's message,
// nothing on standard output and no file written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/run/MemoryMessages.h"
#include "analysis/testing/LargeAllocationsFail.h"
#include "analysis/testing/TestTables.h"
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
      // A spreadsheet export with ';' between the fields.
      {"semicolons.txt", "X;Y;V\n1;2;3\n4;5;6\n",
       "The first line has 1 field, where 3 to 29 are needed. Fields are separated by blanks, "
       "tabs or commas; this line seems to use semicolons."},
      // A NUL in a column name shows as '?', not as the end of the message.
      {"nulname.txt", "X Y V\0W\n1 2 3\n4 5 1e999\n"s,
       "The number on line 3 in column V?W is too large."},
      // Saved as "Unicode" by an editor: the points, each character with a NUL.
      {"utf16.txt", "\xFF\xFEX\0 \0Y\0 \0V\0\n\0"s + "1\0 \0002\0 \0003\0\n\0"s,
       "The file is UTF-16 text; save it as UTF-8 or plain text."},
      {"utf32.txt", "\xFF\xFE\0\0X\0\0\0 \0\0\0Y\0\0\0 \0\0\0V\0\0\0\n\0\0\0"s,
       "The file is UTF-32 text; save it as UTF-8 or plain text."},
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
  const std::string headerOnly = dir.Path("header.txt");
  WriteTextFile(headerOnly, "X Y V\n");
  const std::string halfPoints = dir.Path("half.txt");
  WriteTextFile(halfPoints, "X Y V\nNA 0 1\n10 - 3\n20 30 7\n");
  // Planar metres run as the default longitude/latitude.
  const std::string metres = dir.Path("metres.txt");
  WriteTextFile(metres, "X Y V\n12.5 40 1\n\n100 60 2\n-30 798.2 3\n400 20 4\n");
  const std::string west = dir.Path("west.txt");
  WriteTextFile(west, "Lon Lat V\n-180 -90 1\n-180.5 0 2\n");
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      // No pair can be formed, whatever the lag parameters.
      {{"--planar", headerOnly},
       "The point file has no two points with both coordinates, so no pair can be formed.\n"},
      {{"--planar", "--interval", "10", halfPoints},
       "The point file has no two points with both coordinates, so no pair can be formed.\n"},
      // Coordinates that cannot be degrees: the first in file order.
      {{metres},
       "Column Y holds 798.2 on line 5, which is not a latitude (−90 to 90). If the "
       "coordinates are x,y in metres, give --planar.\n"},
      {{"--lonlat", "--x", "1", "--y", "0", metres},
       "Column X holds 100 on line 4, which is not a latitude (−90 to 90). If the "
       "coordinates are x,y in metres, give --planar.\n"},
      {{west},
       "Column Lon holds -180.5 on line 3, which is not a longitude (−180 to 360). If the "
       "coordinates are x,y in metres, give --planar.\n"},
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
      // 1e9 + 1 lag classes would fit, but not three times as many.
      {{"--planar", "--interval", "1", "--max", "1000000000", "--azimuth", "0,45,90", points},
       "Too many lag classes: the directions times the lag classes of each (the maximum "
       "distance divided by the interval, plus 1) give more than 2147483646 classes. Enter a "
       "larger interval, a smaller maximum distance or fewer directions.\n"},
      // About 2e9 lag classes: tens of gigabytes of class arrays.
      {{"--planar", "--interval", "0.001", "--max", "2000000", points},
       "Not enough memory for the lag classes of this run. Enter a larger interval or a smaller "
       "maximum distance.\n"},
  };
  // A machine that could hold the classes would start the run.
  const double memory = static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
  const std::size_t count = memory < 8e10 ? std::size(cases) : std::size(cases) - 1;
  for (const auto& c : std::vector(cases, cases + count)) {
    const Exit exit = RunBatchWith(c.arguments);
    EXPECT_EQ(1, exit.status) << c.err;
    EXPECT_EQ("", exit.out) << c.err;
    EXPECT_EQ(c.err, exit.err);
  }
  EXPECT_EQ("half.txt header.txt huge.txt metres.txt points.txt taken.svg vast.txt west.txt ",
            dir.Listing());
}

// A thread count that is no count is a usage error naming it, before the
// point file is read; more threads than processors run as asked.
TEST(BatchBadInputTest, ThreadCountsThatAreNoCountsExitWithTwo) {
  ScratchDir dir;
  const std::string points = dir.Path("points.txt");
  WriteTextFile(points, kWorkedExample);
  const struct {
    const char* variable;  // DALK_THREADS; null: unset
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {nullptr, {"--planar", "--threads", "0", points},
       "dalk-batch: --threads needs a whole number of threads from 1 to 1024, not '0'\n"},
      {nullptr, {"--planar", "--threads=many", points},
       "dalk-batch: --threads needs a whole number of threads from 1 to 1024, not 'many'\n"},
      {"1025", {"--planar", points},
       "dalk-batch: DALK_THREADS needs a whole number of threads from 1 to 1024, not '1025'\n"},
      {"-1", {"--planar", points},
       "dalk-batch: DALK_THREADS needs a whole number of threads from 1 to 1024, not '-1'\n"},
  };
  const char* old = std::getenv("DALK_THREADS");
  const std::string kept = old != nullptr ? old : "";
  for (const auto& c : cases) {
    if (c.variable != nullptr) {
      setenv("DALK_THREADS", c.variable, 1);
    } else {
      unsetenv("DALK_THREADS");
    }
    const Exit exit = RunBatchWith(c.arguments);
    EXPECT_EQ(2, exit.status) << c.err;
    EXPECT_EQ("", exit.out) << c.err;
    EXPECT_EQ(c.err, exit.err);
  }
  EXPECT_EQ("points.txt ", dir.Listing());
  // Many threads on few points: the same file as one thread writes.
  unsetenv("DALK_THREADS");
  const Exit many = RunBatchWith({"--planar", "--threads", "1024", points});
  EXPECT_EQ(0, many.status) << many.err;
  EXPECT_EQ("", many.err);
  const std::string withMany = ReadTextFile(dir.Path("points.svg"));
  setenv("DALK_THREADS", "1", 1);
  EXPECT_EQ(0, RunBatchWith({"--planar", points}).status);
  EXPECT_EQ(withMany, ReadTextFile(dir.Path("points.svg")));
  if (old != nullptr) {
    setenv("DALK_THREADS", kept.c_str(), 1);
  } else {
    unsetenv("DALK_THREADS");
  }
}

// Memory that runs short, faked: every allocation from `failFrom` bytes up
// to `below` fails (sparing the table of the points, 240,000 bytes, and the
// reader's 1 MiB buffer). A refusal names what did not fit (exit status 1); a
// grid that does not fit leaves the run to compare every pair, which writes
// the same result and says so on standard error (exit status 0).
TEST(BatchBadInputTest, MemoryThatRunsShortIsNamed) {
  ScratchDir dir;
  const std::string points = dir.Path("points.txt");
  WriteTextFile(points, RandomPlanarPoints(10000));
  const std::vector<std::string> arguments = {"--planar", "--interval", "20",
                                              "--max",    "60",         points};
  const Exit plenty = RunBatchWith(arguments);
  ASSERT_EQ(0, plenty.status) << plenty.err;
  EXPECT_EQ("", plenty.err);
  const std::string result = ReadTextFile(dir.Path("points.svg"));
  const struct {
    std::size_t failFrom;
    std::size_t below;
    int status;
    std::string err;
  } cases[] = {
      // The run's coordinates, 80,000 bytes each.
      {80000, 200000, 1,
       OutOfMemoryMessage(SemivariogramStatus::kPointsOutOfMemory) + std::string("\n")},
      // The grid's cells and point order, one block of 12 bytes per point.
      {115000, 125000, 0, kGridDidNotFit + std::string("\n")},
  };
  for (const auto& c : cases) {
    Exit exit;
    {
      LargeAllocationsFail shortMemory(c.failFrom, c.below);
      exit = RunBatchWith(arguments);
    }
    EXPECT_EQ(c.status, exit.status) << c.failFrom;
    EXPECT_EQ(c.err, exit.err) << c.failFrom;
    EXPECT_EQ(c.status == 0 ? "Output:" + dir.Path("points.svg") + "\n" : "", exit.out);
    EXPECT_EQ(result, ReadTextFile(dir.Path("points.svg"))) << c.failFrom;
  }
}

// A run whose lag parameters leave every pair out of every class: the
// result file is written as the rules say, and standard error says why the
// classes are empty (exit status 0).
TEST(BatchBadInputTest, RunsThatCountNoPairSaySo) {
  ScratchDir dir;
  const std::string points = dir.Path("points.txt");
  WriteTextFile(points, kWorkedExample);  // pairs 10, 20 and 30 m apart
  const struct {
    std::vector<std::string> arguments;
    const char* err;
    std::vector<std::string> written = {"points.svg"};
  } cases[] = {
      {{"--interval", "10", "--bandwidth", "0"},
       "No pair of points fell into a lag class: the band width is 0, so no class can take a "
       "pair.\n"},
      {{"--max", "5"},
       "No pair of points fell into a lag class: every pair is at least the maximum distance "
       "(6 m) apart.\n"},
      {{"--interval", "4", "--bandwidth", "1", "--max", "12"},
       "No pair of points fell into a lag class: every pair is at least the maximum distance "
       "(12 m) apart or lies between the bands of the lag classes (band width 1 m, interval "
       "4 m).\n"},
      // A narrow band that takes the pairs 10, 20 and 30 m apart.
      {{"--interval", "10", "--bandwidth", "1"}, ""},
      // Every pair lies along x: none in the directions, though within reach.
      {{"--interval", "10", "--azimuth", "0", "--tolerance", "10"},
       "No pair of points fell into a lag class: no pair lies in the direction, though other "
       "pairs are at the distances of its lag classes.\n",
       {"points-az0.svg"}},
      {{"--interval", "10", "--azimuth", "0,150", "--tolerance", "10"},
       "No pair of points fell into a lag class: no pair lies in any of the directions, though "
       "other pairs are at the distances of their lag classes.\n",
       {"points-az0.svg", "points-az150.svg"}},
      {{"--max", "5", "--azimuth", "90"},
       "No pair of points fell into a lag class: every pair is at least the maximum distance "
       "(6 m) apart.\n",
       {"points-az90.svg"}},
      {{"--interval", "10", "--azimuth", "0,90", "--tolerance", "10"},
       "",
       {"points-az0.svg", "points-az90.svg"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.begin(), "--planar");
    arguments.push_back(points);
    const Exit exit = RunBatchWith(arguments);
    EXPECT_EQ(0, exit.status) << c.err;
    std::string outputs;
    for (const std::string& name : c.written) outputs += "Output:" + dir.Path(name) + "\n";
    EXPECT_EQ(outputs, exit.out) << c.err;
    EXPECT_EQ(c.err, exit.err);
    for (const std::string& name : c.written) std::filesystem::remove(dir.Path(name));
  }
}

// The fit is of the table just written, kept in memory: a result written to
// a device gives the same table as one written to a file, and never waits to
// read it back.
TEST(BatchBadInputTest, FitOfAResultWrittenToADevice) {
  ScratchDir dir;
  const std::string points = dir.Path("points.txt");
  WriteTextFile(points, kWorkedExample);
  const Exit file = RunBatchWith({"--planar", "--fit", "best", points});
  ASSERT_EQ(0, file.status) << file.err;
  const Exit device = RunBatchWith({"--planar", "--fit", "best", "--output", "/dev/null", points});
  EXPECT_EQ(0, device.status) << device.err;
  const std::string table = file.out.substr(file.out.find('\n') + 1);
  EXPECT_NE("", table);
  EXPECT_EQ("Output:/dev/null\n" + table, device.out);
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
