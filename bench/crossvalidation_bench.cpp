// Speed of leave-one-out cross-validation by ordinary kriging: 1,000 points
// with all other points as neighbourhood (one factorisation, the closed
// form), and 100,000 points with their 32 nearest each (one small system
// per point, on every core). Targets: well under a second, and under a
// minute on 2 cores.
#include <benchmark/benchmark.h>

#include <random>

#include "analysis/kriging/CrossValidation.h"

namespace {

// Points uniform over 10 km x 8 km with a smooth value and noise, so that
// the figures printed as counters are those of a real structure.
PropertyPoints Field(int n) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> unit(0, 1);
  std::normal_distribution<double> noise(0, 0.3);
  PropertyPoints points;
  for (int i = 0; i < n; ++i) {
    const double x = 10000 * unit(random), y = 8000 * unit(random);
    points.x.push_back(x);
    points.y.push_back(y);
    points.value.push_back(std::sin(x / 900) + std::cos(y / 700) + noise(random));
  }
  return points;
}

void BM_CrossValidation(benchmark::State& state) {
  const PropertyPoints points = Field(static_cast<int>(state.range(0)));
  const VariogramModel model{VariogramModelKind::kExponential, 0.09, 1.0, 500};
  CrossValidation cv;
  for (auto _ : state) {
    cv = CrossValidate(points, model, static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(cv);
  }
  state.counters["MSSE"] = cv.figures.msse;
  state.counters["RMSE"] = cv.figures.rmse;
  state.counters["ok"] = cv.status == CrossValidationStatus::kOk;
}
// Points, neighbours (0: all).
BENCHMARK(BM_CrossValidation)->Args({1000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
// K = n - 1 is all other points: the global factorisation.
BENCHMARK(BM_CrossValidation)
    ->Args({5001, 5000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_CrossValidation)
    ->Args({100000, 32})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
