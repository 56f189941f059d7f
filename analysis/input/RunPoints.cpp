/*
 * Turns the point table into the vectors a run works on. ReadRunPoints settles the chosen columns
 * and the kept rows first, because the coordinates and property values are then gathered by those
 * row numbers. A missing property cell becomes NaN, and the later steps here test for NaN instead
 * of asking the table again. The left-out cells and the overflow check come after the copying, as
 * they read the filled vectors. PropertyPointsOf later splits the result into one compact set per
 * property.
 */
#include "analysis/input/RunPoints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// The sample variance of the numbers of `values` (NaN: missing), summed in
// their order.
double SampleVariance(const std::vector<double>& values) {
  // Two passes: the first finds the mean, the second sums squared deviations from it. For 1, NaN,
  // 3 the mean is 4 / 2 = 2, the squares sum to 2 and the variance is 2 / 1 = 2.
  int numbers = 0;
  double sum = 0.0;
  for (double value : values) {
    if (std::isnan(value)) continue;
    sum += value;
    ++numbers;
  }
  // Guards both divisions: no numbers would divide by zero here, a single one at the end.
  if (numbers <= 1) return 0.0;
  const double mean = sum / numbers;
  double squares = 0.0;
  for (double value : values) {
    if (std::isnan(value)) continue;
    const double deviation = value - mean;
    squares += deviation * deviation;
  }
  return squares / (numbers - 1);
}

// The first property whose magnitudes pass their LargestUsableMagnitude.
PropertyOverflow FindOverflow(const RunPoints& points) {
  for (size_t p = 0; p < points.columns.size(); ++p) {
    double magnitude = 0.0;
    // Numbers are counted, not points, since the limit depends on how many values form pairs. A
    // lone 1e300 among missing cells therefore passes: its limit is infinite.
    int64_t numbers = 0;
    for (double value : points.values[p]) {
      if (std::isnan(value)) continue;
      magnitude = std::max(magnitude, std::fabs(value));
      ++numbers;
    }
    const double limit = LargestUsableMagnitude(numbers);
    // Columns ascend, so returning at once reports the leftmost column that is too large.
    if (magnitude > limit) return {points.columns[p], magnitude, limit};
  }
  return {};
}

// What the missing cells left out: the points without both coordinates, the
// missing values among the kept points, and the first cell that left
// something out (a coordinate cell before a property cell of the same row, as
// it is the one that left the point out).
LeftOutCells FindLeftOutCells(const CDataFile& data, const RunPoints& points) {
  LeftOutCells leftOut;
  leftOut.points = data.GetRows() - points.count();
  leftOut.names = points.names;
  for (const std::vector<double>& values : points.values) {
    leftOut.values.push_back(
        static_cast<int32_t>(std::count_if(values.begin(), values.end(),
                                           [](double value) { return std::isnan(value); })));
  }
  // Coordinates go in before properties, and the comparison below is strict, so on the same row
  // the coordinate wins. This also covers a property whose first missing cell lies in a dropped
  // row: a coordinate is missing in that row or an earlier one, so the property cannot be reported
  // for it.
  std::vector<int> candidates;
  if (leftOut.points > 0) candidates = {data.GetXCol(), data.GetYCol()};
  for (size_t p = 0; p < points.columns.size(); ++p) {
    if (leftOut.values[p] > 0) candidates.push_back(points.columns[p]);
  }
  int firstCol = -1;
  for (int col : candidates) {
    const MissingCell& cell = data.GetFirstMissing(col);
    // One coordinate may be complete while the other has gaps; the complete one has no first cell
    // to offer.
    if (cell.row < 0) continue;
    if (firstCol < 0 || cell.row < data.GetFirstMissing(firstCol).row) firstCol = col;
  }
  if (firstCol >= 0) {
    leftOut.first = data.GetFirstMissing(firstCol);
    leftOut.firstColumn = data.GetName(firstCol);
  }
  return leftOut;
}

// The frame of the kept points of `data`.
PointFrame FrameOf(const CDataFile& data, const std::vector<int32_t>& rows) {
  PointFrame frame;
  frame.lonLat = data.GetCoordType() != CDataFile::kPlanar;
  // The corner is the minimum over the table's columns, not over the kept rows, so it can lie
  // outside the box computed below.
  frame.lon0 = data.GetMin(data.GetXCol());
  frame.lat0 = data.GetMin(data.GetYCol());
  // Without this return an empty run would keep the infinite starting values below as its box.
  if (rows.empty()) return frame;
  frame.xMin = frame.yMin = std::numeric_limits<double>::infinity();
  frame.xMax = frame.yMax = -std::numeric_limits<double>::infinity();
  for (int32_t row : rows) {
    // Read from the table and not from RunPoints, whose x and y are already in metres.
    const double x = data.GetValue(row, data.GetXCol());
    const double y = data.GetValue(row, data.GetYCol());
    frame.xMin = std::min(frame.xMin, x);
    frame.xMax = std::max(frame.xMax, x);
    frame.yMin = std::min(frame.yMin, y);
    frame.yMax = std::max(frame.yMax, y);
  }
  return frame;
}

}  // namespace

std::vector<int> ChosenColumns(const CDataFile& data) {
  std::vector<int> columns;
  for (int col = 0; col < data.GetCols(); ++col) {
    if (data.GetSelect(col) == CDataFile::kChosen) columns.push_back(col);
  }
  return columns;
}

bool HasMissingValues(const CDataFile& data, const std::vector<int>& columns) {
  // The counts cover the whole table, so this can be true although the gaps lie only in rows that
  // are not kept.
  return std::any_of(columns.begin(), columns.end(),
                     [&data](int col) { return data.GetMissingCount(col) > 0; });
}

RunPoints ReadRunPoints(const CDataFile& data) {
  RunPoints points;
  points.columns = ChosenColumns(data);
  points.missingValues = HasMissingValues(data, points.columns);
  for (int col : points.columns) points.names.push_back(data.GetName(col));

  const int xCol = data.GetXCol();
  const int yCol = data.GetYCol();
  const int32_t rows = data.GetRows();
  points.rows.reserve(static_cast<size_t>(rows));
  for (int32_t row = 0; row < rows; ++row) {
    // A row needs both coordinates to be kept; a missing property value does not drop it.
    if (!data.IsMissing(row, xCol) && !data.IsMissing(row, yCol)) points.rows.push_back(row);
  }
  const size_t n = points.rows.size();

  // The table converts every row's coordinates at once; the kept ones are
  // then moved to the front, in order.
  points.x.resize(static_cast<size_t>(rows));
  points.y.resize(static_cast<size_t>(rows));
  // Writes one entry per table row, which is why x and y are sized to the table and not to n.
  data.GetCoords(points.x.data(), points.y.data());
  if (n < static_cast<size_t>(rows)) {
    // Moving in place works because rows ascend, so rows[i] is at least i and no slot is read
    // after being overwritten. With rows 0, 3, 4, slot 1 takes entry 3 and slot 2 takes entry 4.
    for (size_t i = 0; i < n; ++i) {
      points.x[i] = points.x[static_cast<size_t>(points.rows[i])];
      points.y[i] = points.y[static_cast<size_t>(points.rows[i])];
    }
    points.x.resize(n);
    points.y.resize(n);
    points.x.shrink_to_fit();
    points.y.shrink_to_fit();
  }

  const double* table = data.GetData();
  const size_t cols = static_cast<size_t>(data.GetCols());
  points.values.resize(points.columns.size());
  for (size_t p = 0; p < points.columns.size(); ++p) {
    const int col = points.columns[p];
    std::vector<double>& values = points.values[p];
    values.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const int32_t row = points.rows[i];
      // The table is stored row by row: with 4 columns, row 3, column 2 is entry 3 * 4 + 2 = 14.
      // When no chosen column has a gap, the flag spares the check per cell.
      values[i] = points.missingValues && data.IsMissing(row, col)
                      ? std::nan("")
                      : table[static_cast<size_t>(row) * cols + static_cast<size_t>(col)];
    }
    points.variances.push_back(SampleVariance(values));
  }
  points.leftOut = FindLeftOutCells(data, points);
  points.overflow = FindOverflow(points);
  points.nonDegrees = FindNonDegrees(data);
  points.frame = FrameOf(data, points.rows);
  return points;
}

std::vector<PropertyPoints> PropertyPointsOf(const RunPoints& points) {
  // Sized up front so that index p stays the same property as in RunPoints, even when one has no
  // numbers and its vectors stay empty.
  std::vector<PropertyPoints> properties(points.values.size());
  for (size_t p = 0; p < points.values.size(); ++p) {
    const std::vector<double>& values = points.values[p];
    for (size_t i = 0; i < values.size(); ++i) {
      if (std::isnan(values[i])) continue;
      properties[p].x.push_back(points.x[i]);
      properties[p].y.push_back(points.y[i]);
      properties[p].value.push_back(values[i]);
      // Stores the table row, not the index i among the kept points; the two differ once a row has
      // been dropped.
      properties[p].rows.push_back(points.rows[i]);
    }
  }
  return properties;
}
