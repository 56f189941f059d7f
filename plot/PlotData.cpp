#include "plot/PlotData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// A distance in metres as the labels show it: whole metres as before
// ("250m"), and with the decimals of a result written at a finer interval
// ("0.25m"), as few as show the value as written.
CString MetresLabel(double metres) {
  constexpr int kMaxDecimals = 9;
  int decimals = 0;
  char text[64];
  for (; decimals < kMaxDecimals; ++decimals) {
    std::snprintf(text, sizeof text, "%.*f", decimals, metres);
    const double shown = std::strtod(text, nullptr);
    if (std::fabs(shown - metres) <= 1e-9 * std::fmax(1.0, std::fabs(metres))) break;
  }
  CString label;
  label.Format("%.*fm", decimals, metres);
  return label;
}

}  // namespace

int SeriesCount(const ResultTable& table) { return (table.layout().layoutColumns() - 1) / 2; }

int SeriesColumn(const ResultTable& table, int entry) { return SeriesCount(table) + 1 + entry; }

void WidenToHalves(double* yMin, double* yMax) {
  *yMax = std::ceil(*yMax / 0.5) * 0.5;
  *yMin = std::floor(*yMin / 0.5) * 0.5;
}

PlotData DerivePlotData(const ResultTable& table) {
  PlotData data;
  data.strInterval = MetresLabel(table.Value(1, 0) - table.Value(0, 0));
  data.strMax = MetresLabel(table.Value(table.rows() - 1, 0));

  const int h = SeriesCount(table);
  for (int s = 1; s <= h; ++s) data.series.push_back(table.Name(s));

  data.dYMax = table.Max(h + 1);
  data.dYMin = table.Min(h + 1);
  for (int s = h + 2; s < table.layout().layoutColumns(); ++s) {
    if (table.Max(s) > data.dYMax) data.dYMax = table.Max(s);
    if (table.Min(s) < data.dYMin) data.dYMin = table.Min(s);
  }
  WidenToHalves(&data.dYMin, &data.dYMax);
  return data;
}
