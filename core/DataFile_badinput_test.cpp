// The point table against files that are not what a point file should be,
// and against inputs that are not files at all (pipes, FIFOs, devices,
// files that change while they are read): each must give what the format
// defines or the loader's -1 with its reason, never a crash, a hang, a table
// that mixes two files, or memory beyond the table itself and the text of
// an input read once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/DataFile.h"
#include "core/LoadErrorMessage.h"
#include "core/PointInput.h"
#include "core/testing/ScratchDir.h"
#include "core/testing/ScratchFile.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kFreedKeptAside = 2;
#else
constexpr std::size_t kFreedKeptAside = 0;
#endif

// Peak resident memory of this process (VmHWM), bytes; 0 when unknown.
std::size_t PeakRssBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      std::size_t kib = 0;
      status >> kib;
      return kib * 1024;
    }
    status.ignore(1 << 20, '\n');
  }
  return 0;
}

// Lowers the peak to the current resident memory where the kernel allows it,
// so that PeakRssBytes() afterwards measures only what follows.
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A file written piece by piece, so that the test itself never holds it.
class GeneratedFile {
 public:
  GeneratedFile() : path_(dir_.Path("generated.txt")) {
    file_ = std::fopen(path_.c_str(), "wb");
    EXPECT_NE(file_, nullptr) << path_;
  }
  ~GeneratedFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  GeneratedFile(const GeneratedFile&) = delete;
  GeneratedFile& operator=(const GeneratedFile&) = delete;

  void Append(const std::string& text, std::size_t times = 1) {
    for (std::size_t i = 0; i < times && file_ != nullptr; ++i) {
      ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file_), text.size());
    }
  }
  const std::string& Close() {
    if (file_ != nullptr) {
      EXPECT_EQ(std::fclose(file_), 0);
    }
    file_ = nullptr;
    return path_;
  }

 private:
  ScratchDir dir_;
  std::string path_;
  std::FILE* file_;
};

// What every table that loaded must satisfy, whatever its file held.
void ExpectWellFormed(const CDataFile& table) {
  ASSERT_GE(table.GetCols(), 3);
  ASSERT_LE(table.GetCols(), 29);
  for (int c = 0; c < table.GetCols(); ++c) {
    EXPECT_TRUE(std::isfinite(table.GetMax(c))) << c;
    EXPECT_TRUE(std::isfinite(table.GetMin(c))) << c;
    EXPECT_LE(table.GetMin(c), table.GetMax(c)) << c;
    for (int r = 0; r < table.GetRows(); ++r) {
      ASSERT_TRUE(std::isfinite(table.GetValue(r, c))) << r << ", " << c;
    }
  }
}

int LoadText(CDataFile& table, const std::string& content) {
  ScratchFile file(content);
  return table.Load(file.path().c_str());
}

TEST(DataFileBadInputTest, UnreadableFiles) {
  // A file that opens but cannot be read: reading /proc/self/mem at offset
  // 0 fails with EIO, as a bad disk sector does.
  if (std::filesystem::exists("/proc/self/mem")) {
    CDataFile mem;
    EXPECT_EQ(mem.Load("/proc/self/mem"), -1);
    EXPECT_EQ(mem.GetData(), nullptr);
  }
  CDataFile underFile;
  ScratchFile plain("X Y Z\n1 2 3\n");
  EXPECT_EQ(underFile.Load((plain.path() + "/inside.txt").c_str()), -1);
}

TEST(DataFileBadInputTest, FileWithoutReadPermission) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from reading";
  ScratchFile locked("X Y Z\n1 2 3\n");
  ASSERT_EQ(chmod(locked.path().c_str(), 0), 0);
  CDataFile table;
  EXPECT_EQ(table.Load(locked.path().c_str()), -1);
}

TEST(DataFileBadInputTest, NulBytesAreOrdinaryCharacters) {
  using namespace std::string_literals;
  CDataFile named;
  ASSERT_EQ(LoadText(named, "X\0Y Z W\n1 2 3\n"s), 1);
  EXPECT_EQ(named.GetName(0).str(), "X\0Y"s);
  CDataFile numbers;
  // A NUL ends a number like any other character that cannot continue it;
  // a line of NULs is a row whose first field reads 0.
  ASSERT_EQ(LoadText(numbers, "1\0009 2 3\n\0\0\0\n4\0 5 6\n"s), 3);
  const double expected[] = {1, 2, 3, 0, 0, 0, 4, 5, 6};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(numbers.GetData()[i], expected[i]) << i;
  CDataFile leading;
  EXPECT_EQ(LoadText(leading, "\0\0\0\n"s), -1);  // one field: not a point file
}

// UTF-16 or UTF-32 text (`width` 2 or 4 bytes a character) as an editor on
// another system saves it, in either byte order, with or without a byte
// order mark.
std::string Utf(int width, const std::string& ascii, bool bigEndian, bool mark) {
  const auto character = [width, bigEndian](char32_t ch) {
    std::string bytes(static_cast<std::size_t>(width), '\0');
    for (int i = 0; i < width; ++i) {
      bytes[static_cast<std::size_t>(bigEndian ? width - 1 - i : i)] =
          static_cast<char>((ch >> (8 * i)) & 0xFF);
    }
    return bytes;
  };
  std::string bytes = mark ? character(0xFEFF) : "";
  for (const char ch : ascii) bytes += character(static_cast<unsigned char>(ch));
  return bytes;
}

TEST(DataFileBadInputTest, Utf16AndUtf32TextAreRefusedByName) {
  const std::string text = "X Y V\r\n1 2 3\r\n4 5 6\r\n";
  for (const int width : {2, 4}) {
    for (const bool bigEndian : {false, true}) {
      for (const bool mark : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "UTF-" << 8 * width << ", " << (bigEndian ? "big" : "little") << " endian"
                     << (mark ? ", with a mark" : ""));
        CDataFile table;
        EXPECT_EQ(LoadText(table, Utf(width, text, bigEndian, mark)), -1);
        EXPECT_EQ(LoadFailureMessage(table.GetLoadError()).str(),
                  std::string("File Not Exist or Format Error!\nThe file is ") +
                      (width == 2 ? "UTF-16" : "UTF-32") +
                      " text; save it as UTF-8 or plain text.");
      }
    }
  }
}

TEST(DataFileBadInputTest, BinaryFilesLoadOrAreRefused) {
  std::mt19937 random(11);
  std::string noise(256 * 1024, '\0');
  for (char& ch : noise) ch = static_cast<char>(random());
  // Noise whose first line happens to hold three fields.
  const std::string framed = "a b c\n" + noise;
  const std::string inputs[] = {noise, framed};
  for (const std::string& content : inputs) {
    CDataFile table;
    const int rows = LoadText(table, content);
    if (rows >= 0) ExpectWellFormed(table);
  }
  CDataFile exe;  // this test program
  if (exe.Load("/proc/self/exe") >= 0) ExpectWellFormed(exe);
  CDataFile withHeader;
  ASSERT_EQ(LoadText(withHeader, framed),
            static_cast<int>(std::count(noise.begin(), noise.end(), '\n')) + 1);
  ExpectWellFormed(withHeader);
}

TEST(DataFileBadInputTest, NumbersAtTheEdgeOfOverflow) {
  const std::string zeros(20000000, '0');
  const struct {
    const char* what;
    std::string field;
    int rows;  // 1, or -1 for overflow
    double value;
  } cases[] = {
      {"largest double", "1.7976931348623157e308", 1, 1.7976931348623157e308},
      {"just below the midpoint to the next power", "1.7976931348623158e308", 1,
       1.7976931348623157e308},
      {"above the midpoint", "1.7976931348623159e308", -1, 0},
      {"an exponent of 25 digits", "1e9999999999999999999999999", -1, 0},
      {"a negative exponent of 25 digits", "7e-9999999999999999999999999", 1, 0},
      {"zero with a huge exponent", "0e9999999999999999999", 1, 0},
      {"twenty million leading zeros balanced by the exponent", "0." + zeros + "1e20000001", 1, 1},
      {"twenty million trailing zeros balanced by the exponent", "1" + zeros + "e-20000005", 1,
       1e-5},
      {"twenty million zeros and an exponent that overflows", "1" + zeros + "e-19999690", -1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDataFile table;
    // On a data line: a first line is bounded to 16 MiB.
    ASSERT_EQ(LoadText(table, "X Y Z\n1 2 " + c.field + "\n"), c.rows);
    if (c.rows > 0) {
      EXPECT_EQ(table.GetValue(0, 2), c.value);
    }
  }
}

// A line of 100 MB is read whole as one row, through a fixed buffer: memory
// stays far below the line's size.
TEST(DataFileBadInputTest, HundredMegabyteLine) {
  GeneratedFile big;
  big.Append("X Y Z\n1 2 3");
  big.Append(std::string(kMiB / 2, ' ') + std::string(kMiB / 2, '7'), 100);
  big.Append("\n4 5 6\n");
  const std::string& path = big.Close();

  ResetPeakRss();
  const std::size_t before = PeakRssBytes();
  CDataFile table;
  ASSERT_EQ(table.Load(path.c_str()), 2);
  EXPECT_LT(PeakRssBytes() - before, 32 * kMiB);
  const double values[] = {1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(table.GetData()[i], values[i]) << i;

  // The same line as the first line: refused at its thirtieth field.
  GeneratedFile wide;
  wide.Append("1 2 3");
  wide.Append(std::string(kMiB / 2, ' ') + std::string(kMiB / 2, '7'), 100);
  wide.Append("\n");
  CDataFile refused;
  EXPECT_EQ(refused.Load(wide.Close().c_str()), -1);
}

// Ten million blank lines are ten million rows of missing cells; the memory
// is that of the table and one bit per missing cell.
TEST(DataFileBadInputTest, TenMillionBlankLines) {
  constexpr int kLines = 10000000;
  GeneratedFile blank;
  blank.Append("X Y Z\n1 2 3\n");
  blank.Append(std::string(kLines / 100, '\n'), 100);
  const std::string& path = blank.Close();

  ResetPeakRss();
  const std::size_t before = PeakRssBytes();
  CDataFile table;
  ASSERT_EQ(table.Load(path.c_str()), kLines + 1);
  const std::size_t tableBytes = std::size_t{kLines + 1} * 3 * sizeof(double);
  const std::size_t missingBits = std::size_t{kLines} * 3 / 8;
  EXPECT_LT(PeakRssBytes() - before, tableBytes + missingBits + 32 * kMiB);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(table.GetMissingCount(c), kLines) << c;
    EXPECT_EQ(table.GetFirstMissing(c).line, 3) << c;
    EXPECT_FALSE(table.GetFirstMissing(c).hasField) << c;
    EXPECT_EQ(table.GetMin(c), c + 1.0) << c;  // the one row of numbers
  }
  EXPECT_FALSE(table.IsMissing(0, 2));
  EXPECT_TRUE(table.IsMissing(kLines, 2));
  EXPECT_EQ(table.GetValue(kLines, 2), 0.0);
}

TEST(DataFileBadInputTest, FirstLinesOfTooFewOrTooManyFields) {
  std::string thirty, thousand;
  for (int i = 0; i < 30; ++i) thirty += 'n' + std::to_string(i) + ',';
  for (int i = 0; i < 1000; ++i) thousand += std::to_string(i) + "\t";
  const struct {
    const char* what;
    std::string content;
    int rows;
    int cols;
  } cases[] = {
      {"two fields, then full rows", "1 2\n1 2 3\n4 5 6\n", -1, 0},
      {"two names", "X,Y\n", -1, 0},
      {"thirty names", thirty + "\n1 2 3\n", -1, 0},
      {"a thousand numbers", thousand + "\n", -1, 0},
      {"29 fields and trailing separators",
       "a b c d e f g h i j k l m n o p q r s t u v w x y z "
       "A B C , \t\r\n1 2 3\n",
       1, 29},
      {"fields past 29 on data lines only", "X Y Z\n" + thousand + "\n", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDataFile table;
    EXPECT_EQ(LoadText(table, c.content), c.rows);
    EXPECT_EQ(table.GetCols(), c.cols);
  }
}

// A table as text, names, values, extremes and missing cells, to compare two
// loads; "-1" and the refusal for a failed one.
std::string Describe(const CDataFile& table, int rows) {
  if (rows < 0) return "-1 " + LoadFailureMessage(table.GetLoadError()).str();
  std::string text = std::to_string(rows) + " rows, " + std::to_string(table.GetCols()) + " cols:";
  for (int c = 0; c < table.GetCols(); ++c) {
    text += " " + table.GetName(c).str() + " [" + std::to_string(table.GetMin(c)) + ", " +
            std::to_string(table.GetMax(c)) + "]";
  }
  for (int r = 0; r < rows; ++r) {
    text += "\n";
    for (int c = 0; c < table.GetCols(); ++c) {
      char value[32];
      std::snprintf(value, sizeof value, "%.17g", table.GetValue(r, c));
      text += table.IsMissing(r, c) ? std::string(" NA") : std::string(" ") + value;
    }
  }
  return text;
}

// Writes `text` into the write end `fd` of a pipe or FIFO from a thread of
// its own, and closes it; a reader that leaves early makes the writes fail
// instead of ending the process.
std::thread WriteAndClose(int fd, std::string text, bool endless = false) {
  return std::thread([fd, text = std::move(text), endless] {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    bool failed = false;
    do {
      std::size_t done = 0;
      while (done < text.size() && !failed) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        failed = wrote <= 0;
        if (!failed) done += static_cast<std::size_t>(wrote);
      }
    } while (endless && !failed);
    close(fd);
  });
}

// A FIFO in the temporary directory with a writer: the first reader gets
// `text`. Should a loader open it a second time (once the first reader has
// closed, as inotify tells), that reader gets `other`, so that a loader that
// read the FIFO twice gives a wrong table instead of waiting forever.
class FifoWithWriter {
 public:
  FifoWithWriter(std::string text, std::string other) : path_(dir_.Path("fifo")) {
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << path_;
    notify_ = inotify_init1(IN_CLOEXEC);
    EXPECT_GE(inotify_add_watch(notify_, path_.c_str(), IN_CLOSE_NOWRITE), 0);
    writer_ = std::thread([this, text = std::move(text), other = std::move(other)] {
      int fd = WaitForReader();
      if (fd < 0) return;
      WriteAndClose(fd, text).join();
      inotify_event event;
      if (read(notify_, &event, sizeof event) < 0) return;  // the first reader closed
      fd = WaitForReader();
      if (fd >= 0) WriteAndClose(fd, other).join();
    });
  }
  ~FifoWithWriter() {
    stop_ = true;
    writer_.join();
    close(notify_);
  }
  FifoWithWriter(const FifoWithWriter&) = delete;
  FifoWithWriter& operator=(const FifoWithWriter&) = delete;

  const std::string& path() const { return path_; }

 private:
  // The write end once a reader has opened the FIFO; -1 when stopped first
  // or after 10 s.
  int WaitForReader() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int fd = -1;
    while ((fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
      if (stop_ || std::chrono::steady_clock::now() > deadline) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    fcntl(fd, F_SETFL, 0);  // blocking writes from here on
    return fd;
  }

  ScratchDir dir_;
  std::string path_;
  int notify_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

// Point text with a byte order mark, CR LF line ends, missing cells and a
// last line without a line end, longer than the loader's pieces of 1 MiB.
std::string MixedText() {
  std::string text = "\xEF\xBB\xBFX,Y,Zn\r\n";
  std::mt19937 random(3);
  for (int row = 0; row < 120000; ++row) {
    text += std::to_string(random() % 1000) + "," + std::to_string(random() % 800) + ",";
    text += row % 97 == 0 ? std::string("NA") : std::to_string(random() % 5000) + ".25";
    text += "\r\n";
  }
  return text + "1 2";
}

// A pipe and a FIFO are read once, and give exactly the table of the same
// bytes in a regular file.
TEST(DataFileBadInputTest, PipesAndFifosGiveTheTableOfTheSameFile) {
  const std::string texts[] = {MixedText(), "X Y Z\n1 2 3\n", "1 2\n", ""};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    CDataFile file;
    ScratchFile scratch(text);
    const std::string expected = Describe(file, file.Load(scratch.path().c_str()));

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer = WriteAndClose(fds[1], text);
    CDataFile piped;
    const int rows = piped.Load(("/dev/fd/" + std::to_string(fds[0])).c_str());
    close(fds[0]);
    writer.join();
    EXPECT_EQ(Describe(piped, rows), expected);

    FifoWithWriter fifo(text, "A B C\n9 9 9\n");
    CDataFile named;
    EXPECT_EQ(Describe(named, named.Load(fifo.path().c_str())), expected);
  }
}

// Old Mac text ends its lines in CR alone: read with CR as the line end, it
// gives the table of the same text with LF, from a file and from a pipe.
TEST(DataFileBadInputTest, CrOnlyLineEndsAreLineEnds) {
  const std::string lf = "X Y V\n1 2 3\n4 5 6\n\n7 8 9";
  std::string cr = lf;
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  CDataFile expected;
  const std::string described = Describe(expected, LoadText(expected, lf));
  CDataFile fromFile;
  EXPECT_EQ(Describe(fromFile, LoadText(fromFile, cr)), described);
  EXPECT_EQ(fromFile.GetRows(), 4);
  FifoWithWriter fifo(cr, "");
  CDataFile fromFifo;
  EXPECT_EQ(Describe(fromFifo, fromFifo.Load(fifo.path().c_str())), described);
}

// Reads the file at `path` through a PointInput that runs `change` on the
// file between the two passes.
class ChangingInput : public PointInput {
 public:
  explicit ChangingInput(std::function<void()> change) : change_(std::move(change)) {}
  bool Rewind(LoadError& error) override {
    change_();
    return PointInput::Rewind(error);
  }

 private:
  std::function<void()> change_;
};

TEST(DataFileBadInputTest, FileChangedBetweenThePasses) {
  const std::string counted = "X Y Z\n1 2 3\n4 5 6\n7 8 9\n";
  const ScratchDir dir;
  const std::string path = dir.Path("changing.txt");
  const auto rewrite = [&path](const std::string& text) {
    return [&path, text] { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; };
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"truncated", [&path] { ASSERT_EQ(truncate(path.c_str(), 12), 0); }},
      {"emptied", rewrite("")},
      {"cut inside a number", rewrite("X Y Z\n1 2 3\n4 5")},
      {"grown", rewrite(counted + "10 11 12\n")},
      {"rows widened", rewrite("X Y Z\n1 2 3 4 5\n6 7 8 9\n")},
      {"rewritten with the same size", rewrite("X Y Z\n9 9 9\n9 9 9\n9 9 9\n")},
      // As touch -d does: only the status change time still tells, once the
      // clock the file system stamps with (a few milliseconds a tick) moved.
      {"rewritten with the same size, its modification time set back",
       [&path, rewrite] {
         const auto written = std::filesystem::last_write_time(path);
         std::this_thread::sleep_for(std::chrono::milliseconds(20));
         rewrite("A B C\n9 9 9\n9 9 9\n9 9 9\n")();
         std::filesystem::last_write_time(path, written);
       }},
      {"an overflow written in", rewrite("X Y Z\n1 2 3\n1e999 5 6\n")},
      {"replaced by another file",
       [&path] {
         std::ofstream(path + ".new") << "X Y Z\n1 2 3\n4 5 6\n7 8 9\n";
         ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
       }},
      {"deleted", [&path] { std::remove(path.c_str()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << counted;
    // Written an hour ago, so that a rewrite within the same clock tick
    // still moves the modification time.
    std::filesystem::last_write_time(
        path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ChangingInput input(c.change);
    CDataFile table;
    EXPECT_EQ(table.Load(path.c_str(), input), -1);
    EXPECT_EQ(table.GetData(), nullptr);
    EXPECT_EQ(LoadFailureMessage(table.GetLoadError()).str(),
              "File Not Exist or Format Error!\nThe point file changed while it was read.");
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc) << counted;
  ChangingInput unchanged([] {});
  CDataFile table;
  EXPECT_EQ(table.Load(path.c_str(), unchanged), 3);
}

// Inputs without end, and a first line without end: reading stops at the
// bound of the first line or of the memory an input read once may hold, and
// memory stays near that bound.
TEST(DataFileBadInputTest, EndlessInputsStopAtTheirBound) {
  GeneratedFile overlong;
  overlong.Append(std::string(kMiB, 'x'), 17);
  const std::string overlongPath = overlong.Close();
  const std::string firstLineTooLong =
      "File Not Exist or Format Error!\nThe first line is longer than 16 MiB.";
  const std::string inputTooLarge =
      "File Not Exist or Format Error!\nThe input is too large for the memory of this computer: "
      "it is not a regular file (a pipe or a device) and is held in memory while it is read. "
      "Save it to a file and open that.";
  const struct {
    const char* what;
    std::string path;  // empty: an endless pipe of point lines
    std::size_t limit;
    std::string message;
  } cases[] = {
      {"a regular file of one 17 MiB line", overlongPath, PointInput::DefaultKeepLimit(),
       firstLineTooLong},
      {"zero bytes without end", "/dev/zero", PointInput::DefaultKeepLimit(), firstLineTooLong},
      {"zero bytes, 1 MiB of memory", "/dev/zero", kMiB, inputTooLarge},
      {"point lines without end, 4 MiB of memory", "", 4 * kMiB, inputTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = c.path;
    int fds[2] = {-1, -1};
    std::thread writer;
    if (path.empty()) {
      ASSERT_EQ(pipe(fds), 0);
      writer = WriteAndClose(fds[1], "X Y Z\n1 2 3\n", true);
      path = "/dev/fd/" + std::to_string(fds[0]);
    }
    {
      ResetPeakRss();
      const std::size_t before = PeakRssBytes();
      PointInput input(c.limit);
      CDataFile table;
      EXPECT_EQ(table.Load(path.c_str(), input), -1);
      // The text kept, and a header name as long as the first line (under
      // AddressSanitizer also the buffers the growing name freed, which it
      // keeps aside for a while).
      EXPECT_LT(PeakRssBytes() - before,
                (2 + kFreedKeptAside) * std::min(c.limit, 16 * kMiB) + 24 * kMiB);
      EXPECT_EQ(LoadFailureMessage(table.GetLoadError()).str(), c.message);
    }  // closes the input
    if (writer.joinable()) {
      close(fds[0]);  // ends the writer's writes
      writer.join();
    }
  }
}

}  // namespace
