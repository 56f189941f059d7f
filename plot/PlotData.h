// What a plot window shows of a result table besides the drawing: the
// interval and maximum distance labels, the series list and the vertical
// range of the relative columns. Standard library only, so the derivation
// can be run and checked without any window.
//
// The layout of a result table (ResultLayout) has 2h + 1 columns: 0 the lag
// distances, 1 the pair counts, 2 .. h the semivariograms, h + 1 the
// relative pair density and h + 1 + k (k = 1 .. h - 1) the relative
// semivariograms; pair count columns appended after it are not drawn. Series
// list entry k shows the name of column k + 1 and stands for column
// h + 1 + k.
#pragma once

#include <vector>

#include "analysis/result/ResultTable.h"
#include "platform/base/CString.h"

struct PlotData {
  CString strInterval;          // second row's distance minus the first's, "250m" or "0.25m"
  CString strMax;               // the last row's distance, likewise
  std::vector<CString> series;  // names of columns 1 .. h, in column order
  double dYMin = 0.0;           // extremes of the relative columns, widened
  double dYMax = 0.0;           // outward to multiples of 0.5
};

// h = (layout columns - 1) / 2: the number of series list entries.
int SeriesCount(const ResultTable& table);
// The column that series list entry `entry` stands for: h + 1 + entry.
int SeriesColumn(const ResultTable& table, int entry);

// Derives the labels, the series names and the range from a loaded result
// table (at least 3 columns, any number of rows). Rows or columns the table
// lacks read -1.0 and show so in the labels (a one-row result has the
// interval label "-1m").
PlotData DerivePlotData(const ResultTable& table);

// Widens [*yMin, *yMax] outward to multiples of 0.5.
void WidenToHalves(double* yMin, double* yMax);
