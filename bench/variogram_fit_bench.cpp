// Speed of a variogram model fit on 100 lag classes: an exponential
// structure with a nugget and some noise, pair counts rising with the lag
// as in a real run. One fit per model, and the best of the three.
// Target: a fit well under 10 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/fit/ResultFits.h"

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

void BM_Fit(benchmark::State& state, ModelChoice choice) {
  const std::vector<VariogramClass> classes = HundredClasses();
  for (auto _ : state) {
    VariogramFit fit = FitModelChoice(classes, choice);
    benchmark::DoNotOptimize(fit);
  }
}
BENCHMARK_CAPTURE(BM_Fit, spherical, ModelChoice::kSpherical)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, exponential, ModelChoice::kExponential)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, gaussian, ModelChoice::kGaussian)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Fit, best, ModelChoice::kBest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
