// Speed of the anisotropy estimate: generated fields with a known
// anisotropy of 500, 1,000 and 2,000 points (kMaxVecchiaPoints, beyond which
// the likelihood thins the points), exponential and Matern (whose shape the
// likelihood reads from a table), the omnidirectional fit made beforehand.
// Target: a few seconds at most for the largest.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/anisotropy/AnisotropyEstimate.h"
#include "analysis/fit/NestedFit.h"
#include "analysis/testing/AnisotropicField.h"
#include "analysis/testing/DirectionalByHand.h"
#include "analysis/testing/PointsAnisotropy.h"

namespace {

constexpr double kInterval = 2, kMaxDistance = 20;

std::vector<FieldPoint> Points(int count) {
  AnisotropicModel model;
  model.model = {VariogramModelKind::kExponential, 0.1, 1.0, 5};
  model.azimuth = 35;
  model.ratio = 0.5;
  return AnisotropicField(model, count, 100, 7);
}

void BM_Estimate(benchmark::State& state, const char* kinds) {
  const std::vector<FieldPoint> points = Points(static_cast<int>(state.range(0)));
  FitRequest request;
  std::string error;
  ParseFitKinds(kinds, request, error);
  const VariogramFit omni =
      FitRequested(DirectionalClasses(points, kInterval, kMaxDistance, 0, 90), request);
  const PropertyPoints property = PropertyPointsOfField(points);
  for (auto _ : state) {
    AnisotropyEstimate estimate = EstimateAnisotropy(property, omni);
    benchmark::DoNotOptimize(estimate);
  }
}
BENCHMARK_CAPTURE(BM_Estimate, exp, "exp")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Estimate, mat, "mat")->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
