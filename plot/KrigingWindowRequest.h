// What the kriging window asks of a run: the texts of its fields read into a
// kriging request onto a grid of square cells, and the run's points of the
// one property it kriges (a model belongs to one property). Standard
// library only; the window builds the run request from these.
#pragma once

#include <string>
#include <vector>

#include "analysis/input/RunPoints.h"
#include "analysis/kriging/KrigingRequest.h"
#include "analysis/kriging/KrigingTargets.h"

struct KrigingFieldTexts {
  std::string model;  // in the model notation (ModelString.h); empty: the property's best fit
  KrigingKind kind = KrigingKind::kOrdinary;
  std::string mean;         // of simple kriging; read for it alone
  std::string nearest;      // empty: the default neighbourhood
  std::string radius;       // metres; empty: none
  std::string minimum;      // empty: none
  std::string perQuadrant;  // empty: no quadrant rule
  std::string cell;         // the data's units; empty: DefaultCellSize of the points' extent
};

enum class KrigingField { kNone, kModel, kMean, kNearest, kRadius, kMinimum, kPerQuadrant, kCell };

// Reads `texts` into `request`: the model (none for an empty field), the
// kind and its mean, the neighbourhood and a grid over the points' extent.
// kNone when every field holds what it takes; otherwise the first field in
// this order that does not, with the sentence that says what it takes in
// `problem` (for the model, the term that is wrong), `request` unchanged.
// Blanks around a number are free.
KrigingField ReadKrigingFields(const KrigingFieldTexts& texts, KrigingRequest& request,
                               std::string& problem);

// The run's points with property p alone: every kept point, its value of p
// (NaN where missing), its variance and what was left out of it.
RunPoints PropertyOfRunPoints(const RunPoints& points, int p);

// The mean of property p's numbers among the points, summed in point order;
// 0 when it has none.
double PropertyMean(const RunPoints& points, int p);

// Property p's points with a number, in the data's coordinates (degrees on
// longitude/latitude: the run's metres turned back, within a millionth of
// a metre), for drawing them over the map.
void PropertyPointsInDataUnits(const RunPoints& points, int p, std::vector<double>& x,
                               std::vector<double>& y);

// A number as a field shows it: "%.10g".
std::string FieldNumber(double value);
