#include "tools/BatchOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Parses the words of `line` (split at spaces) after a program name; returns
// the error, or "" when they parse.
std::string Parse(const std::string& line, BatchOptions& options) {
  std::vector<std::string> words = {"dalk-batch"};
  size_t start = 0;
  while (start < line.size()) {
    size_t space = line.find(' ', start);
    if (space == std::string::npos) space = line.size();
    words.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  std::string error;
  const bool ok = ParseBatchOptions(static_cast<int>(argv.size()), argv.data(), options, error);
  EXPECT_EQ(ok, error.empty()) << line;
  return error;
}

TEST(BatchOptionsTest, Defaults) {
  BatchOptions options;
  EXPECT_EQ("", Parse("soil.txt", options));
  EXPECT_EQ("soil.txt", options.pointFile);
  EXPECT_EQ(1, options.coordType);
  EXPECT_EQ(0, options.xCol);
  EXPECT_EQ(1, options.yCol);
  EXPECT_TRUE(options.properties.empty());
  EXPECT_FALSE(options.interval || options.bandWidth || options.maxDistance || options.steps);
  EXPECT_EQ("", options.output);
  EXPECT_FALSE(options.fit);
  EXPECT_FALSE(options.quiet);
}

TEST(BatchOptionsTest, EveryOption) {
  BatchOptions options;
  EXPECT_EQ("", Parse("--planar --x 3 --y=1 --props 5,0,2 --interval 0.1 --bandwidth 25 "
                      "--max 1e3 --steps 7 --output out.svg --quiet -- --odd-name.txt",
                      options));
  EXPECT_EQ(0, options.coordType);
  EXPECT_EQ(3, options.xCol);
  EXPECT_EQ(1, options.yCol);
  EXPECT_EQ((std::vector<int>{5, 0, 2}), options.properties);
  // Rounded to single precision, as the window's fields store them.
  EXPECT_EQ(0.1f, *options.interval);
  EXPECT_EQ(25.0f, *options.bandWidth);
  EXPECT_EQ(1000.0f, *options.maxDistance);
  EXPECT_EQ(7, *options.steps);
  EXPECT_EQ("out.svg", options.output);
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ("--odd-name.txt", options.pointFile);

  EXPECT_EQ("", Parse("--planar --lonlat a.txt", options = BatchOptions()));
  EXPECT_EQ(1, options.coordType);
  EXPECT_EQ("", Parse("--bandwidth 10000000000000 a.txt", options = BatchOptions()));
  EXPECT_EQ(9999999827968.0f, *options.bandWidth);
  EXPECT_EQ("", Parse("--help", options = BatchOptions()));
  EXPECT_TRUE(options.help);
  EXPECT_EQ("", Parse("--version", options = BatchOptions()));
  EXPECT_TRUE(options.version);
  EXPECT_FALSE(options.help);
  const struct {
    const char* line;
    ModelChoice choice;
  } fits[] = {{"--fit sph a.txt", ModelChoice::kSpherical},
              {"--fit=exp a.txt", ModelChoice::kExponential},
              {"a.txt --fit gau", ModelChoice::kGaussian},
              {"--fit sph --fit best a.txt", ModelChoice::kBest}};
  for (const auto& fit : fits) {
    EXPECT_EQ("", Parse(fit.line, options = BatchOptions()));
    EXPECT_EQ(fit.choice, options.fit) << fit.line;
  }
}

// The azimuths are reduced modulo 180 and put in order for the run.
// Sets DALK_THREADS for the life of the object, or unsets it (null).
class ThreadsVariable {
 public:
  explicit ThreadsVariable(const char* value) {
    if (const char* old = std::getenv("DALK_THREADS")) old_ = old;
    if (value != nullptr) {
      setenv("DALK_THREADS", value, 1);
    } else {
      unsetenv("DALK_THREADS");
    }
  }
  ~ThreadsVariable() {
    if (old_) {
      setenv("DALK_THREADS", old_->c_str(), 1);
    } else {
      unsetenv("DALK_THREADS");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(BatchOptionsTest, ThreadsFromTheOptionOrTheEnvironment) {
  const struct {
    const char* variable;  // null: unset
    const char* line;
    std::optional<int> threads;
    const char* error;
  } cases[] = {
      {nullptr, "a.txt", std::nullopt, ""},
      {nullptr, "--threads 1 a.txt", 1, ""},
      {nullptr, "--threads=1024 a.txt", 1024, ""},
      // More than the processors is allowed.
      {nullptr, "--threads 999 a.txt", 999, ""},
      {"6", "a.txt", 6, ""},
      {"", "a.txt", std::nullopt, ""},
      // The option wins, also over a variable that holds no count.
      {"6", "--threads 2 a.txt", 2, ""},
      {"lots", "--threads 2 a.txt", 2, ""},
      {"lots", "a.txt", std::nullopt,
       "DALK_THREADS needs a whole number of threads from 1 to 1024, not 'lots'"},
      {"0", "a.txt", std::nullopt,
       "DALK_THREADS needs a whole number of threads from 1 to 1024, not '0'"},
      {"4096", "a.txt", std::nullopt,
       "DALK_THREADS needs a whole number of threads from 1 to 1024, not '4096'"},
      {" 4", "a.txt", std::nullopt,
       "DALK_THREADS needs a whole number of threads from 1 to 1024, not ' 4'"},
  };
  for (const auto& c : cases) {
    const ThreadsVariable variable(c.variable);
    BatchOptions options;
    SCOPED_TRACE(testing::Message() << "DALK_THREADS " << (c.variable ? c.variable : "unset")
                                    << ", " << c.line);
    EXPECT_EQ(c.error, Parse(c.line, options));
    if (*c.error == '\0') {
      EXPECT_EQ(c.threads, options.threads);
    }
  }
}

TEST(BatchOptionsTest, Directions) {
  BatchOptions options;
  EXPECT_EQ("",
            Parse("--azimuth 135,225,-90,22.5 --tolerance 10 --azimuth-band=250 a.txt", options));
  const RunDirections run = options.directions.Run();
  EXPECT_EQ((std::vector<double>{22.5, 45, 90, 135}), run.azimuths);
  EXPECT_EQ(10, run.tolerance);
  EXPECT_EQ(250, *run.band);
  EXPECT_EQ("", Parse("--azimuth 0 a.txt", options = BatchOptions()));
  EXPECT_EQ(22.5, options.directions.Run().tolerance);
  EXPECT_FALSE(options.directions.Run().band);
  EXPECT_EQ("", Parse("a.txt", options = BatchOptions()));
  EXPECT_FALSE(options.directions.directional());
}

TEST(BatchOptionsTest, Errors) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"--bogus a.txt", "unknown option '--bogus'; see dalk-batch --help"},
      {"", "no point file given; see dalk-batch --help"},
      {"a.txt b.txt", "only one point file can be given, not also 'b.txt'"},
      {"a.txt --max", "--max needs a value"},
      {"--interval abc a.txt", "--interval needs a number, not 'abc'"},
      {"--interval 0x10 a.txt", "--interval needs a number, not '0x10'"},
      {"--interval inf a.txt", "--interval needs a number, not 'inf'"},
      {"--max 12m a.txt", "--max needs a number, not '12m'"},
      {"--interval -5 a.txt", "--interval must lie between 0 and 1e+19, not -5"},
      {"--bandwidth 20000000000000 a.txt",
       "--bandwidth must lie between 0 and 1e+13, not 20000000000000"},
      {"--max 1e15 a.txt", "--max must lie between 0 and 1e+14, not 1e15"},
      {"--steps 2.5 a.txt", "--steps needs a whole number, not '2.5'"},
      {"--steps 2147483648 a.txt", "--steps must lie between 0 and 2147483647, not 2147483648"},
      {"--steps -1 a.txt", "--steps must lie between 0 and 2147483647, not -1"},
      {"--x -1 a.txt", "--x needs a column number counted from 0, not '-1'"},
      {"--y two a.txt", "--y needs a column number counted from 0, not 'two'"},
      {"--props 2,,3 a.txt",
       "--props needs column numbers counted from 0, separated by commas, not '2,,3'"},
      {"--props= a.txt",
       "--props needs column numbers counted from 0, separated by commas, not ''"},
      {"--output= a.txt", "--output needs a path"},
      {"--fit spherical a.txt", "--fit needs sph, exp, gau or best, not 'spherical'"},
      {"--fit= a.txt", "--fit needs sph, exp, gau or best, not ''"},
      {"a.txt --fit", "--fit needs a value"},
      // --help writes no result, so there is nothing to fit.
      {"--fit sph --help", "--fit needs a run that writes a result file, and --help writes none"},
      {"--help a.txt --fit=best",
       "--fit needs a run that writes a result file, and --help writes none"},
      {"--azimuth 45,225 a.txt", "--azimuth gives the direction 45 twice (45 and 225)"},
      {"--azimuth 0,180 a.txt", "--azimuth gives the direction 0 twice (0 and 180)"},
      {"--azimuth 10,,20 a.txt",
       "--azimuth needs azimuths in degrees, separated by commas, not '10,,20'"},
      {"--azimuth nan a.txt",
       "--azimuth needs azimuths in degrees, separated by commas, not 'nan'"},
      {"--azimuth 0 --tolerance 0 a.txt",
       "--tolerance needs an angle in degrees greater than 0 and at most 90, not '0'"},
      {"--azimuth 0 --tolerance 90.5 a.txt",
       "--tolerance needs an angle in degrees greater than 0 and at most 90, not '90.5'"},
      {"--azimuth 0 --azimuth-band -1 a.txt",
       "--azimuth-band needs a distance in metres of at least 0, not '-1'"},
      {"--tolerance 10 a.txt", "--tolerance is the angle of the --azimuth directions and needs it"},
      {"--azimuth-band 5 a.txt", "--azimuth-band bounds the --azimuth directions and needs it"},
      {"--anisotropy a.txt", "--anisotropy estimates from the fitted models and needs --fit"},
      {"--azimuth 0 --fit sph --cv a.txt",
       "--cv checks models fitted without directions and cannot go with --azimuth"},
      {"--threads 0 a.txt", "--threads needs a whole number of threads from 1 to 1024, not '0'"},
      {"--threads 1025 a.txt",
       "--threads needs a whole number of threads from 1 to 1024, not '1025'"},
      {"--threads -2 a.txt", "--threads needs a whole number of threads from 1 to 1024, not '-2'"},
      {"--threads 2.5 a.txt",
       "--threads needs a whole number of threads from 1 to 1024, not '2.5'"},
      {"--threads= a.txt", "--threads needs a whole number of threads from 1 to 1024, not ''"},
      {"--threads four a.txt",
       "--threads needs a whole number of threads from 1 to 1024, not 'four'"},
      {"a.txt --threads", "--threads needs a value"},
  };
  for (const Case& c : cases) {
    BatchOptions options;
    EXPECT_EQ(c.error, Parse(c.line, options)) << c.line;
  }
}

}  // namespace
