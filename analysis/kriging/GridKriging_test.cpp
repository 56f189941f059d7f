/*
 * Runs whole kriging jobs through KrigeProperties on small synthetic point sets and checks what
 * reaches the writers, what the report says and which requests are refused. The helpers build the
 * inputs: a frame from the points' extremes, a request for a square-celled grid, and a run whose
 * one writer is a KeptRows that the tests then read back. Expected results come from numbers
 * worked by hand, from a brute-force neighbour search, or from a second run that has to agree.
 * Several comparisons of doubles are exact, so a change that merely reorders floating-point sums
 * can fail them.
 */
#include "analysis/kriging/GridKriging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "analysis/kriging/CoincidentPoints.h"
#include "analysis/kriging/KrigingSystem.h"
#include "analysis/kriging/KrigingTestSupport.h"

namespace {

// The four values go in as smallest x, smallest y, largest x, largest y. An empty point set must
// not come here: min_element would return the end iterator, which is dereferenced at once.
TargetFrame PlanarFrame(const RunPoints& points) {
  TargetFrame frame;
  frame.bounds = {*std::min_element(points.x.begin(), points.x.end()),
                  *std::min_element(points.y.begin(), points.y.end()),
                  *std::max_element(points.x.begin(), points.x.end()),
                  *std::max_element(points.y.begin(), points.y.end())};
  return frame;
}

// The extent is given explicitly, so the grid does not follow the frame's bounds and a test can
// fix the cell count by hand or reach past the points.
KrigingRequest OnGrid(double cell, KrigingExtent extent) {
  KrigingRequest request;
  request.grid = KrigingGrid{cell, cell, extent};
  return request;
}

// The writer list holds a borrowed pointer, so kept has to outlive the run. Tests that need two
// writers, or a frame taken from other points, call KrigeProperties themselves.
KrigingReport KrigeKept(const RunPoints& points, const KrigingRequest& request,
                        const std::vector<NestedModel>& models, KeptRows& kept,
                        const RunControl& control = {}) {
  return KrigeProperties(points, PlanarFrame(points), models, request, {&kept}, control);
}

TEST(GridKrigingTest, GridCellsByRowsFromTheTop) {
  const RunPoints points = RandomRunPoints(50, 1);
  KeptRows kept;
  const KrigingReport report =
      KrigeKept(points, OnGrid(10, {0, 0, 30, 20}), {ModelOf("1 Exp(300)")}, kept);
  ASSERT_EQ(report.status, KrigingStatus::kOk) << report.problem;
  EXPECT_EQ(report.targets, 6);
  EXPECT_TRUE(kept.layout.grid);
  EXPECT_EQ(kept.layout.geometry.columns, 3);
  EXPECT_EQ(kept.layout.geometry.rows, 2);
  // These are cell centres, not corners. Columns run from left to right at 5, 15 and 25, and the
  // top row, at y = 20 - 5 = 15, comes first, so y falls while the target index rises.
  EXPECT_EQ(kept.x, (std::vector<double>{5, 15, 25, 5, 15, 25}));
  EXPECT_EQ(kept.y, (std::vector<double>{15, 15, 15, 5, 5, 5}));
  EXPECT_TRUE(kept.finished);
  EXPECT_EQ(report.properties[0].estimated, 6);
  EXPECT_EQ(report.properties[0].neighbourhood, "all 50 points");
}

// Each target's estimate is exactly that of its own system over the
// neighbours the rules pick, found by sorting every distance: the search,
// the reuse of factorisations between targets and the threads change no
// bit. Targets with too few points near them have none, and are counted.
TEST(GridKrigingTest, EveryTargetAsItsOwnSystemOverTheRulesNeighbours) {
  const RunPoints points = RandomRunPoints(400, 2);
  const NestedModel model = ModelOf("0.05 Nug + 1 Sph(250, 45, 0.6)");
  const KrigingData data{points.x, points.y, points.values[0]};
  // The last rule asks for at least 9 points but krigs from 5. The minimum is measured on the
  // points inside the radius before the cut to the nearest ones: 9 points within 70 give an
  // estimate from 5 of them, while 8 give none.
  struct Rule {
    int neighbours;
    double radius;  // 0: none
    int minimum;
  } rules[] = {{12, 0, 0}, {12, 60, 0}, {20, 60, 8}, {5, 70, 9}};
  for (const Rule& rule : rules) {
    SCOPED_TRACE(testing::Message()
                 << rule.neighbours << " within " << rule.radius << ", at least " << rule.minimum);
    // The extent is 1100 wide, which 7.5 does not divide, so the width rounds up to 147 columns;
    // 900 / 7.5 gives 120 rows, 17640 targets together.
    KrigingRequest request = OnGrid(7.5, {-50, -50, 1050, 850});
    request.neighbours = rule.neighbours;
    if (rule.radius > 0) request.searchRadius = rule.radius;
    request.minNeighbours = rule.minimum;
    KeptRows kept;
    RunControl control;
    control.threads = 3;
    const KrigingReport report = KrigeKept(points, request, {model}, kept, control);
    ASSERT_EQ(report.status, KrigingStatus::kOk) << report.problem;
    int64_t tooFew = 0, estimated = 0;
    KrigingWork work;
    // A step of 37 checks 477 of the 17640 targets by brute force. 37 shares no factor with the
    // 147 columns, so the sample moves across the columns instead of staying in a few.
    for (size_t t = 0; t < kept.x.size(); t += 37) {
      std::vector<std::pair<double, int32_t>> all;
      for (int32_t i = 0; i < 400; ++i) {
        const double dx = points.x[i] - kept.x[t], dy = points.y[i] - kept.y[t];
        const double d2 = dx * dx + dy * dy;
        // The radius is inclusive and compared as squares. Pairing the distance with the index
        // settles ties: of two points equally far away the lower index sorts first, and the search
        // has to choose the same way.
        if (rule.radius == 0 || d2 <= rule.radius * rule.radius) all.emplace_back(d2, i);
      }
      std::sort(all.begin(), all.end());
      // The test for an empty list is needed beside the minimum, because with a minimum of 0 a
      // target with no point in reach would otherwise go on to be kriged from nothing.
      if (all.empty() || static_cast<int>(all.size()) < rule.minimum) {
        EXPECT_TRUE(std::isnan(kept.prediction[0][t])) << t;
        ++tooFew;
        continue;
      }
      std::vector<int32_t> set;
      for (size_t k = 0; k < all.size() && k < static_cast<size_t>(rule.neighbours); ++k)
        set.push_back(all[k].second);
      // The chosen points go back into index order before the factorisation. The order of the rows
      // in the matrix affects rounding, so leaving them sorted by distance could break the exact
      // comparison below even with the same set.
      std::sort(set.begin(), set.end());
      // A fresh system for each sampled target carries nothing over from an earlier factorisation,
      // which makes it a fair reference for the run that may reuse them.
      KrigingSystem own(model, KrigingKind::kOrdinary, 0, 0, 0, data);
      ASSERT_TRUE(own.Factor(set));
      double prediction, variance;
      own.Estimate(kept.x[t], kept.y[t], prediction, variance, work);
      EXPECT_EQ(kept.prediction[0][t], prediction) << t;
      EXPECT_EQ(kept.variance[0][t], variance) << t;
      ++estimated;
    }
    EXPECT_GT(estimated, 50);
    // Without a radius or a minimum, 12 of the 400 points can be found from anywhere, so the first
    // rule cannot leave a target without an estimate.
    if (rule.minimum > 0 || rule.radius > 0) {
      EXPECT_GT(tooFew, 0);
    }
    // The report counts the full grid while the local counters saw only the sample, so the
    // report's two counts are held against its own number of targets.
    EXPECT_EQ(report.properties[0].tooFew + report.properties[0].estimated, report.targets);
  }
}

TEST(GridKrigingTest, ThreadsChangeNoBit) {
  const RunPoints points = RandomRunPoints(300, 3, 2);
  for (int neighbours : {0, 16}) {
    KrigingRequest request = OnGrid(10, {0, 0, 1000, 800});
    request.neighbours = neighbours;
    const std::vector<NestedModel> models = {ModelOf("0.1 Nug + 1 Exp(200)"),
                                             ModelOf("1 Gau(300, 100, 0.5) + 0.2 Nug")};
    KeptRows one, many;
    RunControl single, all;
    single.threads = 1;
    all.threads = 7;
    ASSERT_EQ(KrigeKept(points, request, models, one, single).status, KrigingStatus::kOk);
    ASSERT_EQ(KrigeKept(points, request, models, many, all).status, KrigingStatus::kOk);
    // NaN is unequal to itself, so these comparisons also require that no target lacks an
    // estimate.
    EXPECT_EQ(one.prediction, many.prediction);
    EXPECT_EQ(one.variance, many.variance);
    // Rows arrive in order, in runs of whole rows.
    EXPECT_TRUE(std::is_sorted(many.firsts.begin(), many.firsts.end()));
    // The grid has 1000 / 10 = 100 columns, so a run starting at target 300 starts row 3. A start
    // at 350 would split a row, which a writer that divides by the column count, such as the
    // GeoTIFF one, could not place.
    for (int64_t first : many.firsts) EXPECT_EQ(first % 100, 0);
  }
}

TEST(GridKrigingTest, CoincidentPointsAreMergedIntoTheirMean) {
  // Two values at (10, 10), three at (40, 0): merged into 2 and 5.
  const RunPoints twice =
      PointsOf({10, 10, 40, 0, 40, 40}, {10, 10, 0, 30, 0, 0}, {{1, 3, 4, 7, 5, 6}});
  const RunPoints once = PointsOf({10, 40, 0}, {10, 0, 30}, {{2, 5, 7}});
  // Merged places keep the order in which they first appear, (10, 10), (40, 0), (0, 30), and the
  // count is of the points that disappeared: 6 - 3 = 3.
  const MergedPoints merged = MergeCoincidentPoints(PropertyPointsOf(twice)[0]);
  EXPECT_EQ(merged.merged, 3);
  EXPECT_EQ(merged.data.x, (std::vector<double>{10, 40, 0}));
  EXPECT_EQ(merged.data.z, (std::vector<double>{2, 5, 7}));
  KrigingRequest request = OnGrid(5, {0, 0, 40, 30});
  const std::vector<NestedModel> models = {ModelOf("1 Sph(60)")};
  KeptRows a, b;
  const KrigingReport report = KrigeKept(twice, request, models, a);
  ASSERT_EQ(report.status, KrigingStatus::kOk) << report.problem;
  // Both runs get the same frame, so the inputs differ only in their duplicates. The points of
  // once are listed in the merged order, which lets the results be compared without a tolerance.
  ASSERT_EQ(KrigeProperties(once, PlanarFrame(twice), models, request, {&b}, {}).status,
            KrigingStatus::kOk);
  EXPECT_EQ(report.properties[0].merged, 3);
  // Two points at one place would give the system two equal rows and make it singular, so a count
  // of 0 shows that merging comes before factoring.
  EXPECT_EQ(report.properties[0].singular, 0);
  EXPECT_EQ(a.prediction, b.prediction);
  EXPECT_EQ(a.variance, b.variance);
}

// Turning the points a quarter turn clockwise, (x, y) -> (y, -x), and every
// anisotropy's azimuth with them by 90 degrees turns the estimates with
// them.
TEST(GridKrigingTest, AnisotropyTurnsWithTheField) {
  const RunPoints points = RandomRunPoints(120, 4);
  std::vector<double> tx, ty;
  for (size_t i = 0; i < points.x.size(); ++i) {
    // The direction north, (0, 1), becomes (1, 0), east. That is why the azimuth of 30 degrees has
    // to become 120 in the turned model.
    tx.push_back(points.y[i]);
    ty.push_back(-points.x[i]);
  }
  const RunPoints turned = PointsOf(tx, ty, points.values);
  KrigingRequest request, turnedRequest;
  // The loops make 9 by 8 = 72 targets and append to both requests in the same order, so index t
  // means the same place in the field in both runs.
  for (double x = 50; x < 1000; x += 110) {
    for (double y = 40; y < 800; y += 95) {
      request.points.x.push_back(x);
      request.points.y.push_back(y);
      turnedRequest.points.x.push_back(y);
      turnedRequest.points.y.push_back(-x);
    }
  }
  KeptRows a, b;
  ASSERT_EQ(KrigeKept(points, request, {ModelOf("0.05 Nug + 1 Exp(300, 30, 0.25)")}, a).status,
            KrigingStatus::kOk);
  ASSERT_EQ(
      KrigeKept(turned, turnedRequest, {ModelOf("0.05 Nug + 1 Exp(300, 120, 0.25)")}, b).status,
      KrigingStatus::kOk);
  // The isotropic model of the same points differs: the anisotropy counts.
  KeptRows isotropic;
  ASSERT_EQ(KrigeKept(points, request, {ModelOf("0.05 Nug + 1 Exp(300)")}, isotropic).status,
            KrigingStatus::kOk);
  double largest = 0;
  for (size_t t = 0; t < a.x.size(); ++t) {
    // The turned field goes through different arithmetic, so the results agree only up to
    // rounding, hence a tolerance here.
    EXPECT_NEAR(a.prediction[0][t], b.prediction[0][t], 1e-9) << t;
    EXPECT_NEAR(a.variance[0][t], b.variance[0][t], 1e-9) << t;
    largest = std::max(largest, std::fabs(a.prediction[0][t] - isotropic.prediction[0][t]));
  }
  // If the azimuth and the ratio were ignored, the two turned runs would still agree with each
  // other; this gap would then be 0 and expose it.
  EXPECT_GT(largest, 0.05);
}

TEST(GridKrigingTest, CancelAndWriteFailureStopTheRun) {
  const RunPoints points = RandomRunPoints(200, 5);
  // The grid has 500 by 400 cells, 200000 targets, which leaves plenty of rows to come when the
  // progress passes a tenth.
  const KrigingRequest request = OnGrid(2, {0, 0, 1000, 800});
  const std::vector<NestedModel> models = {ModelOf("1 Exp(200)")};
  std::atomic<bool> cancel{false};
  RunControl control;
  control.cancel = &cancel;
  std::vector<double> shares;
  // Cancelling from inside the callback ties the stop to work done and not to elapsed time. The
  // vector is filled without a lock, which relies on progress calls not overlapping.
  control.progress = [&](const RunProgress& progress) {
    shares.push_back(progress.share);
    if (progress.share > 0.1) cancel = true;
  };
  KeptRows cancelled;
  EXPECT_EQ(KrigeKept(points, request, models, cancelled, control).status,
            KrigingStatus::kCancelled);
  EXPECT_FALSE(cancelled.finished);
  // Rows delivered before the cancel may stay with the writer; what must not happen is that the
  // full grid arrives.
  EXPECT_LT(cancelled.x.size(), 500u * 400u);
  ASSERT_FALSE(shares.empty());
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));

  KeptRows first, failing;
  failing.failAt = 3;
  const KrigingReport report =
      KrigeProperties(points, PlanarFrame(points), models, request, {&first, &failing}, {});
  EXPECT_EQ(report.status, KrigingStatus::kWriteFailed);
  EXPECT_EQ(report.failedWriter, 1);
  EXPECT_EQ(report.problem, "No space left on device");
  EXPECT_FALSE(first.finished);
  // Writes count from 0, so failing refuses its fourth. The writer first stands ahead of it in the
  // list and has already taken that run of rows, which makes 4, and nothing more is sent after the
  // failure.
  EXPECT_EQ(first.writes, 4);
}

TEST(GridKrigingTest, RequestsThatCannotRun) {
  const RunPoints points = RandomRunPoints(30, 6);
  const NestedModel exponential = ModelOf("1 Exp(100)");
  KrigingRequest simple = OnGrid(10, {0, 0, 100, 100});
  simple.kind = KrigingKind::kSimple;
  KrigingRequest quadrants = OnGrid(10, {0, 0, 100, 100});
  quadrants.perQuadrant = 2;
  // 100 / 1e-6 is 100000000 cells along a side, a hundred times the limit of 1000000, so the
  // refusal has to come from the counts before targets are laid out.
  KrigingRequest huge = OnGrid(1e-6, {0, 0, 100, 100});
  KrigingRequest crs = OnGrid(10, {0, 0, 100, 100});
  crs.crs = "EPSG:99999999";
  const struct {
    const char* name;
    KrigingRequest request;
    NestedModel model;
    const char* problem;
  } cases[] = {
      {"simple without a sill", simple, ModelOf("0.1 Nug + 1 Pow(1.5)"),
       "Simple kriging needs a model with a sill, and the model of A (0.1 Nug + 1 Pow(1.5)) has a "
       "Pow term: use ordinary or universal kriging."},
      {"no sill at all", OnGrid(10, {0, 0, 100, 100}), ModelOf("0 Nug + 0 Sph(10)"),
       "The model of A (0 Nug + 0 Sph(10)) has a sill of 0, so kriging has nothing to go on."},
      {"quadrants without a radius", quadrants, exponential,
       "The per-quadrant rule needs a search radius."},
      {"a grid too large", huge, exponential,
       "The kriging grid cannot be made: the grid of 100000000 x 100000000 cells is larger than "
       "kriging takes (at most 1000000 along a side and 4000000000 in all); choose larger "
       "cells."},
  };
  for (const auto& c : cases) {
    KeptRows kept;
    const KrigingReport report = KrigeKept(points, c.request, {c.model}, kept);
    EXPECT_EQ(report.status, KrigingStatus::kRefused) << c.name;
    EXPECT_EQ(report.problem, c.problem) << c.name;
    EXPECT_TRUE(kept.x.empty());
  }
  KeptRows kept;
  const KrigingReport unknown = KrigeKept(points, crs, {exponential}, kept);
  EXPECT_EQ(unknown.status, KrigingStatus::kRefused);
  // rfind with position 0 tests for a prefix. What follows the colon is GDAL's own wording, which
  // the test leaves open.
  EXPECT_EQ(unknown.problem.rfind("The coordinate reference system \"EPSG:99999999\" is not one "
                                  "GDAL knows: ",
                                  0),
            0u)
      << unknown.problem;
  // X and Y plus two columns for each of 14 properties make 30, one more than the 29 allowed,
  // while 13 properties take 28. KrigingRequestProblem gives the refusal text without a run.
  std::vector<std::vector<double>> fourteen(14, points.values[0]);
  const RunPoints many = PointsOf(points.x, points.y, fourteen);
  EXPECT_EQ(KrigingRequestProblem(OnGrid(10, {0, 0, 100, 100}), many, PlanarFrame(many),
                                  std::vector<NestedModel>(14, exponential)),
            "Kriging writes two columns per property beside X and Y, and a point file holds at "
            "most 29 columns: choose at most 13 properties, not 14.");
}

// A model without a sill (Pow) krigs by its semivariances; at a data
// point it returns the datum. A property without a model has no estimate,
// another with a missing value krigs from its other points.
TEST(GridKrigingTest, PowerModelsMissingValuesAndNotes) {
  const double nan = std::nan("");
  const RunPoints points = PointsOf({0, 100, 0, 100, 50, 50}, {0, 0, 100, 100, 50, 50},
                                    {{1, 2, 3, 4, 5, 7}, {1, nan, 3, 4, 2, 2}, {1, 1, 1, 1, 1, 1}});
  KrigingRequest request;
  // The target (30, 50) is 58.3 from (0, 0) and from (0, 100) and 20 from (50, 50), exactly the 3
  // places the minimum asks for; (100, 0) is 86 away. The target (100, 100) reaches only its own
  // point, since (50, 50) is 70.7 away. The third has no x.
  request.points.x = {100, 30, nan};
  request.points.y = {100, 50, 0};
  request.searchRadius = 60;
  request.minNeighbours = 3;
  KeptRows kept;
  const KrigingReport report = KrigeKept(
      points, request, {ModelOf("0.5 Pow(1.5)"), ModelOf("1 Exp(40)"), NestedModel()}, kept);
  ASSERT_EQ(report.status, KrigingStatus::kOk) << report.problem;
  EXPECT_TRUE(std::isnan(kept.prediction[0][0]));  // 1 point within 60 m of (100, 100)
  EXPECT_FALSE(std::isnan(kept.prediction[0][1]));
  EXPECT_TRUE(std::isnan(kept.prediction[0][2]));
  EXPECT_TRUE(std::isnan(kept.prediction[2][1]));
  // The target without an x is counted once for the run and left out of the properties' own
  // counts, which is why the notes for A and B speak of 1 target and not 2.
  EXPECT_EQ(report.withoutCoordinates, 1);
  EXPECT_EQ(report.properties[0].merged, 1);
  const std::vector<std::string> notes = KrigingNotes(report);
  const std::vector<std::string> expected = {
      "A kriged with 0.5 Pow(1.5) from all points within 60 m, at least 3.",
      "A: 1 point lay where another point lies and was merged into it, with the mean of their "
      "values.",
      "A: 1 target has no estimate, with too few points near it (all points within 60 m, at "
      "least 3).",
      "B kriged with 1 Exp(40) from all points within 60 m, at least 3.",
      "B: 1 point lay where another point lies and was merged into it, with the mean of their "
      "values.",
      "B: 1 target has no estimate, with too few points near it (all points within 60 m, at "
      "least 3).",
      "C has no model, so no target has an estimate of it.",
      "1 target point has no estimate, lacking a coordinate.",
  };
  EXPECT_EQ(notes, expected);

  KrigingRequest atPoints;
  atPoints.points.x = {0, 100, 50};
  atPoints.points.y = {100, 0, 50};
  KeptRows exact;
  ASSERT_EQ(KrigeKept(points, atPoints,
                      {ModelOf("0.5 Pow(1.5)"), ModelOf("1 Exp(40)"), NestedModel()}, exact)
                .status,
            KrigingStatus::kOk);
  EXPECT_NEAR(exact.prediction[0][0], 3, 1e-9);
  EXPECT_NEAR(exact.prediction[0][1], 2, 1e-9);
  EXPECT_NEAR(exact.prediction[0][2], 6, 1e-9);  // the merged mean of 5 and 7
  // The model has no nugget, so at a datum nothing is uncertain and the variance falls to 0 up to
  // rounding.
  EXPECT_NEAR(exact.variance[0][0], 0, 1e-9);
}

}  // namespace
