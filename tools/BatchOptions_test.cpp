/*
 * Checks that a dalk-batch command line becomes the right BatchOptions, or is refused with exactly
 * the right sentence. Most tests write the command line as one string, which Parse splits into an
 * argv for ParseBatchOptions; the text it returns is empty on success, so one comparison covers
 * both outcomes. Parsing fills the options object it is given, so a test that parses more than
 * once assigns a fresh BatchOptions within the call. The number of threads can also come from the
 * process environment, which ThreadsVariable sets for one case and then puts back.
 */
#include "tools/BatchOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Parses the words of `line` (split at spaces, then '_' turned into a blank,
// for values such as model strings) after a program name; returns the
// error, or "" when they parse.
std::string Parse(const std::string& line, BatchOptions& options) {
  // ParseBatchOptions starts reading at argv[1], so the first word has to be a program name.
  std::vector<std::string> words = {"dalk-batch"};
  size_t start = 0;
  // For "--x 3" the first space is at 3, which gives "--x" and start 4; no further space is found,
  // so "3" runs to the end and start becomes 6, past the size of 5. An empty line adds no word at
  // all, and two spaces in a row would add an empty word.
  while (start < line.size()) {
    size_t space = line.find(' ', start);
    if (space == std::string::npos) space = line.size();
    words.push_back(line.substr(start, space - start));
    // The underscores are replaced only after the split, so a value such as 1_Sph stays one word
    // and reaches the parser as "1 Sph". A value that needs a real underscore therefore cannot be
    // written in these lines.
    std::replace(words.back().begin(), words.back().end(), '_', ' ');
    start = space + 1;
  }
  // The pointers are taken only once words is complete, because a later push_back could move the
  // strings and leave the earlier pointers dangling. The array has no closing null pointer, so the
  // parser has to go by argc.
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  std::string error;
  const bool ok = ParseBatchOptions(static_cast<int>(argv.size()), argv.data(), options, error);
  // Ties the two results together for each line parsed here: success must leave the error empty
  // and failure must explain itself. Without this, a refusal with no text would look like success
  // to the callers.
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
  // These are optionals, so the check is that no value was given at all, which is different from a
  // given value of 0.
  EXPECT_FALSE(options.interval || options.bandWidth || options.maxDistance || options.steps);
  EXPECT_EQ("", options.output);
  EXPECT_FALSE(options.fit);
  EXPECT_FALSE(options.quiet);
}

TEST(BatchOptionsTest, EveryOption) {
  BatchOptions options;
  // Covers both ways to give a value, "--x 3" and "--y=1", and the word "--", after which
  // "--odd-name.txt" is taken as the point file although it looks like an option.
  EXPECT_EQ("", Parse("--planar --x 3 --y=1 --props 5,0,2 --interval 0.1 --bandwidth 25 "
                      "--max 1e3 --steps 7 --output out.svg --quiet -- --odd-name.txt",
                      options));
  EXPECT_EQ(0, options.coordType);
  EXPECT_EQ(3, options.xCol);
  EXPECT_EQ(1, options.yCol);
  // The columns keep the order in which they were typed; they are not sorted.
  EXPECT_EQ((std::vector<int>{5, 0, 2}), options.properties);
  // Rounded to single precision, as the window's fields store them.
  EXPECT_EQ(0.1f, *options.interval);
  EXPECT_EQ(25.0f, *options.bandWidth);
  EXPECT_EQ(1000.0f, *options.maxDistance);
  EXPECT_EQ(7, *options.steps);
  EXPECT_EQ("out.svg", options.output);
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ("--odd-name.txt", options.pointFile);

  // The assignment yields the fresh object itself, so Parse fills the same variable that the
  // checks below read. Of two contradicting options the last one wins, so --lonlat overrides
  // --planar.
  EXPECT_EQ("", Parse("--planar --lonlat a.txt", options = BatchOptions()));
  EXPECT_EQ(1, options.coordType);
  EXPECT_TRUE(options.coordTypeGiven);
  // Naming a layer must not count as giving a coordinate type, or LoadBatchPointFile would
  // overwrite the type the load has set.
  EXPECT_EQ("", Parse("--layer springs a.gpkg", options = BatchOptions()));
  EXPECT_FALSE(options.coordTypeGiven);
  EXPECT_EQ("springs", options.layer);
  EXPECT_EQ("", Parse("a.txt", options = BatchOptions()));
  EXPECT_EQ("", options.layer);
  // The upper limit, 1e13, is itself allowed. Floats of this size are 1048576 apart, so it is
  // stored as the nearest one, 9999999827968, which is still within the range.
  EXPECT_EQ("", Parse("--bandwidth 10000000000000 a.txt", options = BatchOptions()));
  EXPECT_EQ(9999999827968.0f, *options.bandWidth);
  // --help and --version are the requests that parse without a point file.
  EXPECT_EQ("", Parse("--help", options = BatchOptions()));
  EXPECT_TRUE(options.help);
  EXPECT_EQ("", Parse("--version", options = BatchOptions()));
  EXPECT_TRUE(options.version);
  EXPECT_FALSE(options.help);
  // Besides the four model names, the rows cover the form with an equals sign, an option after the
  // point file, and a repeated --fit, where the last one counts.
  const struct {
    const char* line;
    ModelChoice choice;
  } fits[] = {{"--fit sph a.txt", ModelChoice::kSpherical},
              {"--fit=exp a.txt", ModelChoice::kExponential},
              {"a.txt --fit gau", ModelChoice::kGaussian},
              {"--fit sph --fit best a.txt", ModelChoice::kBest}};
  for (const auto& fit : fits) {
    EXPECT_EQ("", Parse(fit.line, options = BatchOptions()));
    // Comparing with the optional itself also fails cleanly when no fit was set, where
    // dereferencing it would be undefined.
    EXPECT_EQ(fit.choice, options.fit) << fit.line;
  }
}

// The azimuths are reduced modulo 180 and put in order for the run.
// Sets DALK_THREADS for the life of the object, or unsets it (null).
class ThreadsVariable {
 public:
  // The old value is copied before the variable is changed, because the pointer from getenv may
  // become invalid once setenv or unsetenv runs. An empty string is set as an empty variable,
  // which is a different case from null.
  explicit ThreadsVariable(const char* value) {
    if (const char* old = std::getenv("DALK_THREADS")) old_ = old;
    if (value != nullptr) {
      // The last argument makes setenv replace a value that already exists; with 0 an inherited
      // DALK_THREADS would stay in force.
      setenv("DALK_THREADS", value, 1);
    } else {
      unsetenv("DALK_THREADS");
    }
  }
  // Restoring in the destructor also covers a test that leaves early, so later tests in the same
  // process see the environment they started with.
  ~ThreadsVariable() {
    if (old_) {
      setenv("DALK_THREADS", old_->c_str(), 1);
    } else {
      unsetenv("DALK_THREADS");
    }
  }

 private:
  // Without a value the variable was not set before and is unset again; an empty string means it
  // was set but empty.
  std::optional<std::string> old_;
};

TEST(BatchOptionsTest, ThreadsFromTheOptionOrTheEnvironment) {
  const struct {
    // The empty variable in the rows below gives the same result as an unset one, while " 4" is
    // refused because of its leading blank.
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
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, and the
    // variable would be back to its old value before Parse reads it.
    const ThreadsVariable variable(c.variable);
    BatchOptions options;
    // The failure text within Parse shows only the line, and several rows share "a.txt", so the
    // trace adds the variable that tells them apart.
    SCOPED_TRACE(testing::Message() << "DALK_THREADS " << (c.variable ? c.variable : "unset")
                                    << ", " << c.line);
    EXPECT_EQ(c.error, Parse(c.line, options));
    // After a refusal only the error text is compared; the thread count is checked only for rows
    // that must parse.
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
  // Taken modulo 180, 225 becomes 45 and -90 becomes 90, while 135 and 22.5 stay. Sorting then
  // gives 22.5, 45, 90, 135, whatever the order on the command line.
  EXPECT_EQ((std::vector<double>{22.5, 45, 90, 135}), run.azimuths);
  EXPECT_EQ(10, run.tolerance);
  EXPECT_EQ(250, *run.band);
  EXPECT_EQ("", Parse("--azimuth 0 a.txt", options = BatchOptions()));
  // Without --tolerance the run uses 22.5 degrees. An absent band remains unset instead of
  // becoming 0, since 0 is a distance --azimuth-band accepts.
  EXPECT_EQ(22.5, options.directions.Run().tolerance);
  EXPECT_FALSE(options.directions.Run().band);
  EXPECT_EQ("", Parse("a.txt", options = BatchOptions()));
  EXPECT_FALSE(options.directions.directional());
}

// The kriging options fill the request; --krige without --at krigs onto a
// grid of default cells.
TEST(BatchOptionsTest, Kriging) {
  BatchOptions options;
  // The words are given as a shell would pass them: the model is a single argument although it
  // contains blanks and commas.
  const char* const argv[] = {"dalk-batch",
                              "--krige",
                              "--model",
                              "0.05 Nug + 0.59 Sph(897, 30, 0.5)",
                              "--trend",
                              "xy",
                              "--block",
                              "20",
                              "--neighbours",
                              "40",
                              "--search-radius=900",
                              "--min-neighbours",
                              "5",
                              "--per-quadrant",
                              "8",
                              "--grid",
                              "10,12.5",
                              "--extent",
                              "0,-5,100,200",
                              "--crs",
                              "EPSG:32632",
                              "a.txt"};
  std::string error;
  // Asserted, like the model, its number of terms and the grid below, because the checks that
  // follow dereference or index what these establish.
  ASSERT_TRUE(ParseBatchOptions(static_cast<int>(std::size(argv)), argv, options, error)) << error;
  EXPECT_TRUE(options.krige);
  const KrigingRequest& k = options.kriging;
  ASSERT_TRUE(k.model);
  ASSERT_EQ(k.model->terms.size(), 2u);
  // The nugget is term 0, so Sph(897, 30, 0.5) is term 1, and the second number in its brackets is
  // the azimuth.
  EXPECT_EQ(k.model->terms[1].azimuth, 30);
  EXPECT_EQ(k.kind, KrigingKind::kUniversal);
  // A single --block value sets both sides, so 20 means 20 by 20; the pair 10,4 further down sets
  // the width and the height separately.
  EXPECT_EQ(k.blockWidth, 20);
  EXPECT_EQ(k.blockHeight, 20);
  EXPECT_EQ(k.neighbours, 40);
  EXPECT_EQ(*k.searchRadius, 900);
  EXPECT_EQ(k.minNeighbours, 5);
  EXPECT_EQ(k.perQuadrant, 8);
  ASSERT_TRUE(k.grid);
  EXPECT_EQ(k.grid->cellX, 10);
  EXPECT_EQ(k.grid->cellY, 12.5);
  // The extent is read as XMIN,YMIN,XMAX,YMAX, so -5 is the second number and 100 the third.
  // Checking these two would reveal an order of XMIN,XMAX,YMIN,YMAX.
  EXPECT_EQ(k.grid->extent->yMin, -5);
  EXPECT_EQ(k.grid->extent->xMax, 100);
  EXPECT_EQ(options.crs, "EPSG:32632");
  EXPECT_EQ(k.crs, "EPSG:32632");

  // --mean selects simple kriging here, as --trend xy selected universal kriging above; with
  // neither, the last case gets ordinary kriging.
  EXPECT_EQ("", Parse("--fit sph --krige --mean 2.5 --block 10,4 --at t.txt a.txt",
                      options = BatchOptions()));
  EXPECT_FALSE(options.kriging.model);  // each property's fit
  EXPECT_EQ(options.kriging.kind, KrigingKind::kSimple);
  EXPECT_EQ(options.kriging.mean, 2.5);
  EXPECT_EQ(options.kriging.blockHeight, 4);
  EXPECT_EQ(options.kriging.points.file, "t.txt");
  // Target points and a grid exclude each other, so --at must leave the grid unset and not fill in
  // the default one.
  EXPECT_FALSE(options.kriging.grid);
  EXPECT_EQ("", Parse("--fit best --krige a.txt", options = BatchOptions()));
  ASSERT_TRUE(options.kriging.grid);
  EXPECT_EQ(options.kriging.grid->cellX, 0);  // the default cells
  EXPECT_FALSE(options.kriging.grid->extent);
  EXPECT_EQ(options.kriging.kind, KrigingKind::kOrdinary);
}

// The whole sentence is compared, including the value as typed: 1e15 is quoted as 1e15. Some rows
// sit just past a limit: 2147483648 is one more than an int32_t holds and must be refused, not
// wrapped, and 45,225 names one direction twice because 225 - 180 = 45.
TEST(BatchOptionsTest, Errors) {
  struct Case {
    // Split by Parse, so an underscore stands for a blank within a value, as in 1_Sph.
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
      {"--krige a.txt", "--krige needs a model: --model \"0.05 Nug + 0.59 Sph(897)\", or --fit"},
      {"--grid 10 a.txt", "--grid is an option of --krige and needs it"},
      {"--fit sph --mean 1 a.txt", "--mean is an option of --krige and needs it"},
      {"--krige --model 1_Sph a.txt", "--model: term 1, \"1 Sph\": Sph needs a range: Sph(RANGE)"},
      {"--krige --model=1_Sph(10)_+_0.3_Sph(abc) a.txt",
       "--model: term 2, \"0.3 Sph(abc)\": the range is not a number"},
      {"--fit sph --krige --mean x a.txt",
       "--mean needs the mean of simple kriging, a number, not 'x'"},
      {"--fit sph --krige --trend x a.txt",
       "--trend takes xy (a mean linear in the coordinates), not 'x'"},
      {"--fit sph --krige --block 0 a.txt",
       "--block needs the block's sides in metres above 0, W or W,H, not '0'"},
      {"--fit sph --krige --block 1,2,3 a.txt",
       "--block needs the block's sides in metres above 0, W or W,H, not '1,2,3'"},
      {"--fit sph --krige --neighbours 0 a.txt",
       "--neighbours needs a whole number of at least 1, not '0'"},
      {"--fit sph --krige --min-neighbours 2.5 a.txt",
       "--min-neighbours needs a whole number of at least 1, not '2.5'"},
      {"--fit sph --krige --search-radius -1 a.txt",
       "--search-radius needs a distance in metres above 0, not '-1'"},
      {"--fit sph --krige --per-quadrant 4 a.txt",
       "--per-quadrant counts points within --search-radius and needs it"},
      {"--fit sph --krige --grid 0 a.txt",
       "--grid needs the cell size above 0, CELL or CELL,CELL, not '0'"},
      {"--fit sph --krige --extent 0,0,10 a.txt",
       "--extent needs XMIN,YMIN,XMAX,YMAX with XMIN < XMAX and YMIN < YMAX, not '0,0,10'"},
      {"--fit sph --krige --extent 0,5,10,5 a.txt",
       "--extent needs XMIN,YMIN,XMAX,YMAX with XMIN < XMAX and YMIN < YMAX, not '0,5,10,5'"},
      {"--fit sph --krige --at= a.txt", "--at needs the point file of the targets"},
      {"--fit sph --krige --at t.txt --grid 5 a.txt",
       "--at gives the targets, so --grid cannot go with it"},
      {"--fit sph --krige --at t.txt --extent 0,0,1,1 a.txt",
       "--at gives the targets, so --extent cannot go with it"},
      {"--fit sph --krige --mean 1 --trend xy a.txt",
       "--mean (simple kriging) and --trend xy (universal kriging) cannot go together"},
      {"--krige --model 1_Pow(1.5) --mean 0 a.txt",
       "--mean (simple kriging) needs a model with a sill, and Pow has none"},
      {"--fit sph --krige --azimuth 45 a.txt",
       "--krige kriges with the models of the omnidirectional semivariogram and cannot go with "
       "--azimuth"},
      {"--crs EPSG:99999999 a.txt",
       "--crs needs a coordinate reference system GDAL knows (such as EPSG:32632), not "
       "'EPSG:99999999'"},
      {"--layer= a.gpkg", "--layer needs the name of a layer"},
  };
  for (const Case& c : cases) {
    // New for each row, because an option accepted in one row, such as --fit sph, could otherwise
    // satisfy what a later row is meant to lack.
    BatchOptions options;
    EXPECT_EQ(c.error, Parse(c.line, options)) << c.line;
  }
}

}  // namespace
