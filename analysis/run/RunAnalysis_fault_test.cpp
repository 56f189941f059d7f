// The Go! run when the machine gets in the way: folders that cannot be
// written, a disk that fills during the write, a result file that vanishes
// before it is read back, points, lag classes, pair work or grid too large
// for the memory, result paths
// that are links, FIFOs or devices, and results whose mode and owner must
// stay. In every case the run's message, the previous result intact (or
// replaced as the path leads) and no temporary file left behind.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/run/MemoryMessages.h"
#include "analysis/run/RunAnalysis.h"
#include "analysis/testing/FakeResultFileSystem.h"
#include "analysis/testing/LargeAllocationsFail.h"
#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/testing/RunToFile.h"
#include "analysis/testing/TestTables.h"

namespace {

const char kPrevious[] = "the previous result\n";
const std::string kCannotWrite = "Can Not Generate Output File";

class RunAnalysisFaultTest : public testing::Test {
 protected:
  void SetUp() override { table_ = LoadPlanarTable(dir_, "example.txt", kWorkedExample, {2}); }

  // Runs on the example and expects "Can Not Generate Output File" with
  // `reason` on its second line.
  void ExpectCannotWrite(const std::string& path, ResultFileSystem& files,
                         const std::string& reason) {
    const RunReport result = RunToFile(*table_, {10, 10, 40}, path.c_str(), &files);
    EXPECT_EQ(RunOutcome::kCannotWrite, result.outcome) << path;
    EXPECT_EQ(kCannotWrite + ("\n" + reason), result.message.str()) << path;
  }

  // The message of a run to `path` by a user other than the owner of the
  // scratch folder (root runs it as nobody in a child process); empty where
  // no other user can be taken.
  std::string MessageOfAnotherUser(const std::string& path) {
    if (geteuid() != 0) return "";
    const std::string report = dir_.path().string() + ".report";
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(77);
      const RunReport result = RunToFile(*table_, {10, 10, 40}, path.c_str());
      std::FILE* out = std::fopen(report.c_str(), "w");
      if (out == nullptr) _exit(1);
      std::fputs(result.message.GetString(), out);
      std::fclose(out);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const std::string message = ReadTextFile(report);
    std::filesystem::remove(report);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "";
  }

  ScratchDir dir_;
  std::unique_ptr<CDataFile> table_;
};

TEST_F(RunAnalysisFaultTest, ResultPathsThatCannotBeWritten) {
  std::filesystem::create_directory(dir_.Path("empty.svg"));
  std::filesystem::create_symlink("loop.svg", dir_.Path("loop.svg"));
  const std::string tooLong = dir_.Path(std::string(300, 'n') + ".svg");
  const std::pair<std::string, std::string> cases[] = {
      // The folder is a regular file.
      {dir_.Path("example.txt/example.svg"),
       dir_.Path("example.txt") + " is a file, not a folder."},
      {dir_.Path("none/example.svg"), "The folder " + dir_.Path("none") + " does not exist."},
      // An empty folder stands at the path.
      {dir_.Path("empty.svg"), dir_.Path("empty.svg") + " is a folder."},
      {dir_.Path("loop.svg"),
       dir_.Path("loop.svg") + " is a symbolic link that leads round in a loop."},
      // A name longer than the system allows.
      {tooLong, tooLong + ": File name too long."},
  };
  for (const auto& [path, reason] : cases) {
    ExpectCannotWrite(path, DefaultResultFileSystem(), reason);
  }
  EXPECT_EQ("empty.svg example.txt loop.svg ", dir_.Listing());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Path("empty.svg")));
}

// Folders that another user may not write to, and a sticky folder (as /tmp)
// that keeps another user's file from being replaced: told before the pairs
// are computed, the previous result intact.
TEST_F(RunAnalysisFaultTest, FoldersOfAnotherUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to run as another user";
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::all);
  const std::string locked = dir_.Path("locked");
  std::filesystem::create_directory(locked);
  std::filesystem::permissions(locked, static_cast<std::filesystem::perms>(0755));
  const std::string sticky = dir_.Path("sticky");
  std::filesystem::create_directory(sticky);
  std::filesystem::permissions(sticky, static_cast<std::filesystem::perms>(01777));
  WriteTextFile(sticky + "/example.svg", kPrevious);
  std::filesystem::permissions(sticky + "/example.svg", static_cast<std::filesystem::perms>(0666));
  const std::pair<std::string, std::string> cases[] = {
      {locked + "/example.svg", "The folder " + locked + " is not writable."},
      {sticky + "/example.svg", sticky + "/example.svg belongs to another user, in a folder "
                                         "that lets only its owner replace it."},
  };
  for (const auto& [path, reason] : cases) {
    const std::string message = MessageOfAnotherUser(path);
    if (message.empty()) GTEST_SKIP() << "no other user can be taken here";
    EXPECT_EQ(kCannotWrite + ("\n" + reason), message);
  }
  EXPECT_EQ(kPrevious, ReadTextFile(sticky + "/example.svg"));
  EXPECT_EQ("example.svg ", FolderListing(sticky));
  EXPECT_TRUE(std::filesystem::is_empty(locked));
}

// Reads everything from the FIFO at `path` in a thread of its own, as the
// reader a run writing in place waits for.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path)
      : reader_([this, path] { text_ = ReadTextFile(path); }) {}
  ~FifoReader() {
    if (reader_.joinable()) reader_.join();
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  std::string Text() {
    reader_.join();
    return text_;
  }

 private:
  std::string text_;
  std::thread reader_;
};

std::filesystem::file_type TypeOf(const std::string& path) {
  return std::filesystem::symlink_status(path).type();
}

// Result paths that are not plain files: a symbolic link is followed and
// its final target replaced, the link staying a link; a FIFO and a device
// are written in place. No temporary file is left anywhere.
TEST_F(RunAnalysisFaultTest, ResultPathsThroughLinksAndToDevices) {
  using std::filesystem::file_type;
  std::filesystem::create_directory(dir_.Path("other"));
  const std::string expected = Capture([&](std::FILE* out) {
    WriteReferenceSemivariogram(*table_, {10, 10, 40}, out);
  });
  const std::string real = dir_.Path("other/real.svg");
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string path;                                        // the result path the run is given
    std::string target;                                      // where the result must end up
  } links[] = {
      {"a link to a file in another folder", {{"link.svg", "other/real.svg"}}, "link.svg", real},
      {"an absolute link", {{"link.svg", real}}, "link.svg", real},
      {"a chain of links", {{"a.svg", "b.svg"}, {"b.svg", "other/real.svg"}}, "a.svg", real},
      {"a link to a missing file",
       {{"link.svg", "other/new.svg"}},
       "link.svg",
       dir_.Path("other/new.svg")},
  };
  for (const auto& c : links) {
    SCOPED_TRACE(c.what);
    WriteTextFile(real, kPrevious);
    for (const auto& [link, to] : c.links) std::filesystem::create_symlink(to, dir_.Path(link));
    const RunReport result = RunToFile(*table_, {10, 10, 40}, dir_.Path(c.path).c_str());
    EXPECT_EQ(RunOutcome::kWritten, result.outcome) << result.message.str();
    for (const auto& [link, to] : c.links) {
      EXPECT_EQ(file_type::symlink, TypeOf(dir_.Path(link))) << link;
      EXPECT_EQ(to, std::filesystem::read_symlink(dir_.Path(link)).string()) << link;
    }
    EXPECT_EQ(expected, ReadTextFile(c.target));
    for (const auto& [link, to] : c.links) std::filesystem::remove(dir_.Path(link));
    std::filesystem::remove(dir_.Path("other/new.svg"));
    EXPECT_EQ("example.txt other ", dir_.Listing());
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir_.Path("other")), {}));
  }

  // A FIFO with a reader gets the result; it stays a FIFO.
  const std::string fifo = dir_.Path("fifo.svg");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  FifoReader reader(fifo);
  EXPECT_EQ(RunOutcome::kWritten, RunToFile(*table_, {10, 10, 40}, fifo.c_str()).outcome);
  EXPECT_EQ(expected, reader.Text());
  EXPECT_EQ(file_type::fifo, TypeOf(fifo));
  std::filesystem::remove(fifo);

  // Character devices: the null device takes the result, the full one
  // refuses it; both stay as they are. Root makes them in the scratch
  // folder, never risking the system's; others use the system's, which they
  // cannot replace anyway.
  const bool root = geteuid() == 0;
  const std::string null = root ? dir_.Path("null.svg") : "/dev/null";
  const std::string full = root ? dir_.Path("full.svg") : "/dev/full";
  if (root && (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
               mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)) {
    GTEST_SKIP() << "root without the right to make device nodes: devices left untested";
  }
  EXPECT_EQ(RunOutcome::kWritten, RunToFile(*table_, {10, 10, 40}, null.c_str()).outcome);
  ExpectCannotWrite(full, DefaultResultFileSystem(),
                    "The result could not be written: No space left on device.");
  EXPECT_EQ(file_type::character, TypeOf(null));
  EXPECT_EQ(file_type::character, TypeOf(full));
  if (root) {
    std::filesystem::remove(null);
    std::filesystem::remove(full);
  }
  EXPECT_EQ("example.txt other ", dir_.Listing());
}

// A replaced result keeps its permission bits, also through a link, and its
// owner and group where the process may set them (root: any; others: their
// own).
TEST_F(RunAnalysisFaultTest, ReplacedResultKeepsModeAndOwner) {
  const std::string path = dir_.Path("example.svg");
  const bool root = geteuid() == 0;
  const struct {
    mode_t mode;
    uid_t owner;
    gid_t group;
  } cases[] = {
      {0600, geteuid(), getegid()},
      {0640, geteuid(), getegid()},
      {0604, geteuid(), getegid()},
      {0755, geteuid(), getegid()},
      {0600, root ? 4242u : geteuid(), root ? 4343u : getegid()},
  };
  for (const auto& c : cases) {
    for (const bool throughLink : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::oct << c.mode << std::dec << " " << c.owner << ":"
                                      << c.group << (throughLink ? " through a link" : ""));
      WriteTextFile(path, kPrevious);
      // Root in a user namespace may not be able to give the file away.
      if (chown(path.c_str(), c.owner, c.group) != 0) continue;
      ASSERT_EQ(0, chmod(path.c_str(), c.mode));
      const std::string given = throughLink ? dir_.Path("link.svg") : path;
      if (throughLink) std::filesystem::create_symlink("example.svg", given);
      ASSERT_EQ(RunOutcome::kWritten, RunToFile(*table_, {10, 10, 40}, given.c_str()).outcome);
      struct stat written;
      ASSERT_EQ(0, stat(path.c_str(), &written));
      EXPECT_EQ(c.mode, written.st_mode & 07777);
      EXPECT_EQ(c.owner, written.st_uid);
      EXPECT_EQ(c.group, written.st_gid);
      EXPECT_NE(kPrevious, ReadTextFile(path));
      std::filesystem::remove(dir_.Path("link.svg"));
      std::filesystem::remove(path);
    }
  }
}

TEST_F(RunAnalysisFaultTest, UncreatableTemporaryFileKeepsThePreviousResult) {
  const std::string path = dir_.Path("example.svg");
  WriteTextFile(path, kPrevious);
  // A folder whose files cannot be created, as a read-only folder refuses them.
  FakeResultFileSystem injected(FakeResultFileSystem::Fault::kCreateTemp);
  ExpectCannotWrite(path, injected, "The result could not be written: Permission denied.");
  EXPECT_EQ(kPrevious, ReadTextFile(path));
  EXPECT_EQ("example.svg example.txt ", dir_.Listing());
}

TEST_F(RunAnalysisFaultTest, FolderWithoutWritePermission) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root from writing";
  const std::string path = dir_.Path("example.svg");
  WriteTextFile(path, kPrevious);
  std::filesystem::permissions(
      dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  ExpectCannotWrite(path, DefaultResultFileSystem(),
                    "The folder " + dir_.path().string() + " is not writable.");
  std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(kPrevious, ReadTextFile(path));
  EXPECT_EQ("example.svg example.txt ", dir_.Listing());
}

// Mounts a tmpfs of `bytes` at `folder` in a mount namespace of this
// process alone. Returns false where the system does not allow it.
bool MountPrivateTmpfs(const std::string& folder, int bytes) {
  if (unshare(CLONE_NEWNS) != 0) {
    // Without privileges: a user namespace of our own, mapping us to its root.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  // Keep the new mount from propagating back to the rest of the system.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string size = "size=" + std::to_string(bytes);
  return mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
}

// A real full disk: a 64 KiB tmpfs holds the previous result, and the new
// one (10,001 lag classes, about 500 KB) does not fit. The run happens in a
// child process, whose mount namespace ends with it; the child reports what
// it saw through a file outside the tmpfs.
TEST_F(RunAnalysisFaultTest, DiskFullDuringTheWrite) {
  const std::string disk = dir_.Path("disk");
  const std::string report = dir_.Path("report");
  std::filesystem::create_directory(disk);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!MountPrivateTmpfs(disk, 64 * 1024)) _exit(77);
    const std::string path = disk + "/example.svg";
    std::ofstream(path) << kPrevious;
    const RunReport result = RunToFile(*table_, {1, 1, 10000}, path.c_str());
    std::ifstream previous(path);
    std::string kept;
    std::getline(previous, kept);
    std::string listing;
    for (const auto& entry : std::filesystem::directory_iterator(disk)) {
      listing += entry.path().filename().string() + " ";
    }
    std::ofstream(report) << result.message.GetString() << "\n" << kept << "\n" << listing;
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) {
    GTEST_SKIP() << "no tmpfs can be mounted here; the injected write failures of "
                    "RunAnalysisTest cover the full disk";
  }
  EXPECT_EQ(std::string(kCannotWrite) +
                "\nThe result could not be written: No space left on device.\n" + kPrevious +
                "example.svg ",
            ReadTextFile(report));
}

// The plot window reads the result file back through the point table; a
// result file that another program deleted, emptied or cut short in the
// meantime gives the loader's -1 or the rows that remain, never a crash.
TEST_F(RunAnalysisFaultTest, ResultChangedBeforeItIsReadBack) {
  const std::string path = dir_.Path("example.svg");
  ASSERT_EQ(RunOutcome::kWritten, RunToFile(*table_, {10, 10, 40}, path.c_str()).outcome);
  const std::string written = ReadTextFile(path);
  CDataFile whole;
  ASSERT_EQ(5, whole.Load(path.c_str()));

  const struct {
    const char* what;
    std::size_t keep;  // bytes of the result left in place
    int rows;
  } cases[] = {
      {"cut inside the header", 10, -1},
      {"header only", written.find('\n') + 1, 0},
      {"cut inside row 3", written.find("30\t") + 3, 4},
      {"emptied", 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteTextFile(path, written.substr(0, c.keep));
    CDataFile table;
    EXPECT_EQ(c.rows, table.Load(path.c_str()));
  }
  std::filesystem::remove(path);
  CDataFile deleted;
  EXPECT_EQ(-1, deleted.Load(path.c_str()));
}

// Physical memory in bytes, as the run sees it.
double MemoryBytes() {
  return static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A tiny interval over a huge maximum distance: about 2e9 lag classes, whose
// arrays (80 GB for one property) no ordinary machine holds. The run refuses
// at once with a clear message, before it allocates or touches any file.
TEST_F(RunAnalysisFaultTest, LagClassesBeyondMemoryAreRefusedUpFront) {
  const float interval = 1e-3f;
  const float maxDistance = 2e6f;
  const double classBytes = (static_cast<double>(maxDistance) / interval + 2) * 5 * 8;
  if (classBytes <= MemoryBytes()) GTEST_SKIP() << "this machine could hold the lag classes";

  const std::string path = dir_.Path("example.svg");
  WriteTextFile(path, kPrevious);
  FakeResultFileSystem files(FakeResultFileSystem::Fault::kCannotReplace);
  const RunReport result =
      RunToFile(*table_, {interval, interval, maxDistance}, path.c_str(), &files);
  EXPECT_EQ(RunOutcome::kRefused, result.outcome);
  EXPECT_EQ(CString("Not enough memory for the lag classes of this run. Enter a larger interval "
                    "or a smaller maximum distance."),
            result.message);
  EXPECT_EQ(0, files.touched);
  EXPECT_EQ(kPrevious, ReadTextFile(path));
}

// Memory that runs short during the run, faked: from the moment the run
// starts, every allocation of at least `failFrom` bytes fails. The refusal
// names what did not fit, and the previous result stays. Where only the grid
// does not fit, the run compares every pair instead, writes the same result
// and says so.
TEST_F(RunAnalysisFaultTest, MemoryThatRunsShortIsNamed) {
  const std::string manyPoints = RandomPlanarPoints(10000);
  const struct {
    const char* what;
    std::string points;
    LagParameters lags;
    std::size_t failFrom;
    std::string message;  // empty: written, every pair compared
    std::size_t failBelow = SIZE_MAX;
  } cases[] = {
      // The run's coordinates, 80,000 bytes each.
      {"points",
       manyPoints,
       {20, 20, 60},
       80000,
       OutOfMemoryMessage(SemivariogramStatus::kPointsOutOfMemory)},
      // The pair loop's row of classes per thread, at least 16 KB.
      {"pair work",
       kWorkedExample,
       {10, 10, 40},
       8192,
       OutOfMemoryMessage(SemivariogramStatus::kPointsOutOfMemory)},
      {"pair work, values missing",
       "X Y V\n0 0 1\n10 0 3\n30 0 NA\n",
       {10, 10, 40},
       8192,
       OutOfMemoryMessage(SemivariogramStatus::kPairsOutOfMemory)},
      // The grid's cells and point order, one block of 12 bytes per point;
      // everything else of the run is smaller or larger.
      {"grid", manyPoints, {20, 20, 60}, 115000, "", 125000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = LoadPlanarTable(dir_, "points.txt", c.points, {2});
    const std::string path = dir_.Path("points.svg");
    WriteTextFile(path, kPrevious);
    int fallbacks = 0;
    RunControl control;
    control.gridFallback = [&fallbacks] { ++fallbacks; };
    RunReport result;
    {
      LargeAllocationsFail shortMemory(c.failFrom, c.failBelow);
      result = RunToFile(*table, c.lags, path.c_str(), nullptr, control);
      EXPECT_GT(LargeAllocationsFail::refused(), 0);
    }
    EXPECT_EQ("example.txt points.svg points.txt ", dir_.Listing());
    if (!c.message.empty()) {
      EXPECT_EQ(RunOutcome::kRefused, result.outcome);
      EXPECT_EQ(c.message, result.message.str());
      EXPECT_EQ(kPrevious, ReadTextFile(path));
      continue;
    }
    EXPECT_EQ(RunOutcome::kWritten, result.outcome) << result.message.str();
    EXPECT_EQ(1, fallbacks);
    EXPECT_EQ(kGridDidNotFit, result.gridDidNotFit.str());
    EXPECT_EQ("Output:" + path + "\n\n" + kGridDidNotFit, result.Text().str());
    EXPECT_EQ(Capture([&](std::FILE* out) { WriteReferenceSemivariogram(*table, c.lags, out); }),
              ReadTextFile(path));
    // With the memory, the grid and no word of it.
    fallbacks = 0;
    const RunReport plenty = RunToFile(*table, c.lags, path.c_str(), nullptr, control);
    EXPECT_EQ(0, fallbacks);
    EXPECT_EQ("Output:" + path, plenty.Text().str());
  }
}

// Memory that runs short in a part after the pair work is told of by that
// part's name, not as the lag classes', and the previous result stays. The
// allocations fail from the end of the pair work on, which the progress
// reports at half the run's share.
TEST_F(RunAnalysisFaultTest, MemoryThatRunsShortAfterThePairWorkNamesThePart) {
  const auto table = LoadPlanarTable(dir_, "points.txt", RandomPlanarPoints(10000), {2});
  const std::string path = dir_.Path("points.svg");
  WriteTextFile(path, kPrevious);
  std::optional<LargeAllocationsFail> shortMemory;
  RunRequest request;
  request.table = table.get();
  request.lags = {20, 20, 60};
  request.resultPath = path.c_str();
  request.fit = ModelChoice::kSpherical;
  request.crossValidation = 8;
  request.control.threads = 1;
  request.control.progress = [&shortMemory](const RunProgress& done) {
    if (done.share >= 0.5 && !shortMemory) shortMemory.emplace(40000);
  };
  const RunReport report = RunAnalysis(request);
  ASSERT_TRUE(shortMemory.has_value());
  EXPECT_GT(LargeAllocationsFail::refused(), 0);
  shortMemory.reset();
  EXPECT_EQ(RunOutcome::kRefused, report.outcome);
  EXPECT_EQ(
      "Not enough memory for the cross-validation of this run. Choose fewer properties, or "
      "run it on a part of the point file.",
      report.message.str());
  EXPECT_EQ(kPrevious, ReadTextFile(path));
  EXPECT_EQ("example.txt points.svg points.txt ", dir_.Listing());
}

// The variable that asks MemoryLimitedRun.ForAParent to run: the table's
// path, the report's path, the lag parameters and the bytes allowed, one per
// line.
constexpr char kLimitedRun[] = "DALK_TEST_LIMITED_RUN";

// The run's message for `points` when the process may take only `bytes`
// more memory than it has once the table is loaded. The run takes place in a
// fresh process of this test program: one forked from this process would
// inherit the allocator's memory of the earlier tests (its unused arenas
// among it) and run in it beyond the limit.
std::string MessageUnderMemoryLimit(const ScratchDir& dir, const std::string& points,
                                    const LagParameters& lags, unsigned long bytes) {
  const std::string table = dir.Path("limited.txt");
  WriteTextFile(table, points);
  const std::string report = dir.Path("limited.report");
  std::remove(report.c_str());
  const std::string request = table + "\n" + report + "\n" + std::to_string(lags.interval) + "\n" +
                              std::to_string(lags.bandWidth) + "\n" +
                              std::to_string(lags.maxDistance) + "\n" + std::to_string(bytes);
  const pid_t child = fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    setenv(kLimitedRun, request.c_str(), 1);
    execl("/proc/self/exe", "/proc/self/exe", "--gtest_filter=MemoryLimitedRun.ForAParent",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return ReadTextFile(report);
}

// The other side of MessageUnderMemoryLimit; skipped unless it asks.
TEST(MemoryLimitedRun, ForAParent) {
  const char* request = std::getenv(kLimitedRun);
  if (request == nullptr) GTEST_SKIP() << "runs only for MessageUnderMemoryLimit";
  std::istringstream lines(request);
  std::string table, report;
  LagParameters lags;
  unsigned long bytes = 0;
  std::getline(lines, table);
  std::getline(lines, report);
  lines >> lags.interval >> lags.bandWidth >> lags.maxDistance >> bytes;
  auto points = std::make_unique<CDataFile>();
  ASSERT_GE(points->Load(table.c_str()), 0);
  points->SetCoordType(CDataFile::kPlanar);
  points->SetCoordCols(0, 1);
  for (int col = 0; col < points->GetCols(); ++col) {
    points->SetSelect(col, col == 2 ? CDataFile::kChosen : CDataFile::kNotChosen);
  }
  rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  std::ifstream status("/proc/self/statm");
  unsigned long pages = 0;
  status >> pages;
  limit.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + bytes;
  setrlimit(RLIMIT_AS, &limit);
  const std::string path = table.substr(0, table.rfind('.')) + ".svg";
  const RunReport result = RunToFile(*points, lags, path.c_str());
  std::ofstream(report) << result.Text().str();
}

// A real limit on the memory of the process: the run's points (a million,
// 28 MB) do not fit in 16 MB more than the table took, and 50 million lag
// classes (2 GB) do not fit in 256 MB.
TEST_F(RunAnalysisFaultTest, RealMemoryLimitNamesWhatDidNotFit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  std::string million = "X Y V\n";
  million.reserve(20 << 20);
  for (int i = 0; i < 1000000; ++i) {
    million += std::to_string(i % 1000) + ' ' + std::to_string(i / 1000) + ' ' +
               std::to_string(i % 7) + '\n';
  }
  EXPECT_EQ(OutOfMemoryMessage(SemivariogramStatus::kPointsOutOfMemory),
            MessageUnderMemoryLimit(dir_, million, {10, 10, 40}, 16ul << 20));
  EXPECT_EQ(OutOfMemoryMessage(SemivariogramStatus::kOutOfMemory),
            MessageUnderMemoryLimit(dir_, kWorkedExample, {0.001f, 0.001f, 50000}, 256ul << 20));
#endif
}

}  // namespace
