#include "plot/PlotData.h"

#include <cmath>

int SeriesCount(const ResultTable& table) { return (table.layout().layoutColumns() - 1) / 2; }

int SeriesColumn(const ResultTable& table, int entry) { return SeriesCount(table) + 1 + entry; }

void WidenToHalves(double* yMin, double* yMax) {
  *yMax = std::ceil(*yMax / 0.5) * 0.5;
  *yMin = std::floor(*yMin / 0.5) * 0.5;
}

PlotData DerivePlotData(const ResultTable& table) {
  PlotData data;
  data.strInterval.Format("%.0fm", table.Value(1, 0) - table.Value(0, 0));
  data.strMax.Format("%.0fm", table.Value(table.rows() - 1, 0));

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
