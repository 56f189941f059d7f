// Fuzz target: the road of one analysis. The input holds the data settings
// and lag parameters (kSettingsBytes) followed by a point file. The file is
// loaded, the run writes its result file, and the result is read back as a
// plot window reads it. Checks: the result file equals the plain reference
// loop's byte for byte, and so does the grid path's on three threads, and
// holds no inf or nan (values too large to square are refused, and only
// those); what missing cells left out is told as the plain reading of the
// file has it; refusals leave the previous result
// untouched and allocate nothing (libFuzzer's malloc limit would report it);
// no temporary file is left behind; the result reads back with the layout of
// its header, NUL bytes of names as '?', and draws with defined numbers;
// fitted models are finite and their curves stay in the plot area.
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "PlainPointReader.h"
#include "analysis/input/LagParameters.h"
#include "analysis/run/LeftOutMessage.h"
#include "analysis/run/RunChecks.h"
#include "analysis/input/RunPoints.h"
#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/result/ResultFile.h"
#include "analysis/result/ResultTable.h"
#include "analysis/fit/ResultFits.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/testing/RunToFile.h"
#include "core/DataFile.h"
#include "core/PointInput.h"
#include "plot/ModelCurve.h"
#include "plot/PlotData.h"
#include "plot/PlotScale.h"

namespace {

constexpr size_t kSettingsBytes = 20;
// Runs with more lag classes than this are only started when they must be
// refused: writing millions of lines would make each input slow.
constexpr double kMaxRunClasses = 4096;
// Larger tables (a file of blank lines) would make the reference loop slow
// the fuzzing down; the unit tests cover the kernel on large tables.
constexpr int kMaxPoints = 1000;
// Results with more classes than this are read back but not fitted: a fit
// takes time in proportion to the classes, and the unit tests cover long
// results.
constexpr int kMaxFitClasses = 64;
const char kPrevious[] = "the previous result\n";

// The input's bytes, consumed from the front.
class Settings {
 public:
  explicit Settings(const uint8_t* data) : data_(data) {}
  uint8_t Byte() { return data_[used_++]; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
  uint32_t Long() { return static_cast<uint32_t>(Word() | Word() << 16); }
  float RawFloat() {
    const uint32_t bits = Long();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // 1 to 2 times a power of ten from 1e-3 to 1e12, in float.
  float Scaled() {
    const uint16_t word = Word();
    return static_cast<float>((1 + (word & 0xff) / 256.0) * std::pow(10.0, (word >> 8) % 16 - 3));
  }

 private:
  const uint8_t* data_;
  size_t used_ = 0;
};

// The lag parameters in one of four ways: the application's defaults;
// defaults then an edited field through its leave rule; values scaled from
// the input; any float bits at all (NaN, infinities, negatives, subnormals).
LagParameters ChooseLag(Settings& in, uint8_t mode, const CDataFile& table) {
  LagParameters p = DefaultLagParameters(table.GetHalfDiagonal());
  switch (mode % 4) {
    case 0:
      break;
    case 1:
      switch (in.Byte() % 4) {
        case 0:
          p.interval = in.Scaled();
          ApplyIntervalRule(p);
          break;
        case 1:
          p.maxDistance = in.Scaled();
          ApplyMaxDistanceRule(p);
          break;
        case 2:
          p.steps = static_cast<int32_t>(in.Long());
          ApplyStepsRule(p);
          break;
        default:
          p.bandWidth = in.Scaled();
          break;
      }
      break;
    case 2:
      p.interval = in.Scaled();
      p.bandWidth = p.interval * static_cast<float>(in.Byte()) / 64;
      p.maxDistance = p.interval * static_cast<float>(in.Word() % 5000) / 3;
      break;
    default:
      p.interval = in.RawFloat();
      p.bandWidth = in.RawFloat();
      p.maxDistance = in.RawFloat();
      break;
  }
  return p;
}

enum class Expect { kRun, kNoProperty, kRefusal, kTooSlow };

double PhysicalMemoryBytes() {
  return static_cast<double>(sysconf(_SC_PHYS_PAGES)) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// What the run must do, worked out independently of the analysis code.
// `missing`: a chosen column has a missing cell, so the run also counts the
// pairs per class and property, and by which properties hold numbers (six
// doubles' worth per class and property in all).
Expect Expected(int properties, bool missing, const LagParameters& lag) {
  if (properties == 0) return Expect::kNoProperty;
  const float values[] = {lag.interval, lag.bandWidth, lag.maxDistance};
  for (float v : values) {
    if (!std::isfinite(v) || v < 0) return Expect::kRefusal;
  }
  if (lag.interval == 0) return Expect::kRefusal;
  const double classes = std::ceil(static_cast<double>(lag.maxDistance) / lag.interval) + 1;
  if (classes <= kMaxRunClasses) return Expect::kRun;
  if (classes > INT32_MAX) return Expect::kRefusal;
  const double lanes = std::ceil(properties / 4.0) * 4 * (missing ? 6 : 1);
  if ((classes + 1) * (1 + lanes) * sizeof(double) > PhysicalMemoryBytes()) return Expect::kRefusal;
  return Expect::kTooSlow;
}

std::string ReferenceResult(const CDataFile& table, const LagParameters& lag) {
  const std::string path = ScratchPath("reference.out");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  WriteReferenceSemivariogram(table, lag, out);
  FUZZ_CHECK(std::fclose(out) == 0);
  std::string text = ReadBytes(path);
  std::remove(path.c_str());
  return text;
}

// The result file as the grid path writes it on three threads, whatever
// share of the pairs is in reach.
std::string GridResult(const CDataFile& table, const LagParameters& lag) {
  Semivariogram result;
  RunControl control;
  control.threads = 3;
  FUZZ_CHECK(ComputeSemivariogram(table, lag, result, control, PairPath::kGrid) ==
             SemivariogramStatus::kOk);
  const std::string path = ScratchPath("grid.out");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(out != nullptr);
  FUZZ_CHECK(WriteResultFile(out, result));
  FUZZ_CHECK(std::fclose(out) == 0);
  std::string text = ReadBytes(path);
  std::remove(path.c_str());
  return text;
}

// What the run leaves out, from the plain reading of the point file: the
// points without both coordinates, the missing values of the chosen columns
// among the other points, and the first cell that left something out (on a
// point left out, its missing coordinate, x before y).
LeftOutCells ExpectedLeftOut(const PlainTable& plain, int xCol, int yCol,
                             const std::vector<int>& chosen) {
  LeftOutCells leftOut;
  leftOut.values.assign(chosen.size(), 0);
  for (int col : chosen) leftOut.names.push_back(plain.names[static_cast<size_t>(col)]);
  const auto missing = [&](int row, int col) {
    return plain.missing[static_cast<size_t>(row) * plain.cols + col] != 0;
  };
  int firstCol = -1;
  for (int r = 0; r < plain.rows; ++r) {
    if (missing(r, xCol) || missing(r, yCol)) {
      ++leftOut.points;
      if (firstCol < 0) firstCol = missing(r, xCol) ? xCol : yCol;
      continue;
    }
    for (size_t p = 0; p < chosen.size(); ++p) {
      if (!missing(r, chosen[p])) continue;
      ++leftOut.values[p];
      if (firstCol < 0) firstCol = chosen[p];
    }
  }
  if (firstCol >= 0) {
    const PlainMissingCell& cell = plain.firstMissing[static_cast<size_t>(firstCol)];
    leftOut.first.row = cell.row;
    leftOut.first.line = cell.row + plain.headLines + 1;
    leftOut.first.hasField = cell.hasField;
    leftOut.first.field = cell.field;
    leftOut.first.cut = cell.cut;
    leftOut.firstColumn = plain.names[static_cast<size_t>(firstCol)];
  }
  return leftOut;
}

// True when some chosen column holds a number, among the points with both
// coordinates, within a factor of 16 of the magnitude whose squared
// differences, summed over all pairs of the column's numbers, reach the
// largest double.
bool NearOverflow(const PlainTable& plain, int xCol, int yCol, const std::vector<int>& chosen) {
  const auto missing = [&](int row, int col) {
    return plain.missing[static_cast<size_t>(row) * plain.cols + col] != 0;
  };
  for (int col : chosen) {
    double magnitude = 0;
    double numbers = 0;
    for (int r = 0; r < plain.rows; ++r) {
      if (missing(r, xCol) || missing(r, yCol) || missing(r, col)) continue;
      magnitude =
          std::max(magnitude, std::fabs(plain.values[static_cast<size_t>(r) * plain.cols + col]));
      ++numbers;
    }
    const double pairs = std::max(numbers * (numbers - 1) / 2, numbers);
    if (numbers >= 2 && 16 * magnitude >= std::sqrt(DBL_MAX / (4 * pairs))) return true;
  }
  return false;
}

// Reads the result back as the plot window does and computes every number
// its drawing uses.
void ReadBack(const std::string& path, const std::vector<std::string>& names, int classes) {
  ResultTable result;
  FUZZ_CHECK(result.Load(path.c_str()));
  const int rows = result.rows();
  // Pair count columns of properties with missing values may follow.
  const int columns = 2 * static_cast<int>(names.size()) + 3;
  FUZZ_CHECK(rows == classes && result.layout().layoutColumns() == columns &&
             result.columns() >= columns);
  std::vector<std::string> header = {"Dis", "Density"};
  for (const std::string& name : names) header.push_back(name);
  header.push_back("REL_Dis");
  for (const std::string& name : names) header.push_back("REL_" + name);
  for (int c = 0; c < columns; ++c) {
    FUZZ_CHECK(result.Name(c).str() == header[static_cast<size_t>(c)]);
    FUZZ_CHECK(!(result.Min(c) < 0));  // no value in a result file is negative
  }

  const PlotData plot = DerivePlotData(result);
  FUZZ_CHECK(static_cast<int>(plot.series.size()) == SeriesCount(result));
  const CPlotScale scale(result, plot.dYMin, plot.dYMax, 100, 50);
  int sink = 0;
  for (int r = 0; r < rows; ++r) {
    sink += ToLogical(scale.RowX(r));
    const CPlotScale::Bar bar = scale.DensityBar(r, SeriesCount(result) + 1);
    sink += ToLogical(bar.left) + ToLogical(bar.right) + ToLogical(bar.top);
    for (int s = 1; s < SeriesCount(result); ++s) {
      sink += ToLogical(scale.ValueY(result.Value(r, SeriesColumn(result, s))));
      sink += static_cast<int>(MarkColour(SeriesColumn(result, s)) & 1);
    }
  }
  sink += ToLogical(scale.ReferenceY());
  for (int r = 1; r <= 10; ++r) {
    sink += DistanceLabel(scale.DistanceTick(r, 10), result.Max(0)).GetLength();
    sink += ValueLabel(scale.ValueTick(r, 10)).GetLength();
  }
  FUZZ_CHECK(sink != INT32_MIN);  // keeps the computations

  // A model fitted to every property (each of the four choices in turn, by
  // the number of classes): finite parameters within their bounds, and a
  // curve that stays in the plot area.
  if (rows > kMaxFitClasses) return;
  for (const PropertyFit& property : FitResultTable(result, static_cast<ModelChoice>(rows % 4))) {
    if (property.fit.status != FitStatus::kOk) continue;
    const VariogramModel& m = property.fit.model;
    FUZZ_CHECK(std::isfinite(m.nugget) && m.nugget >= 0);
    FUZZ_CHECK(std::isfinite(m.partialSill) && m.partialSill >= 0);
    FUZZ_CHECK(std::isfinite(m.range) && m.range > 0);
    FUZZ_CHECK(std::isfinite(property.fit.wsse) && property.fit.wsse >= 0);
    for (const auto& run : ModelCurve(m, property.variance, result, scale, 100, 50)) {
      for (const CurvePoint& p : run) FUZZ_CHECK(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 50);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kSettingsBytes) return 0;
  Settings in(data);
  const std::string pointPath = ScratchPath("points.txt");
  const std::string_view pointBytes(reinterpret_cast<const char*>(data) + kSettingsBytes,
                                    size - kSettingsBytes);
  WriteBytes(pointPath, pointBytes);
  CDataFile table;
  PointInput input;  // the text format alone, never GDAL's parsers
  if (table.Load(pointPath.c_str(), input) < 0 || table.GetRows() > kMaxPoints) return 0;

  const int cols = table.GetCols();
  const uint8_t mode = in.Byte();
  table.SetCoordType(mode & 0x80 ? CDataFile::kLonLat : CDataFile::kPlanar);
  table.SetCoordCols(static_cast<int16_t>(in.Byte() % cols),
                     static_cast<int16_t>(in.Byte() % cols));
  const uint32_t chosen = in.Long();
  std::vector<std::string> names;
  std::vector<int> chosenColumns;
  bool missingChosen = false;
  if (mode & 0x40) {  // the data settings dialog was confirmed
    for (int c = 0; c < cols; ++c) {
      table.SetSelect(c, static_cast<int16_t>(chosen >> c & 1));
      if (chosen >> c & 1) {
        names.push_back(table.GetName(c).str());
        chosenColumns.push_back(c);
        missingChosen = missingChosen || table.GetMissingCount(c) > 0;
      }
    }
  }
  const LagParameters lag = ChooseLag(in, mode, table);
  const Expect expect = Expected(static_cast<int>(names.size()), missingChosen, lag);
  if (expect == Expect::kTooSlow) return 0;

  const std::string resultPath = ScratchPath("points.svg");
  WriteBytes(resultPath, kPrevious);
  const RunReport run = RunToFile(table, lag, resultPath.c_str());
  FUZZ_CHECK(ScratchListing() == "points.svg points.txt ");
  switch (expect) {
    case Expect::kNoProperty:
      FUZZ_CHECK(run.outcome == RunOutcome::kNoProperty);
      FUZZ_CHECK(run.message == "No property chosen currently!");
      FUZZ_CHECK(ReadBytes(resultPath) == kPrevious);
      break;
    case Expect::kRefusal:
      FUZZ_CHECK(run.outcome == RunOutcome::kRefused && !run.message.IsEmpty());
      FUZZ_CHECK(ReadBytes(resultPath) == kPrevious);
      break;
    case Expect::kRun: {
      const PlainTable plain = ReadPointsPlainly(pointBytes);
      FUZZ_CHECK(plain.rows == table.GetRows());
      const std::string reference = ReferenceResult(table, lag);
      const std::string numbers = reference.substr(reference.find('\n') + 1);
      const bool overflows =
          numbers.find("inf") != numbers.npos || numbers.find("nan") != numbers.npos;
      // Fewer than two points, or longitude/latitude that cannot be degrees,
      // whatever the lag parameters.
      if (ReadRunPoints(table).count() < 2) {
        FUZZ_CHECK(run.outcome == RunOutcome::kRefused && run.message == kNoTwoPoints);
        FUZZ_CHECK(ReadBytes(resultPath) == kPrevious);
        break;
      }
      if (run.outcome == RunOutcome::kRefused && run.nonDegrees.Any()) {
        const NonDegreesCell& cell = run.nonDegrees;
        FUZZ_CHECK(table.GetCoordType() != CDataFile::kPlanar);
        FUZZ_CHECK(cell.latitude ? !(cell.value >= -90 && cell.value <= 90)
                                 : !(cell.value >= -180 && cell.value <= 360));
        FUZZ_CHECK(ReadBytes(resultPath) == kPrevious);
        break;
      }
      if (run.outcome == RunOutcome::kRefused) {
        // Only values too large to square and sum are refused here, and only
        // near the range of a double.
        FUZZ_CHECK(run.message.str().rfind("The values of column ", 0) == 0);
        FUZZ_CHECK(NearOverflow(plain, table.GetXCol(), table.GetYCol(), chosenColumns));
        FUZZ_CHECK(ReadBytes(resultPath) == kPrevious);
        break;
      }
      FUZZ_CHECK(!overflows);
      FUZZ_CHECK(run.outcome == RunOutcome::kWritten);
      FUZZ_CHECK(run.message == ("Output:" + resultPath).c_str());
      FUZZ_CHECK(ReadBytes(resultPath) == reference);
      FUZZ_CHECK(GridResult(table, lag) == reference);
      FUZZ_CHECK(run.leftOut == LeftOutMessage(ExpectedLeftOut(plain, table.GetXCol(),
                                                               table.GetYCol(), chosenColumns)));
      const int classes =
          static_cast<int>(std::ceil(static_cast<double>(lag.maxDistance) / lag.interval)) + 1;
      // A NUL byte of a name is written as '?'.
      std::vector<std::string> written = names;
      for (std::string& name : written) std::replace(name.begin(), name.end(), '\0', '?');
      ReadBack(resultPath, written, classes);
      break;
    }
    case Expect::kTooSlow:
      break;
  }
  return 0;
}
