#include "tools/BatchRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>

#include "analysis/anisotropy/AnisotropyOfPoints.h"
#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/result/ResultTable.h"
#include "analysis/run/DirectionalFitTable.h"
#include "analysis/run/FitTable.h"
#include "analysis/run/RunChecks.h"
#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/testing/TestTables.h"

namespace {

TEST(BatchLagParametersTest, GivenValuesGoThroughTheLeaveRulesInFieldOrder) {
  struct Case {
    double halfDiagonal;
    std::optional<float> interval, bandWidth, maxDistance;
    std::optional<int32_t> steps;
    LagParameters expected;
  } cases[] = {
      {1234.5, {}, {}, {}, {}, LagParameters{124, 124, 1240, 10}},
      {1234.5, 50, {}, {}, {}, LagParameters{50, 50, 500, 10}},
      {1234.5, {}, 30, {}, {}, LagParameters{124, 30, 1240, 10}},
      {1234.5, {}, {}, 1234, {}, LagParameters{124, 124, 1240, 10}},
      {1234.5, {}, {}, 1000, {}, LagParameters{124, 124, 1116, 9}},
      {1234.5, {}, {}, {}, 5, LagParameters{124, 124, 620, 5}},
      // Steps 0 leave the maximum as it was.
      {1234.5, {}, {}, 1000, 0, LagParameters{124, 124, 1116, 0}},
      // The interval rule comes first, so a given band width survives it...
      {1234.5, 50, 20, {}, {}, LagParameters{50, 20, 500, 10}},
      // ...and the maximum is snapped to the given interval, then the steps win.
      {1234.5, 50, {}, 1234, 3, LagParameters{50, 50, 150, 3}},
      // Interval 0 (all points in one place): the maximum rule changes nothing.
      {0, {}, {}, 500, {}, LagParameters{0, 0, 500, 10}},
  };
  for (const Case& c : cases) {
    BatchOptions options;
    options.interval = c.interval;
    options.bandWidth = c.bandWidth;
    options.maxDistance = c.maxDistance;
    options.steps = c.steps;
    const LagParameters p = BatchLagParameters(options, c.halfDiagonal);
    SCOPED_TRACE(testing::Message()
                 << p.interval << " " << p.bandWidth << " " << p.maxDistance << " " << p.steps);
    EXPECT_EQ(c.expected.interval, p.interval);
    EXPECT_EQ(c.expected.bandWidth, p.bandWidth);
    EXPECT_EQ(c.expected.maxDistance, p.maxDistance);
    EXPECT_EQ(c.expected.steps, p.steps);
  }
}

struct Exit {
  int status;
  std::string out;
  std::string err;
};

// Runs the built dalk-batch with `arguments` (a shell word list) in `dir`.
class DalkBatchTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(std::string(DALK_TESTDATA_DIR) + "/field.txt",
                               dir_.Path("field.txt"));
  }

  Exit Run(const std::string& arguments) {
    return RunShell("$DALK_BATCH " + arguments + " >stdout.log");
  }

  // Runs a bash command line in `dir`, in which $DALK_BATCH is the built
  // program; standard error is captured, standard output too unless the
  // command line sends it elsewhere.
  Exit RunShell(const std::string& line) {
    const std::string command = "cd '" + dir_.path().string() +
                                "' && DALK_BATCH='" DALK_BATCH_PATH "' bash -o pipefail -c '" +
                                line + "' 2>stderr.log";
    const int status = std::system(command.c_str());
    Exit exit;
    exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    exit.out = ReadTextFile(dir_.Path("stdout.log"));
    exit.err = ReadTextFile(dir_.Path("stderr.log"));
    std::filesystem::remove(dir_.Path("stdout.log"));
    std::filesystem::remove(dir_.Path("stderr.log"));
    return exit;
  }

  // The result the plain loop writes for field.txt, planar, with the
  // given columns chosen.
  std::string Expected(float interval, float bandWidth, float maxDistance,
                       std::initializer_list<int> chosen, int xCol = 0, int yCol = 1) {
    auto table = LoadPlanarTable(dir_, "expected.txt", ReadTextFile(dir_.Path("field.txt")), chosen,
                                 xCol, yCol);
    std::filesystem::remove(dir_.Path("expected.txt"));
    return Capture([&](std::FILE* out) {
      WriteReferenceSemivariogram(*table, {interval, bandWidth, maxDistance}, out);
    });
  }

  ScratchDir dir_;
};

TEST_F(DalkBatchTest, WritesResultBesidePointFile) {
  // field.txt spans 99 m x 67 m: half-diagonal 59.77 m, interval 6, maximum 60.
  const Exit exit = Run("--planar field.txt");
  EXPECT_EQ(0, exit.status);
  EXPECT_EQ("Output:field.svg\n", exit.out);
  EXPECT_EQ("", exit.err);
  EXPECT_EQ(Expected(6, 6, 60, {2, 3, 4}), ReadTextFile(dir_.Path("field.svg")));
}

TEST_F(DalkBatchTest, OptionsChooseColumnsParametersAndOutput) {
  Exit exit = Run("--planar --interval 5 --bandwidth 4 --max 33 --output out.svg field.txt");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ("Output:out.svg\n", exit.out);
  EXPECT_EQ(Expected(5, 4, 35, {2, 3, 4}), ReadTextFile(dir_.Path("out.svg")));

  // Coordinates in columns 1 and 0, properties 4 and 2 in the file's order.
  exit = Run("--planar --x 1 --y 0 --props 4,2 --steps 4 field.txt");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ(Expected(6, 6, 24, {2, 4}, 1, 0), ReadTextFile(dir_.Path("field.svg")));
}

// The table of fits follows the output line; it holds what a fit of the
// result file read back gives, one line per chosen property in column order.
TEST_F(DalkBatchTest, FitPrintsATableOfEveryProperty) {
  const struct {
    const char* option;
    ModelChoice choice;
  } cases[] = {{"sph", ModelChoice::kSpherical},
               {"exp", ModelChoice::kExponential},
               {"gau", ModelChoice::kGaussian},
               {"best", ModelChoice::kBest}};
  for (const auto& c : cases) {
    const Exit exit = Run(std::string("--planar --props 4,2 --fit ") + c.option + " field.txt");
    EXPECT_EQ(0, exit.status) << exit.err;
    EXPECT_EQ("", exit.err);
    // Fitted to the run's own classes, not to those the file rounds.
    auto table =
        LoadPlanarTable(dir_, "expected.txt", ReadTextFile(dir_.Path("field.txt")), {2, 4});
    const LagParameters lags = BatchLagParameters(BatchOptions(), table->GetHalfDiagonal());
    const std::vector<PropertyFit> fits = ReferenceFits(*table, lags, c.choice);
    ASSERT_EQ(2u, fits.size());
    EXPECT_EQ("Zn", fits[0].name);
    EXPECT_EQ("pH", fits[1].name);
    for (const PropertyFit& fit : fits) EXPECT_EQ(FitStatus::kOk, fit.fit.status) << c.option;
    EXPECT_EQ("Output:field.svg\n" + FitTableText(fits).str(), exit.out);
  }
}

// One result file per direction, in azimuth order, each as the reference
// loop writes it over the pairs of its direction; the fit table gains the
// azimuth of each line.
TEST_F(DalkBatchTest, DirectionsWriteOneFileEach) {
  const Exit exit =
      Run("--planar --interval 10 --max 60 --azimuth 112.5,-45,22.5 --tolerance 30 --fit sph "
          "--output out.svg field.txt");
  ASSERT_EQ(0, exit.status) << exit.err;
  auto table =
      LoadPlanarTable(dir_, "expected.txt", ReadTextFile(dir_.Path("field.txt")), {2, 3, 4});
  std::vector<std::vector<PropertyFit>> fits;
  std::string outputs;
  const std::vector<double> azimuths = {22.5, 112.5, 135.0};
  const std::vector<std::string> names = DirectionResultPaths("out.svg", azimuths);
  for (size_t d = 0; d < azimuths.size(); ++d) {
    const double azimuth = azimuths[d];
    const std::string& name = names[d];
    outputs += "Output:" + name + "\n";
    const std::string expected = Capture([&](std::FILE* out) {
      WriteReferenceSemivariogram(*table, {10, 10, 60}, {azimuth, 30}, out);
    });
    EXPECT_EQ(expected, ReadTextFile(dir_.Path(name))) << name;
    const ReferenceDirection direction{azimuth, 30};
    fits.push_back(ReferenceFits(*table, {10, 10, 60}, ModelChoice::kSpherical, &direction));
  }
  EXPECT_EQ(outputs + DirectionalFitTableText({22.5, 112.5, 135}, fits).str(), exit.out);
  EXPECT_TRUE(std::filesystem::exists(dir_.Path("out-az22.5.svg")));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("out.svg")));

  const Exit toStream = Run("--planar --azimuth 0 --output - field.txt");
  EXPECT_EQ(2, toStream.status);
  EXPECT_EQ(
      "dalk-batch: --azimuth writes one result file per direction, so --output must name a "
      "file, not a stream\n",
      toStream.err);
}

// Azimuths that "%g" prints alike get the digits that tell them apart, in
// their file names and in the fit table; the others keep their names.
TEST_F(DalkBatchTest, AzimuthsThatPrintAlikeGetFilesOfTheirOwn) {
  const Exit exit =
      Run("--planar --props 2 --interval 10 --max 60 --azimuth 100.0004,10,100.0001 --fit sph "
          "--output out.svg field.txt");
  ASSERT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ(0u, exit.out.find("Output:out-az10.svg\nOutput:out-az100.0001.svg\n"
                              "Output:out-az100.0004.svg\nAzimuth\t"))
      << exit.out;
  EXPECT_NE(std::string::npos, exit.out.find("\n10\tZn\t")) << exit.out;
  EXPECT_NE(std::string::npos, exit.out.find("\n100.0001\tZn\t")) << exit.out;
  EXPECT_NE(std::string::npos, exit.out.find("\n100.0004\tZn\t")) << exit.out;
  auto table = LoadPlanarTable(dir_, "expected.txt", ReadTextFile(dir_.Path("field.txt")), {2});
  for (const auto& [azimuth, name] :
       {std::pair{100.0001, "out-az100.0001.svg"}, std::pair{100.0004, "out-az100.0004.svg"}}) {
    // A copy: clang 14 cannot capture a structured binding in a lambda.
    const double direction = azimuth;
    const std::string expected = Capture([&](std::FILE* out) {
      WriteReferenceSemivariogram(*table, {10, 10, 60}, {direction, 22.5}, out);
    });
    EXPECT_EQ(expected, ReadTextFile(dir_.Path(name))) << name;
  }
}

// The table of estimates follows the fits: each property's estimate from
// its points and the fit just printed, also after a directional run.
TEST_F(DalkBatchTest, AnisotropyFollowsTheFits) {
  auto table =
      LoadPlanarTable(dir_, "expected.txt", ReadTextFile(dir_.Path("field.txt")), {2, 3, 4});
  RunPoints points;
  LagRule rule;
  ASSERT_FALSE(CheckRun(*table, {10, 10, 60}, 1, points, rule));
  for (const char* directions : {"", "--azimuth 0,90 "}) {
    const Exit exit = Run(std::string("--planar --interval 10 --max 60 --fit exp --anisotropy ") +
                          directions + "field.txt");
    ASSERT_EQ(0, exit.status) << exit.err;
    // Also after a directional run, the estimate takes the omnidirectional
    // fits, not those of a direction.
    const std::vector<PropertyFit> omnidirectional =
        ReferenceFits(*table, {10, 10, 60}, ModelChoice::kExponential);
    const std::string tableText =
        AnisotropyTableText(EstimateAnisotropyOfPoints(points, omnidirectional)).str();
    ASSERT_GE(exit.out.size(), tableText.size());
    EXPECT_EQ(exit.out.substr(exit.out.size() - tableText.size()), tableText) << exit.out;
    EXPECT_EQ(tableText.rfind(std::string(kAnisotropyTableHeader) + "\nZn\t", 0), 0u);
  }
}

// The fit of a property whose values near the largest magnitude a run of
// 24 points accepts (about 2.9e152): the same model as the same values in
// small units, its sills scaled by the square of the unit, and a finite
// WSSE (near 1e600, beyond a double) scaled by its fourth power.
TEST_F(DalkBatchTest, FitOfLargeValuesIsTheFitOfSmallOnes) {
  // Values in other units, as large as a run accepts and so small that the
  // result file's eight decimals keep two digits of their semivariances:
  // the fit takes the run's own numbers, so the model is the same.
  const struct {
    const char* exponent;
    long double scale;
  } units[] = {{"e150", 1e150L}, {"e-5", 1e-5L}};
  for (const auto& unit : units) {
    SCOPED_TRACE(unit.exponent);
    std::istringstream lines(ReadTextFile(dir_.Path("field.txt")));
    std::string line, scaledText;
    std::getline(lines, line);
    scaledText = line + "\n";
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string x, y, zn, pb, ph;
      fields >> x >> y >> zn >> pb >> ph;
      scaledText += x + " " + y + " " + zn + unit.exponent + " " + pb + " " + ph + "\n";
    }
    WriteTextFile(dir_.Path("scaled.txt"), scaledText);
    const Exit small = Run("--planar --props 2 --fit best field.txt");
    const Exit scaled = Run("--planar --props 2 --fit best scaled.txt");
    ASSERT_EQ(0, small.status) << small.err;
    ASSERT_EQ(0, scaled.status) << scaled.err;
    EXPECT_EQ(std::string::npos, scaled.out.find("inf")) << scaled.out;
    const auto fields = [](const std::string& out) {
      std::istringstream row(out.substr(out.find("\nZn\t") + 1));
      std::string name, model, practicalRange;  // "none" for a model without a sill
      long double nugget, partialSill, range, wsse;
      row >> name >> model >> nugget >> partialSill >> range >> practicalRange >> wsse;
      return std::make_tuple(model, nugget, partialSill, range, wsse);
    };
    const auto [model, nugget, partialSill, range, wsse] = fields(small.out);
    const auto [scaledModel, scaledNugget, scaledPartialSill, scaledRange, scaledWsse] =
        fields(scaled.out);
    const long double square = unit.scale * unit.scale;
    EXPECT_EQ(model, scaledModel) << scaled.out;
    EXPECT_NEAR(scaledRange / range, 1, 1e-6) << scaled.out;
    const long double sill = nugget + partialSill;
    EXPECT_NEAR((scaledNugget / square - nugget) / sill, 0, 1e-6) << scaled.out;
    EXPECT_NEAR((scaledPartialSill / square - partialSill) / sill, 0, 1e-6) << scaled.out;
    EXPECT_NEAR(scaledWsse / (square * square) / wsse, 1, 1e-6) << scaled.out;
  }
}

TEST_F(DalkBatchTest, PropertiesWithoutFitAreNone) {
  // V is the same everywhere: every semivariance is 0.
  WriteTextFile(dir_.Path("flat.txt"), "X Y W V\n0 0 1 5\n10 0 3 5\n30 0 7 5\n0 20 2 5\n");
  Exit exit = Run("--planar --interval 10 --max 40 --fit best flat.txt");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ("Output:flat.svg\n" + std::string(kFitTableHeader) + "\n",
            exit.out.substr(0, exit.out.find("W\t")));
  const size_t w = exit.out.find("\nW\t");
  ASSERT_NE(std::string::npos, w) << exit.out;
  EXPECT_NE("none", exit.out.substr(w + 3, 4)) << exit.out;
  EXPECT_EQ("V\tnone\n", exit.out.substr(exit.out.rfind("V\t"))) << exit.out;

  // Fourteen properties: the result has more fields than a point file may
  // hold (31), and reads back all the same: every property is fitted.
  std::string points = "X Y";
  for (char name = 'a'; name < 'a' + 14; ++name) points += std::string(" ") + name;
  for (int i = 0; i < 60; ++i) {
    points += '\n';
    points += std::to_string((i * 37) % 100) + " " + std::to_string((i * 61) % 90);
    for (int p = 0; p < 14; ++p) points += ' ' + std::to_string((i * (p + 3)) % 11 + i / 10);
  }
  WriteTextFile(dir_.Path("wide.txt"), points + "\n");
  exit = Run("--planar --fit exp wide.txt");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ(0u, exit.out.find("Output:wide.svg\n" + std::string(kFitTableHeader) + "\n"));
  for (char name = 'a'; name < 'a' + 14; ++name) {
    EXPECT_NE(std::string::npos, exit.out.find(std::string("\n") + name + "\texponential\t"))
        << name << "\n"
        << exit.out;
  }
}

// The result leaves the cells without a number out; the sentences that say
// so go to standard error, and the run still succeeds.
TEST_F(DalkBatchTest, MissingCellsAreToldOnStandardError) {
  std::string content = ReadTextFile(dir_.Path("field.txt"));
  content.replace(content.find("82.89"), 5, "NA");
  content += "\n";
  WriteTextFile(dir_.Path("field.txt"), content);
  const Exit exit = Run("--planar field.txt");
  EXPECT_EQ(0, exit.status);
  EXPECT_EQ("Output:field.svg\n", exit.out);
  EXPECT_EQ(
      "Cells that hold no number were left out: 1 point with a missing coordinate and 1 value "
      "of Zn. The first is on line 3, column Zn: \"NA\".\n",
      exit.err);
  EXPECT_EQ(Expected(6, 6, 60, {2, 3, 4}), ReadTextFile(dir_.Path("field.svg")));
}

// A point file from a pipe gives exactly the result of the same file; a
// result path that leads to a pipe is written into it; standard output at
// /dev/full is an error.
TEST_F(DalkBatchTest, PipesAndStandardStreams) {
  ASSERT_EQ(0, Run("--planar --interval 10 --output file.svg field.txt").status);
  const std::string fromFile = ReadTextFile(dir_.Path("file.svg"));
  ASSERT_NE("", fromFile);

  Exit exit = RunShell(
      "cat field.txt | $DALK_BATCH --planar --interval 10 /dev/stdin --output piped.svg "
      ">stdout.log");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ("Output:piped.svg\n", exit.out);
  EXPECT_EQ(fromFile, ReadTextFile(dir_.Path("piped.svg")));

  // A link to this process's standard output, a pipe here, as /dev/stdout
  // is: written in place, the link left as it is.
  std::filesystem::create_symlink("/proc/self/fd/1", dir_.Path("stdout.svg"));
  exit = RunShell(
      "$DALK_BATCH --planar --interval 10 --output stdout.svg field.txt | cat >stdout.log");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ(fromFile + "Output:stdout.svg\n", exit.out);
  EXPECT_TRUE(std::filesystem::is_symlink(dir_.Path("stdout.svg")));
  std::filesystem::remove(dir_.Path("stdout.svg"));

  exit = RunShell("$DALK_BATCH --planar field.txt >/dev/full");
  EXPECT_EQ(1, exit.status);
  EXPECT_EQ("dalk-batch: cannot write to standard output: No space left on device\n", exit.err);
  EXPECT_EQ("field.svg field.txt file.svg piped.svg ", dir_.Listing());
}

// --krige: the table and, for a grid, the GeoTIFF beside the result, their
// "Output:" lines after the result's, what kriging did on standard error;
// kriged with each property's fit or the model given.
TEST_F(DalkBatchTest, KrigingWritesItsFilesBesideTheResult) {
  Exit exit = Run("--planar --props 2 --fit sph --krige --grid 20 field.txt");
  ASSERT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ(0u, exit.out.find("Output:field.svg\nOutput:field-krige.tsv\nOutput:field-krige.tif\n"
                              "Property\t"))
      << exit.out;
  EXPECT_EQ(0u, exit.err.find("Zn kriged with ")) << exit.err;
  EXPECT_EQ(0u, ReadTextFile(dir_.Path("field-krige.tsv")).find("X\tY\tZn\tZn_var\n"));

  exit =
      Run("--planar --props 2 --krige --model \"1 Nug + 100 Exp(50)\" --at field.txt "
          "--output at.svg field.txt");
  ASSERT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ("Output:at.svg\nOutput:at-krige.tsv\n", exit.out);
  EXPECT_EQ(0u, exit.err.find("Zn kriged with 1 Nug + 100 Exp(50) from all ")) << exit.err;

  exit = Run("--planar --krige --model \"1 Exp(50)\" --output - field.txt");
  EXPECT_EQ(2, exit.status);
  EXPECT_EQ(
      "dalk-batch: --krige writes its files beside the result file, so --output must name a "
      "file, not a stream\n",
      exit.err);
}

// Results that have no place to go are refused before the run, and nothing
// is made where it does not belong: beside standard input read from a file,
// in /dev (also for a directional file named after a device), on a stream
// that takes no second file, on a closed standard output, or on /dev/tty
// without a terminal (which once waited for ever).
TEST_F(DalkBatchTest, ResultsWithoutAPlaceAreRefused) {
  ASSERT_EQ(0, mkfifo(dir_.Path("fifo").c_str(), 0600));
  const struct {
    const char* line;
    int status;
    const char* err;
  } cases[] = {
      {"$DALK_BATCH --planar - <field.txt >stdout.log", 2,
       "dalk-batch: the point file - (standard input) lies in a folder of the system, where no "
       "result file can go beside it; give --output\n"},
      {"$DALK_BATCH --planar /dev/stdin <field.txt >stdout.log", 2,
       "dalk-batch: the point file /dev/stdin lies in a folder of the system, where no result "
       "file can go beside it; give --output\n"},
      {"$DALK_BATCH --planar --output /dev/dalk-test-result.svg field.txt >stdout.log", 2,
       "dalk-batch: the file /dev/dalk-test-result.svg would be made in a folder of the system, "
       "where no file belongs; give --output with a file elsewhere\n"},
      {"$DALK_BATCH --planar --azimuth 0 --output /dev/null field.txt >stdout.log", 2,
       "dalk-batch: --azimuth writes one result file per direction, so --output must name a "
       "file, not a stream\n"},
      {"$DALK_BATCH --planar --map --output fifo field.txt >stdout.log", 2,
       "dalk-batch: --map writes the map beside the result file, so --output must name a file, "
       "not a stream\n"},
      {"$DALK_BATCH --planar --output - field.txt >stdout.log >&-", 1,
       "Can Not Generate Output File\nStandard output is closed.\n"},
      {"setsid -w $DALK_BATCH --planar --output /dev/tty field.txt </dev/null >stdout.log", 1,
       "Can Not Generate Output File\nThere is no terminal to write to.\n"},
  };
  for (const auto& c : cases) {
    const Exit exit = RunShell(c.line);
    EXPECT_EQ(c.status, exit.status) << c.line;
    EXPECT_EQ(c.err, exit.err) << c.line;
    EXPECT_EQ("", exit.out) << c.line;
  }
  EXPECT_EQ("field.txt fifo ", dir_.Listing());
  EXPECT_FALSE(std::filesystem::exists("/dev/dalk-test-result.svg"));
  EXPECT_FALSE(std::filesystem::exists("/dev/null-az0.svg"));
  EXPECT_FALSE(std::filesystem::exists("/dev/stdin.svg"));
}

// Under a limit of the address space (ulimit -v) a run starts no more
// threads than it has room for: their stacks and heap arenas once took it
// all, and the map was refused for want of memory.
TEST_F(DalkBatchTest, ALimitedAddressSpaceTakesFewerThreads) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#else
  std::string points = "X Y V\n";
  for (int i = 0; i < 20000; ++i) {
    points += std::to_string(i % 150) + ' ' + std::to_string(i / 150) + ' ' +
              std::to_string(i % 11) + '\n';
  }
  WriteTextFile(dir_.Path("many.txt"), points);
  const Exit exit = RunShell(
      "ulimit -v 300000 && $DALK_BATCH --planar --threads 64 --interval 2 --max 10 --map "
      "many.txt >stdout.log");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ("Output:many.svg\nOutput:many-map.tsv\n", exit.out);
#endif
}

// A result path that names standard output or error (as /dev/stdout,
// /dev/fd, /proc/self/fd, "-" or the very file the stream is open on) is
// written through the stream where it stands: what the file held before and
// what follows stay, with a real >> and a group of commands sharing one file.
TEST_F(DalkBatchTest, ResultToAStandardStreamKeepsWhatTheStreamHolds) {
  ASSERT_EQ(0, Run("--planar --interval 10 --output file.svg field.txt").status);
  const std::string result = ReadTextFile(dir_.Path("file.svg"));
  const std::string run = "$DALK_BATCH --planar --interval 10 field.txt --output ";
  const Exit fitted = Run("--planar --interval 10 --fit best --output file.svg field.txt");
  ASSERT_EQ(0, fitted.status) << fitted.err;
  const std::string fits = fitted.out.substr(fitted.out.find('\n') + 1);
  const struct {
    std::string line;
    std::string expected;  // app.txt afterwards
  } cases[] = {
      {"echo prior >app.txt; " + run + "/dev/stdout >>app.txt",
       "prior\n" + result + "Output:/dev/stdout\n"},
      {"echo prior >app.txt; " + run + "/dev/fd/1 >>app.txt",
       "prior\n" + result + "Output:/dev/fd/1\n"},
      {"echo prior >app.txt; " + run + "/proc/self/fd/1 >>app.txt",
       "prior\n" + result + "Output:/proc/self/fd/1\n"},
      {"echo prior >app.txt; " + run + "- >>app.txt", "prior\n" + result + "Output:/dev/stdout\n"},
      {"echo prior >app.txt; " + run + "app.txt >>app.txt",
       "prior\n" + result + "Output:app.txt\n"},
      {"{ echo HEADER; " + run + "/dev/stdout; echo FOOTER; } >app.txt",
       "HEADER\n" + result + "Output:/dev/stdout\nFOOTER\n"},
      {"echo prior >app.txt; " + run + "/dev/stderr 2>>app.txt >/dev/null", "prior\n" + result},
      // The fit of a result written to the stream follows it there.
      {"echo prior >app.txt; " + run + "- --fit best >>app.txt",
       "prior\n" + result + "Output:/dev/stdout\n" + fits},
  };
  for (const auto& c : cases) {
    const Exit exit = RunShell(c.line);
    EXPECT_EQ(0, exit.status) << c.line << "\n" << exit.err;
    EXPECT_EQ(c.expected, ReadTextFile(dir_.Path("app.txt"))) << c.line;
    EXPECT_EQ("app.txt field.txt file.svg ", dir_.Listing()) << c.line;
  }
}

// Old Mac text, its lines ended by CR alone, gives the result of the same
// points with LF.
TEST_F(DalkBatchTest, CrOnlyLineEndsGiveTheSameResult) {
  std::string text = ReadTextFile(dir_.Path("field.txt"));
  std::replace(text.begin(), text.end(), '\n', '\r');
  WriteTextFile(dir_.Path("mac.txt"), text);
  const Exit exit = Run("--planar mac.txt");
  EXPECT_EQ(0, exit.status) << exit.err;
  EXPECT_EQ(Expected(6, 6, 60, {2, 3, 4}), ReadTextFile(dir_.Path("mac.svg")));
}

TEST_F(DalkBatchTest, HelpPrintsUsage) {
  const Exit exit = Run("--help");
  EXPECT_EQ(0, exit.status);
  EXPECT_EQ(0u, exit.out.find("Usage: dalk-batch [--planar | --lonlat]")) << exit.out;
}

// The version comes from the build's project version; the point file named
// beside it is left alone.
TEST_F(DalkBatchTest, VersionPrintsTheProgramVersion) {
  const Exit exit = Run("--planar --version field.txt");
  EXPECT_EQ(0, exit.status);
  EXPECT_EQ("Dalk 1.0\n", exit.out);
  EXPECT_EQ("", exit.err);
  EXPECT_FALSE(std::filesystem::exists(dir_.Path("field.svg")));
}

// Status 1 with the application's message when the analysis fails, 2 with a
// usage line for bad arguments; no file is written either way.
TEST_F(DalkBatchTest, ErrorExits) {
  struct Case {
    const char* arguments;
    int status;
    const char* err;
  } cases[] = {
      {"--planar missing.txt", 1,
       "File Not Exist or Format Error!\nThe file cannot be opened: No such file or directory.\n"},
      {"--planar --output no/such/folder.svg field.txt", 1,
       "Can Not Generate Output File\nThe folder no/such does not exist.\n"},
      {"--planar --interval 0 field.txt", 1,
       "The semivariogram interval is 0, so no lag class can be formed. Give --interval "
       "greater than 0.\n"},
      {"--bogus field.txt", 2, "dalk-batch: unknown option '--bogus'; see dalk-batch --help\n"},
      {"--interval ten field.txt", 2, "dalk-batch: --interval needs a number, not 'ten'\n"},
      {"--x 5 field.txt", 2,
       "dalk-batch: --x: column 5 is outside the table, whose columns are 0 to 4\n"},
      {"--props 2,9 field.txt", 2,
       "dalk-batch: --props: column 9 is outside the table, whose columns are 0 to 4\n"},
      {"--output field.txt field.txt", 2,
       "dalk-batch: the result file would overwrite the point file field.txt\n"},
      {"--planar --fit best missing.txt", 1,
       "File Not Exist or Format Error!\nThe file cannot be opened: No such file or directory.\n"},
      {"--fit linear field.txt", 2,
       "dalk-batch: --fit 'linear': 'linear' is not a kind; give sph, exp, gau, mat, ste, pow or "
       "hol, two joined by + (exp+sph), or best\n"},
      {"--help --fit exp", 2,
       "dalk-batch: --fit needs a run that writes a result file, and --help writes none\n"},
  };
  for (const Case& c : cases) {
    const Exit exit = Run(c.arguments);
    EXPECT_EQ(c.status, exit.status) << c.arguments;
    EXPECT_EQ("", exit.out) << c.arguments;
    EXPECT_EQ(c.err, exit.err) << c.arguments;
  }
  EXPECT_EQ("field.txt ", dir_.Listing());
}

}  // namespace
