// Speed of the anisotropy estimate for 2,000 points: a generated field with
// a known anisotropy, its semivariogram map made beforehand (the map is the
// run's work, not the estimate's), then the estimate alone. A 21 x 21 map
// (cells of 2 m up to 20 m) as the default lag parameters give, and a finer
// 41 x 41 one (1 m cells). Target: well under a second each.
// The last case adds the map made by the plain loop over all ordered pairs,
// for scale.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/PointsAnisotropy.h"
#include "analysis/testing/SemivariogramMapLoop.h"

namespace {

constexpr int kPoints = 2000;
constexpr double kMaxDistance = 20;

const std::vector<FieldPoint>& Points() {
  static const std::vector<FieldPoint> points = [] {
    AnisotropicModel model;
    model.model = {VariogramModelKind::kExponential, 0.1, 1.0, 5};
    model.azimuth = 35;
    model.ratio = 0.5;
    return AnisotropicField(model, kPoints, 100, 7);
  }();
  return points;
}

void BM_Estimate(benchmark::State& state) {
  const double interval = kMaxDistance / static_cast<double>(state.range(0));
  const std::vector<FieldPoint>& points = Points();
  const VariogramFit omni =
      OmnidirectionalFit(points, interval, kMaxDistance, VariogramModelKind::kExponential);
  const std::vector<MapCell> cells = SemivariogramMapLoop(points, interval, kMaxDistance);
  const double variance = SampleVariance(points);
  for (auto _ : state) {
    AnisotropyEstimate estimate = EstimateAnisotropy(cells, interval, variance, omni);
    benchmark::DoNotOptimize(estimate);
  }
  state.counters["cells"] = static_cast<double>(cells.size());
}
BENCHMARK(BM_Estimate)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_PlainMapAndEstimate(benchmark::State& state) {
  const double interval = kMaxDistance / 10;
  const std::vector<FieldPoint>& points = Points();
  const VariogramFit omni =
      OmnidirectionalFit(points, interval, kMaxDistance, VariogramModelKind::kExponential);
  for (auto _ : state) {
    AnisotropyEstimate estimate = EstimateFromPoints(points, interval, kMaxDistance, omni);
    benchmark::DoNotOptimize(estimate);
  }
}
BENCHMARK(BM_PlainMapAndEstimate)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
