/*
 * Turns the command line of dalk-batch into a BatchOptions and holds the text of --help.
 * ParseBatchOptions walks the arguments once from left to right and hands each value to a small
 * parser, which fills its target or leaves a message in `error`; the first failure ends the walk.
 * Options may come in any order, so the rules between them are checked after the walk, when all of
 * them are known. --help and --version return from inside the walk and so skip those checks.
 */
#include "tools/BatchOptions.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/input/LagParameters.h"
#include "analysis/input/RunThreads.h"
#include "tools/BatchKriging.h"

// BatchManPage_test.cpp reads this text by its layout, so the layout has to stay: usage lines up
// to the first empty line, then option lines that start with two blanks and a dash. Two blanks in
// a row end the option part; a name too long for its column, such as --min-neighbours M, therefore
// stands alone on its line with the description below. Changing an option item here means changing
// it in the manual page too.
const char kBatchUsage[] =
    "Usage: dalk-batch [--planar | --lonlat] [--x COL] [--y COL] [--props COL,COL,...]\n"
    "                  [--interval M] [--bandwidth M] [--max M] [--steps N]\n"
    "                  [--output PATH] [--fit KINDS [--fix PARTS]] [--quiet]\n"
    "                  [--cv [--cv-neighbours K]] [--map]\n"
    "                  [--azimuth A,... [--tolerance T] [--azimuth-band M]]\n"
    "                  [--anisotropy] [--threads N]\n"
    "                  [--krige [--model MODEL] [--mean M | --trend xy] [--block W[,H]]\n"
    "                   [--neighbours N] [--search-radius R] [--min-neighbours M]\n"
    "                   [--per-quadrant Q] [--at FILE | --grid CELL[,CELL]\n"
    "                   [--extent XMIN,YMIN,XMAX,YMAX]]] [--crs CRS] [--layer NAME]\n"
    "                  POINTFILE\n"
    "\n"
    "Computes the experimental semivariogram of every chosen property of the point\n"
    "file and writes the tab-separated result file, as Dalk's Go! button does.\n"
    "\n"
    "  --planar           coordinates are x,y in metres\n"
    "  --lonlat           coordinates are longitude/latitude in degrees (default\n"
    "                     for a text file; a GIS layer's coordinate system decides)\n"
    "  --x COL, --y COL   coordinate columns, counted from 0 (default 0 and 1)\n"
    "  --props COL,...    property columns (default: every other column)\n"
    "  --interval M       lag interval in metres; also sets the band width and\n"
    "                     the maximum distance to steps x interval\n"
    "  --bandwidth M      tolerance band around each lag, metres\n"
    "  --max M            maximum pair distance, raised to whole intervals\n"
    "  --steps N          maximum distance := N x interval\n"
    "  --output PATH      result file (default: POINTFILE with .txt replaced by .svg);\n"
    "                     - is standard output\n"
    "  --fit KINDS        then fit a model to every property of the result and\n"
    "                     print a table of the fits: a nugget and one of sph\n"
    "                     (spherical), exp (exponential), gau (gaussian), mat\n"
    "                     (Matern, kappa fitted; mat:KAPPA fixes it), ste (Matern,\n"
    "                     Stein's form), pow (power), hol (hole effect); two\n"
    "                     joined by + (exp+sph); or best (the best of one)\n"
    "  --fix PARTS        with --fit: hold parts at values, NAME=VALUE,... with\n"
    "                     nugget, psill, range (of the first structure), psill2,\n"
    "                     range2 (of the second): --fix nugget=0,range=800\n"
    "  --cv               with --fit: check every fitted model by leave-one-out\n"
    "                     ordinary kriging and add five columns to its line\n"
    "  --cv-neighbours K  with --cv: krige each point from its K nearest other\n"
    "                     points (default: from all other points)\n"
    "  --map              also write the semivariogram map beside the result file\n"
    "                     (.svg replaced by -map.tsv; see man dalk-batch)\n"
    "  --azimuth A,...    directional semivariograms: one result file per azimuth\n"
    "                     (degrees clockwise from North, modulo 180), named as the\n"
    "                     result file with .svg replaced by -azA.svg\n"
    "  --tolerance T      with --azimuth: the angular tolerance, a half-angle in\n"
    "                     degrees, 0 < T <= 90 (default 22.5; 90 takes every pair)\n"
    "  --azimuth-band M   with --azimuth: the most a pair's separation may lie off\n"
    "                     the direction's axis, metres (default: no bound)\n"
    "  --anisotropy       with --fit: estimate every property's geometric anisotropy\n"
    "                     from its points and fit, and print a table of them\n"
    "  --krige            also krige every property onto a grid (default) or the\n"
    "                     points of --at, with the model of --model or else each\n"
    "                     property's --fit model (with --anisotropy its anisotropic\n"
    "                     one); writes POINTFILE with .txt replaced by -krige.tsv,\n"
    "                     and for a grid -krige.tif (see man dalk-batch)\n"
    "  --model MODEL      with --krige: the model, terms joined by +, each PSILL KIND,\n"
    "                     PSILL KIND(RANGE) or PSILL KIND(RANGE, AZIMUTH, RATIO), KIND\n"
    "                     Nug, Sph, Exp, Gau, Mat, Ste, Pow or Hol (Mat and Ste take\n"
    "                     \", kappa=K\" last): \"0.05 Nug + 0.59 Sph(897)\"\n"
    "  --mean M           with --krige: simple kriging with the known mean M\n"
    "  --trend xy         with --krige: universal kriging, a mean linear in x and y\n"
    "                     (default: ordinary kriging, an unknown constant mean)\n"
    "  --block W[,H]      with --krige: block kriging of W x H metre blocks\n"
    "  --neighbours N     with --krige: the N nearest points of each target (default:\n"
    "                     all points up to 2000, else the 30 nearest)\n"
    "  --search-radius R  with --krige: only points within R metres of the target\n"
    "  --min-neighbours M\n"
    "                     with --krige: no estimate where fewer than M points lie\n"
    "                     within the search radius\n"
    "  --per-quadrant Q   with --krige and --search-radius: at most the Q nearest\n"
    "                     points in each quadrant around the target\n"
    "  --at FILE          with --krige: krige at the points of FILE, a point file\n"
    "                     whose columns 0 and 1 hold their coordinates\n"
    "  --grid CELL[,CELL]\n"
    "                     with --krige: the grid's cell size in the data's units\n"
    "                     (default: the longer side of the extent / 200, rounded)\n"
    "  --extent XMIN,YMIN,XMAX,YMAX\n"
    "                     with --krige: the grid's extent (default: the points')\n"
    "  --crs CRS          the coordinate reference system of the data, an EPSG code\n"
    "                     or any definition GDAL accepts (default: a GIS layer's\n"
    "                     own; longitude/latitude: EPSG:4326)\n"
    "  --threads N        threads for the run, 1 to 1024 (default: DALK_THREADS, else\n"
    "                     the processors the process may use: its CPU set and quota)\n"
    "  --layer NAME       the layer of a GIS file to read (default: its first layer\n"
    "                     of points)\n"
    "  --quiet            no progress line on standard error while the run goes on\n"
    "  --help             this text\n"
    "  --version          the version of Dalk\n"
    "\n"
    "An option's value may also follow it after =, as in --interval=50.\n"
    "\n"
    "Without lag options the defaults of the application apply: 10 steps of\n"
    "ceil(half the diagonal of the points / 10) metres. Given values are applied\n"
    "in the order interval, band width, maximum distance, steps.\n"
    "\n"
    "A fit weighs each lag class h > 0 with N / h^2 (N its pairs) and finds the\n"
    "nugget c0 and each structure's partial sill c and range a (and kappa) of the\n"
    "least weighted squared error (WSSE), globally. Structures at x = h/a:\n"
    "spherical 1.5 x - 0.5 x^3 below 1, 1 beyond; exponential 1 - exp(-x);\n"
    "gaussian 1 - exp(-x^2); Matern 1 - 2^(1-k)/Gamma(k) x^k K_k(x), kappa k in\n"
    "0.1 to 10; Stein's Matern the same at 2 sqrt(k) x; power h^a, 0 < a <= 2;\n"
    "hole effect 1 - sin(x)/x; the model is c0 + sum of c f. The table has one\n"
    "line per property: Property, Model, Nugget, PartialSill, Range,\n"
    "PracticalRange, WSSE, ModelString (the whole model as --model reads it); or\n"
    "the property and \"none\" when it cannot be fitted (fewer than 3 classes\n"
    "with a lag and pairs above 0, or every semivariance 0).\n"
    "\n"
    "With --cv each point with a value of the property is predicted from the\n"
    "others by ordinary kriging with the fitted model, and the table gains the\n"
    "columns MeanError (mean of observed - predicted; about 0), RMSE (root mean\n"
    "squared error; small), MSSE (mean squared error / kriging variance; about\n"
    "1), CorObsPred (correlation of observed and predicted; about 1) and\n"
    "CorPredRes (of predicted and error; about 0); \"none\" where there is no\n"
    "fit or no cross-validation (the reason goes to standard error). Kriging\n"
    "with all other points takes at most 5000 points.\n"
    "\n"
    "With --azimuth a pair of points (i, j) with separation (dx, dy) = point j -\n"
    "point i at distance d lies in direction A when d = 0 or |dx sin A + dy cos A|\n"
    ">= (cos T - e) d, and with a band also |dx cos A - dy sin A| <= M + e d, where\n"
    "the margin e = 2^-48 keeps the pairs exactly on an edge whatever the rounding\n"
    "(see man dalk-batch); the lag classes are then formed as without directions.\n"
    "Azimuths that print alike get more digits in their file names. Each\n"
    "direction's file is printed as \"Output:PATH\", in azimuth order; no\n"
    "omnidirectional file is written. With --fit the table gains a first column,\n"
    "Azimuth.\n"
    "\n"
    "With --anisotropy a table follows the fits: Property, Model, MajorAzimuth\n"
    "(degrees clockwise from North, 0 to 180), Ratio (minor / major range),\n"
    "MajorRange, MinorRange, Nugget, PartialSill, AzimuthSE, RatioSE (standard\n"
    "errors), ModelString; or the property and \"none\" when there is no\n"
    "estimate. It is the anisotropic fitted model of the greatest likelihood of\n"
    "the points; the numbers are gstat's anis = c(MajorAzimuth, Ratio). Where no\n"
    "direction stands out (the ratio within three standard errors of 1),\n"
    "standard error says so.\n"
    "\n"
    "POINTFILE may be a pipe or a device, such as /dev/stdin or - (standard input):\n"
    "it is read once, and needs --output. It may also be a GIS file (GeoPackage,\n"
    "Shapefile, GeoJSON, FlatGeobuf, GML, KML): its layer's points give columns X\n"
    "and Y (LON and LAT for a geographic system), then its numeric fields; its\n"
    "coordinate system sets --planar or --lonlat unless one is given, and\n"
    "coordinates in feet are converted to metres. What the reading left out or\n"
    "converted goes to standard error.\n"
    "\n"
    "When standard error is a terminal, a line on it shows how far a run has come,\n"
    "the pairs per second and the time left. Ctrl+C (SIGINT), SIGTERM or another\n"
    "signal that ends a process stops the run; the previous result file stays as\n"
    "it was.\n"
    "\n"
    "Exit status: 0 result written, 1 the analysis failed or standard output\n"
    "cannot be written, 2 bad arguments, 130 stopped by SIGINT, 143 stopped by\n"
    "SIGTERM, 128 + N stopped by signal N.\n";

namespace {

// A line break is no blank here, so a value that ends in one is refused. Leading white space never
// gets this far, because strtod and strtol skip it themselves.
bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// True when `text` holds only what strtod consumed, blanks around it allowed.
bool ConsumedAll(const char* end) {
  while (IsBlank(*end)) ++end;
  // Stopping at the terminator means that nothing but blanks followed the number.
  return *end == '\0';
}

// A decimal number; hexadecimal, infinity and NaN forms are refused.
bool ParseDecimal(const char* text, double& value) {
  // strtod alone would accept 0x10, inf and nan. None of them passes this filter, since x, i and n
  // are not in the list; e and E are, for exponents such as 1e3.
  for (const char* p = text; *p; ++p) {
    if (!std::strchr("0123456789+-.eE \t", *p)) return false;
  }
  char* end = nullptr;
  value = std::strtod(text, &end);
  // `end` still equals `text` when no number was found, as for an empty value or a lone "-". "1 2"
  // passes the character filter but fails here, because after the blank `end` stops at the 2.
  return end != text && ConsumedAll(end);
}

// `target` is assigned only on success, so it stays unset, or keeps the value of an earlier use of
// the option, when this one fails.
bool ParseFloatOption(const std::string& name, const char* text, const LagRange<float>& range,
                      std::optional<float>& target, std::string& error) {
  double value = 0;
  if (!ParseDecimal(text, value)) {
    error = name + " needs a number, not '" + text + "'";
    return false;
  }
  // The range is tested on the float, the value that is stored, and not on the double that was
  // read; a decimal is thus judged by what it rounds to.
  const float stored = static_cast<float>(value);
  if (!range.Contains(stored)) {
    char bounds[64];
    // With six significant digits a bound takes at most 12 characters, as in -1.17549e-38, so two
    // of them and the word between fit in the buffer.
    std::snprintf(bounds, sizeof bounds, "%.*g and %.*g", 6, range.lowest, 6, range.highest);
    error = name + " must lie between " + bounds + ", not " + text;
    return false;
  }
  target = stored;
  return true;
}

// Reads base 10 only: "010" is 10, while "0x10" and "1.5" are refused because strtol stops at the
// x and at the point.
bool ParseInteger(const char* text, long& value) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success; without this reset an error
  // left by an earlier call would refuse a good number.
  errno = 0;
  value = std::strtol(text, &end, 10);
  return end != text && ConsumedAll(end) && errno == 0;
}

bool ParseColumn(const std::string& name, const char* text, int& column, std::string& error) {
  long value = 0;
  // The upper limit is 32767. It is tested while the value is still a long, so the cast to int
  // below loses nothing.
  if (!ParseInteger(text, value) || value < 0 || value > INT16_MAX) {
    error = name + " needs a column number counted from 0, not '" + text + "'";
    return false;
  }
  column = static_cast<int>(value);
  return true;
}

bool ParseColumnList(const char* text, std::vector<int>& columns, std::string& error) {
  // A second --props replaces the first list instead of adding to it.
  columns.clear();
  std::string list = text;
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    // For the last item `comma` is npos and the count becomes huge, which substr cuts to the rest
    // of the string. With "2,3" the first pass takes "2" and sets `start` to 2, and the second
    // takes "3" and returns. "2," leaves an empty last item and is refused, as is "2,,3".
    const std::string item = list.substr(start, comma - start);
    int column = 0;
    if (item.empty() || !ParseColumn("--props", item.c_str(), column, error)) {
      // Replaces ParseColumn's message, which would quote just the one item, by one that shows the
      // whole list.
      error =
          "--props needs column numbers counted from 0, separated by commas, not '" + list + "'";
      return false;
    }
    columns.push_back(column);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool ParseFit(const char* text, std::optional<FitRequest>& fit, std::string& error) {
  // Parsing into a fresh request keeps `fit` unchanged on failure and makes a second --fit replace
  // the first as a whole.
  FitRequest request;
  std::string problem;
  if (!ParseFitKinds(text, request, problem)) {
    error = "--fit '" + std::string(text) + "': " + problem;
    return false;
  }
  fit = request;
  return true;
}

bool ParseFix(const char* text, FixedParts& fixed, std::string& error) {
  std::string problem;
  if (!ParseFixedParts(text, fixed, problem)) {
    error = "--fix '" + std::string(text) + "': " + problem;
    return false;
  }
  return true;
}

// True when an argument from `first` on asks for a fit.
bool FitFollows(int first, int argc, const char* const* argv) {
  // Needed because --help ends the parsing at once, so a --fit after it would otherwise go
  // unnoticed. Both spellings count, "--fit exp" and "--fit=exp"; after "--" there are only file
  // names, so the search ends there.
  for (int i = first; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--fit" || arg.rfind("--fit=", 0) == 0) return true;
  }
  return false;
}

bool ParseNeighbours(const char* text, int& neighbours, std::string& error) {
  long value = 0;
  // Zero is refused, so an accepted value is positive; ParseBatchOptions relies on that when it
  // takes `cvNeighbours > 0` to mean that the option was given.
  if (!ParseInteger(text, value) || value < 1 || value > INT32_MAX) {
    error = std::string("--cv-neighbours needs a whole number of at least 1, not '") + text + "'";
    return false;
  }
  neighbours = static_cast<int>(value);
  return true;
}

bool ParseSteps(const char* text, std::optional<int32_t>& steps, std::string& error) {
  long value = 0;
  // A number too large for a long fails here and gets this message; one that fits but lies outside
  // kStepsRange gets the next, which names the limits.
  if (!ParseInteger(text, value)) {
    error = std::string("--steps needs a whole number, not '") + text + "'";
    return false;
  }
  // Compared as a long, before the narrowing to int32_t, so that a large value cannot wrap into
  // the range.
  if (value < kStepsRange.lowest || value > kStepsRange.highest) {
    error = "--steps must lie between " + std::to_string(kStepsRange.lowest) + " and " +
            std::to_string(kStepsRange.highest) + ", not " + text;
    return false;
  }
  steps = static_cast<int32_t>(value);
  return true;
}

}  // namespace

// On failure `options` may be partly filled, since each argument takes effect as it is read; the
// caller may use it only when the result is true.
bool ParseBatchOptions(int argc, const char* const* argv, BatchOptions& options,
                       std::string& error) {
  bool onlyFiles = false;
  BatchKrigingOptions kriging;
  // --fix may come before or after --fit.
  FixedParts fixed;
  // The parts are kept apart from options.fit until the walk is over: there may be no fit yet when
  // --fix is read, and a later --fit assigns a new request that would drop them. The flag
  // remembers that --fix was given, for the check that it has a --fit.
  bool fixGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-" is shorter than two characters and so counts as the point file, which the help
    // describes as standard input. The length test also comes before arg[0] is looked at, so an
    // empty argument takes this branch.
    if (onlyFiles || arg.size() < 2 || arg[0] != '-') {
      if (!options.pointFile.empty()) {
        error = "only one point file can be given, not also '" + arg + "'";
        return false;
      }
      options.pointFile = arg;
      continue;
    }
    if (arg == "--") {
      // From here on a leading dash has no meaning, which lets a file called -wells.txt be given
      // as "-- -wells.txt".
      onlyFiles = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      // --help is refused together with --fit on either side of it: options.fit covers the
      // arguments already read, FitFollows those still to come. Otherwise it succeeds at once,
      // without a point file and without looking at the arguments after it.
      if (options.fit || FitFollows(i + 1, argc, argv)) {
        error = "--fit needs a run that writes a result file, and --help writes none";
        return false;
      }
      return true;
    }
    if (arg == "--version") {
      options.version = true;
      return true;
    }
    if (arg == "--planar" || arg == "--lonlat") {
      options.coordType = arg == "--planar" ? CDataFile::kPlanar : CDataFile::kLonLat;
      // Records that the choice was made explicitly, which the value of coordType alone cannot
      // tell from a default. As the help says, a GIS layer's coordinate system decides unless one
      // of these two options is given.
      options.coordTypeGiven = true;
      continue;
    }
    if (arg == "--quiet") {
      options.quiet = true;
      continue;
    }
    if (arg == "--cv") {
      options.crossValidate = true;
      continue;
    }
    if (arg == "--map") {
      options.map = true;
      continue;
    }
    if (arg == "--anisotropy") {
      options.anisotropy = true;
      continue;
    }
    if (arg == "--krige") {
      options.krige = true;
      continue;
    }
    // Options with a value: "--x 3" or "--x=3".
    std::string value;
    // The split is at the first "=", so a value may contain more of them: "--fix=nugget=0" gives
    // --fix and "nugget=0". The options without a value were compared whole above; written with
    // "=", they are refused as unknown below.
    const size_t equals = arg.find('=');
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    }
    // A name added here also needs its own branch in the chain below. The last two branches there
    // do not test the name and treat whatever is left as --output.
    static const char* const kWithValue[] = {
        "--x",       "--y",         "--props",        "--interval", "--bandwidth",
        "--max",     "--steps",     "--output",       "--fit",      "--cv-neighbours",
        "--azimuth", "--tolerance", "--azimuth-band", "--threads",  "--layer",
        "--fix"};
    bool known = BatchKrigingOptions::TakesValue(arg) || arg == "--crs";
    for (const char* name : kWithValue) known = known || arg == name;
    if (!known) {
      error = "unknown option '" + arg + "'; see dalk-batch --help";
      return false;
    }
    // The next argument is taken as it stands, even with a leading dash, so "--mean -5" and
    // "--output -" work. Advancing `i` keeps the walk from reading it again as an argument. "--x="
    // does not come here: its value is empty, and the option's parser judges that.
    if (equals == std::string::npos) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      value = argv[++i];
    }
    // Points into `value`, which therefore must not change until the chain below is done.
    const char* text = value.c_str();
    bool ok = true;
    if (BatchKrigingOptions::TakesValue(arg)) {
      // One BatchKrigingOptions takes all the kriging options of the command line, because it
      // remembers which were given and its Problem needs that after the walk.
      ok = kriging.Parse(arg, text, options.kriging, error);
    } else if (arg == "--crs") {
      ok = ParseCrs(text, options.crs, error);
    } else if (arg == "--x") {
      ok = ParseColumn(arg, text, options.xCol, error);
    } else if (arg == "--y") {
      ok = ParseColumn(arg, text, options.yCol, error);
    } else if (arg == "--props") {
      ok = ParseColumnList(text, options.properties, error);
    } else if (arg == "--interval") {
      ok = ParseFloatOption(arg, text, kIntervalRange, options.interval, error);
    } else if (arg == "--bandwidth") {
      ok = ParseFloatOption(arg, text, kBandWidthRange, options.bandWidth, error);
    } else if (arg == "--max") {
      ok = ParseFloatOption(arg, text, kMaxDistanceRange, options.maxDistance, error);
    } else if (arg == "--steps") {
      ok = ParseSteps(text, options.steps, error);
    } else if (arg == "--fit") {
      ok = ParseFit(text, options.fit, error);
    } else if (arg == "--fix") {
      ok = ParseFix(text, fixed, error);
      fixGiven = true;
    } else if (arg == "--cv-neighbours") {
      ok = ParseNeighbours(text, options.cvNeighbours, error);
    } else if (arg == "--azimuth") {
      ok = ParseAzimuths(text, options.directions, error);
    } else if (arg == "--tolerance") {
      ok = ParseTolerance(text, options.directions, error);
    } else if (arg == "--azimuth-band") {
      ok = ParseAzimuthBand(text, options.directions, error);
    } else if (arg == "--threads") {
      int threads = 0;
      // ParseThreadCount reports only success or failure, so the message is made separately, with
      // the option's name in it.
      ok = ParseThreadCount(value, threads);
      if (ok) {
        options.threads = threads;
      } else {
        error = ThreadCountProblem(arg, value);
      }
    } else if (arg == "--layer") {
      ok = !value.empty();
      if (ok) options.layer = value;
      if (!ok) error = "--layer needs the name of a layer";
    } else if (value.empty()) {
      error = "--output needs a path";
      ok = false;
    } else {
      options.output = value;
    }
    // Ends at the first bad value, with `error` set by the branch that found it.
    if (!ok) return false;
  }
  // The environment is consulted only when --threads was not given, so the option takes precedence
  // and a bad setting does no harm beside it. Standing after the walk, this cannot make --help or
  // --version fail.
  if (!options.threads && !ThreadsFromEnvironment(options.threads, error)) return false;
  if (options.pointFile.empty()) {
    error = "no point file given; see dalk-batch --help";
    return false;
  }
  // Without this check the parts would be dropped silently, since the block below copies them only
  // into an existing fit.
  if (fixGiven && !options.fit) {
    error = "--fix fixes parts of the fitted models and needs --fit";
    return false;
  }
  if (options.fit) {
    // Now that both options have been read in whatever order they came, the parts join the
    // request, and FixedPartsProblem can judge them together with the kinds of model asked for.
    // Without --fix this copies the default FixedParts.
    options.fit->fixed = fixed;
    const std::string problem = FixedPartsProblem(*options.fit);
    if (!problem.empty()) {
      error = "--fix: " + problem;
      return false;
    }
  }
  if (options.crossValidate && !options.fit) {
    error = "--cv checks the fitted models and needs --fit";
    return false;
  }
  // Comes after the check of --cv against --fit, so "--cv --cv-neighbours 8" without a fit is told
  // about --fit, and "--cv-neighbours 8" alone about --cv.
  if (options.cvNeighbours > 0 && !options.crossValidate) {
    error = "--cv-neighbours chooses the points of --cv and needs it";
    return false;
  }
  if (options.anisotropy && !options.fit) {
    error = "--anisotropy estimates from the fitted models and needs --fit";
    return false;
  }
  // An empty string means no complaint, here and from kriging.Problem below; `error` is thus empty
  // again when the parsing succeeds.
  error = DirectionOptionsProblem(options.directions);
  if (!error.empty()) return false;
  if (options.crossValidate && options.directions.directional()) {
    error = "--cv checks models fitted without directions and cannot go with --azimuth";
    return false;
  }
  // Called without --krige too, since that is how kriging options given without it are found. The
  // request is passed to be changed: Problem fills in the default grid when --krige has no --at.
  error = kriging.Problem(options.krige, options.fit.has_value(), options.directions.directional(),
                          options.kriging);
  if (!error.empty()) return false;
  // Copied after the walk, so --crs may stand before or after the kriging options. options.crs
  // keeps its own copy.
  options.kriging.crs = options.crs;
  return true;
}
