#include "plot/PlotData.h"

#include <cmath>

int SeriesCount(const CDataFile& table) { return (table.GetCols() - 1) / 2; }

int SeriesColumn(const CDataFile& table, int entry) { return SeriesCount(table) + 1 + entry; }

void WidenToHalves(double* yMin, double* yMax) {
  *yMax = std::ceil(*yMax / 0.5) * 0.5;
  *yMin = std::floor(*yMin / 0.5) * 0.5;
}

PlotData DerivePlotData(const CDataFile& table) {
  PlotData data;
  data.strInterval.Format("%.0fm", table.GetValue(1, 0) - table.GetValue(0, 0));
  data.strMax.Format("%.0fm", table.GetValue(table.GetRows() - 1, 0));

  const int h = SeriesCount(table);
  for (int s = 1; s <= h; ++s) data.series.push_back(table.GetName(s));

  data.dYMax = table.GetMax(h + 1);
  data.dYMin = table.GetMin(h + 1);
  for (int s = h + 2; s < table.GetCols(); ++s) {
    if (table.GetMax(s) > data.dYMax) data.dYMax = table.GetMax(s);
    if (table.GetMin(s) < data.dYMin) data.dYMin = table.GetMin(s);
  }
  WidenToHalves(&data.dYMin, &data.dYMax);
  return data;
}
