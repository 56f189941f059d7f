// The curve of a fitted variogram model on a plot: the model divided by the
// property's sample variance (the plot's relative scale), from lag 0 to the
// largest lag of the table, in the logical units of the plot area and cut
// to its box. Standard library only.
#pragma once

#include <vector>

#include "analysis/fit/NestedModel.h"
#include "analysis/fit/VariogramModel.h"
#include "plot/PlotScale.h"

struct CurvePoint {
  double x;
  double y;
};

// Runs of points to join with lines; the curve leaves and re-enters the box
// between runs. At lag 0 the curve starts at the nugget, where the model
// begins for any lag above 0. Empty when the variance is not above 0, the
// table's distances do not spread, or nothing of the curve lies in the box.
// `scale` must have been made for the box's `width` and `height`. Each
// term is taken along its major axis (NestedValueAt).
std::vector<std::vector<CurvePoint>> ModelCurve(const NestedModel& model, double variance,
                                                const ResultTable& table, const CPlotScale& scale,
                                                double width, double height);
// The same for a one-structure model (its nested form).
std::vector<std::vector<CurvePoint>> ModelCurve(const VariogramModel& model, double variance,
                                                const ResultTable& table, const CPlotScale& scale,
                                                double width, double height);

// The number of straight pieces the curve is drawn with.
constexpr int kCurvePieces = 400;
