// Speed of a variogram model fit on 100 lag classes: an exponential
// structure with a nugget and some noise, pair counts rising with the lag
// as in a real run. One fit per kind as dalk-batch --fit names it: the
// three of one structure searched over their range alone, Best Fit over
// every one-structure kind, Mat with kappa fitted (a grid over range and
// kappa) or fixed, Pow and Hol, two structures (a grid over both ranges,
// Mat's kappa a third or fourth axis) and one with fixed parts.
// Target: a fit well under 10 ms, Best Fit and two structures with a
// fitted kappa under a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/fit/NestedFit.h"

namespace {

std::vector<VariogramClass> HundredClasses() {
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<VariogramClass> classes;
  for (int k = 0; k < 100; ++k) {
    const double lag = 25.0 * k;
    const double gamma = 0.4 + 2.1 * (1 - std::exp(-lag / 600));
    classes.push_back({lag, 200.0 + 40 * k, gamma * (1 + noise(random))});
  }
  return classes;
}

void BM_Fit(benchmark::State& state, const char* kinds, const char* fixed) {
  const std::vector<VariogramClass> classes = HundredClasses();
  FitRequest request;
  std::string error;
  if (!ParseFitKinds(kinds, request, error) || !ParseFixedParts(fixed, request.fixed, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    VariogramFit fit = FitRequested(classes, request);
    benchmark::DoNotOptimize(fit);
  }
}
BENCHMARK_CAPTURE(BM_Fit, spherical, "sph", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, exponential, "exp", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, gaussian, "gau", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, best, "best", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, matern, "mat", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, matern_kappa_fixed, "mat:1.5", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, power, "pow", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, hole, "hol", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, sph_sph, "sph+sph", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, exp_sph, "exp+sph", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, mat_sph, "mat+sph", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, mat_mat, "mat+mat", "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, sph_fixed_nugget_range, "sph", "nugget=0,range=800")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
