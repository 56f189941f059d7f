// The neighbourhood rules of a kriging request, for a property of n points:
// all points, or the N nearest (by default all points up to kAllPointsUpTo
// of them, else the kDefaultNearest nearest); only those with d^2 <= R^2
// for a search radius R; at most Q nearest per quadrant (within R); and
// no estimate where fewer than M points lie within R. Distances are planar
// (Euclidean in the run's metres), also for an anisotropic model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/kriging/KrigingRequest.h"
#include "analysis/kriging/NeighbourSearch.h"

struct NeighbourhoodRule {
  bool global = false;                          // every target has all points: one system for all
  int count = 0;                                // the N nearest; the number of points when all
  double radius2 = NeighbourSearch::kNoRadius;  // R^2
  int minimum = 0;                              // M
  int perQuadrant = 0;                          // Q; 0: no quadrant rule
  // In words, for the report: "all 155 points", "the 30 nearest", "the 30
  // nearest within 500 m, at least 5", "the 4 nearest per quadrant within
  // 500 m".
  std::string description;
};

NeighbourhoodRule NeighbourhoodRuleOf(const KrigingRequest& request, int64_t points);

// The neighbours of the target at (x, y) by `rule` into `set`, ascending by
// index; false when there are too few (fewer than the minimum within the
// radius, or none).
bool PickNeighbours(const NeighbourSearch& search, const NeighbourhoodRule& rule, double x,
                    double y, std::vector<int32_t>& set, NeighbourSearch::Candidates& candidates);
