/*
 * Turns a request's options into one rule, worded for the report, and applies that rule to one
 * target at a time. NeighbourhoodRuleOf needs only the request and the number of points;
 * PickNeighbours reads the rule and fills vectors that its caller owns. Besides the set, it
 * decides whether the target gets an estimate at all.
 */
#include "analysis/kriging/KrigingNeighbourhood.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// std::to_chars gives the shortest text that reads back as the same double, so 500.0 becomes
// "500". It writes no terminating null, hence the end pointer.
std::string Shortest(double value) {
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

}  // namespace

NeighbourhoodRule NeighbourhoodRuleOf(const KrigingRequest& request, int64_t points) {
  NeighbourhoodRule rule;
  const bool radius = request.searchRadius.has_value();
  if (radius) rule.radius2 = *request.searchRadius * *request.searchRadius;
  rule.minimum = request.minNeighbours;
  rule.perQuadrant = radius ? request.perQuadrant : 0;
  // Asking for at least as many neighbours as there are points means all: of 155 points, N = 200
  // gives a count of 155. With N = 0, 2000 points give all and 2001 give the 30 nearest.
  const bool all = request.neighbours > 0 ? request.neighbours >= points : points <= kAllPointsUpTo;
  rule.count = all ? static_cast<int>(points)
                   : (request.neighbours > 0 ? request.neighbours : kDefaultNearest);
  // With a radius the set can differ between targets even if the count admits every point, so one
  // shared system would not do.
  rule.global = all && !radius;
  const std::string within = radius ? " within " + Shortest(*request.searchRadius) + " m" : "";
  if (rule.perQuadrant > 0) {
    rule.description = "the " + std::to_string(rule.perQuadrant) + " nearest per quadrant" + within;
    if (!all) rule.description += ", at most " + std::to_string(rule.count) + " in all";
  } else if (rule.global) {
    rule.description = "all " + std::to_string(points) + (points == 1 ? " point" : " points");
  } else if (all) {
    rule.description = "all points" + within;
  } else {
    rule.description = "the " + std::to_string(rule.count) + " nearest" + within;
  }
  if (rule.minimum > 0) rule.description += ", at least " + std::to_string(rule.minimum);
  return rule;
}

bool PickNeighbours(const NeighbourSearch& search, const NeighbourhoodRule& rule, double x,
                    double y, std::vector<int32_t>& set, NeighbourSearch::Candidates& candidates) {
  int64_t within = 0;
  if (rule.perQuadrant > 0) {
    within = search.NearestPerQuadrant(x, y, rule.perQuadrant, rule.radius2, set, candidates);
    // `within` was taken before this cut, so the minimum is not tested against the shortened set.
    if (set.size() > static_cast<size_t>(rule.count)) set.resize(static_cast<size_t>(rule.count));
  } else {
    search.NearestTo(x, y, rule.count, rule.radius2, set, candidates);
    within = static_cast<int64_t>(set.size());
    // A full set may leave points within the radius uncounted; without a
    // radius every point is within it.
    if (within < rule.minimum && set.size() == static_cast<size_t>(rule.count)) {
      within = std::isfinite(rule.radius2) ? search.CountWithin(x, y, rule.radius2)
                                           : static_cast<int64_t>(search.size());
    }
  }
  if (set.empty() || within < rule.minimum) return false;
  // KrigingSystem compares a new set with its last one in a single ascending pass, which needs
  // this order.
  std::sort(set.begin(), set.end());
  return true;
}
