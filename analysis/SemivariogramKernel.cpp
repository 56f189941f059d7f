#include "analysis/SemivariogramKernel.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

int32_t NoClassSlots(int32_t classes) { return classes <= INT32_MAX - 16 ? 16 : 1; }

// On x86-64 the two loops are compiled for several vector units and the
// widest one present is chosen at load time. SSE4.1 is the least that rounds
// up in a vector instruction; without it ceil becomes a call per pair.
#if defined(__x86_64__)
#define DALK_VECTOR_CLONES(...) __attribute__((target_clones(__VA_ARGS__)))
#else
#define DALK_VECTOR_CLONES(...)
#endif

namespace {

// Pairs per block handed from the classifying thread to the accumulating one:
// large enough that waking the other thread costs little, small enough that
// the two class buffers stay in cache.
constexpr int64_t kBlockPairs = int64_t{1} << 16;
// Below this many pairs a helper thread costs more than it saves.
constexpr int64_t kThreadedMinPairs = int64_t{1} << 20;

// Four doubles added lane by lane; each lane is its own sum, so this is the
// same sequence of additions as four scalar sums. Loaded and stored with
// memcpy: the arrays are only aligned for double.
typedef double Lanes4 __attribute__((vector_size(32)));
// Four pair counts, one per property lane.
typedef int64_t Count4 __attribute__((vector_size(32)));

// The class of the pairs (i, j), j = i + 1 .. n - 1, into classes[j - i - 1];
// for a pair without class one of the entries K .. K + noClassMask. Branch-free
// so that it vectorises: every value is formed with the same correctly rounded
// operations as the plain loop, and a pair's class is converted to an integer
// only once it is known to lie in 0 .. K + noClassMask.
DALK_VECTOR_CLONES("avx512f", "avx2", "sse4.1", "default")
void ClassifyRow(const double* x, const double* y, int32_t n, int32_t i, const LagRule& rule,
                 int32_t noClassMask, int32_t* classes) {
  const double xi = x[i];
  const double yi = y[i];
  const double interval = rule.interval;
  const double halfBand = rule.halfBand;
  const double maxDistance = rule.maxDistance;
  const int32_t firstNone = rule.classes;
  for (int32_t j = i + 1; j < n; ++j) {
    const double none = firstNone + (j & noClassMask);
    const double dy = yi - y[j];
    const double dx = xi - x[j];
    const double d = std::sqrt(dy * dy + dx * dx);
    const double c = std::ceil(d / interval);
    const double below = c - 1.0;
    double k = (c * interval - d < halfBand) ? c : none;
    k = (d - below * interval <= halfBand) ? below : k;
    // Class -1 (coincident points with a wide band) counts as no class.
    k = (d < maxDistance && k >= 0.0) ? k : none;
    classes[j - i - 1] = static_cast<int32_t>(k);
  }
}

// Adds the pairs (i, j), j = i + 1 .. n - 1, to their classes in j order.
// No value may be missing.
DALK_VECTOR_CLONES("avx2", "default")
void AccumulateRow(const double* values, int32_t lanes, int32_t n, int32_t i,
                   const int32_t* classes, int64_t* counts, double* sums) {
  const double* vi = values + static_cast<int64_t>(i) * lanes;
  const double* vj = vi + lanes;
  const int32_t pairs = n - i - 1;
  Lanes4 a, b, sum;
  if (lanes == 4) {
    std::memcpy(&a, vi, sizeof a);
    for (int32_t t = 0; t < pairs; ++t, vj += 4) {
      const int64_t k = classes[t];
      counts[k] += 1;
      std::memcpy(&b, vj, sizeof b);
      std::memcpy(&sum, sums + k * 4, sizeof sum);
      const Lanes4 e = a - b;
      sum += e * e;
      std::memcpy(sums + k * 4, &sum, sizeof sum);
    }
    return;
  }
  for (int32_t t = 0; t < pairs; ++t, vj += lanes) {
    const int64_t k = classes[t];
    counts[k] += 1;
    for (int32_t q = 0; q < lanes; q += 4) {
      std::memcpy(&a, vi + q, sizeof a);
      std::memcpy(&b, vj + q, sizeof b);
      std::memcpy(&sum, sums + k * lanes + q, sizeof sum);
      const Lanes4 e = a - b;
      sum += e * e;
      std::memcpy(sums + k * lanes + q, &sum, sizeof sum);
    }
  }
}

// One pair's contribution to four property lanes when values may be missing
// (NaN). The difference of a pair with a missing value is NaN; it is replaced
// by 0, whose square adds nothing to a sum (the sums are never -0), and the
// pair is not counted for that property. Every other pair adds exactly what
// AccumulateRow adds.
inline void AddLanesWithMissing(const Lanes4& a, const double* vj, double* sums,
                                int64_t* valuePairs) {
  Lanes4 b, sum;
  Count4 valid;
  std::memcpy(&b, vj, sizeof b);
  std::memcpy(&sum, sums, sizeof sum);
  std::memcpy(&valid, valuePairs, sizeof valid);
  const Lanes4 difference = a - b;
  const Count4 numbers = difference == difference;  // -1 where both values are numbers
  const Lanes4 e = numbers ? difference : Lanes4{};
  sum += e * e;
  valid -= numbers;
  std::memcpy(sums, &sum, sizeof sum);
  std::memcpy(valuePairs, &valid, sizeof valid);
}

// As AccumulateRow, where values may be missing (NaN): also counts per class
// and property the pairs whose two values are numbers.
DALK_VECTOR_CLONES("avx2", "default")
void AccumulateRowWithMissing(const double* values, int32_t lanes, int32_t n, int32_t i,
                              const int32_t* classes, int64_t* counts, double* sums,
                              int64_t* valuePairs) {
  const double* vi = values + static_cast<int64_t>(i) * lanes;
  const double* vj = vi + lanes;
  const int32_t pairs = n - i - 1;
  Lanes4 a;
  if (lanes == 4) {
    std::memcpy(&a, vi, sizeof a);
    for (int32_t t = 0; t < pairs; ++t, vj += 4) {
      const int64_t k = classes[t];
      counts[k] += 1;
      AddLanesWithMissing(a, vj, sums + k * 4, valuePairs + k * 4);
    }
    return;
  }
  for (int32_t t = 0; t < pairs; ++t, vj += lanes) {
    const int64_t k = classes[t];
    counts[k] += 1;
    for (int32_t q = 0; q < lanes; q += 4) {
      std::memcpy(&a, vi + q, sizeof a);
      AddLanesWithMissing(a, vj + q, sums + k * lanes + q, valuePairs + k * lanes + q);
    }
  }
}

int64_t RowPairs(int32_t n, int32_t i) { return n - 1 - i; }

// The end of the block of rows that starts at `begin`: rows are added until
// the block holds kBlockPairs pairs or the rows run out.
int32_t BlockEnd(int32_t n, int32_t begin) {
  int64_t pairs = 0;
  int32_t end = begin;
  while (end + 1 < n && pairs < kBlockPairs) pairs += RowPairs(n, end++);
  return end;
}

void ClassifyRows(const PairPoints& points, const LagRule& rule, int32_t begin, int32_t end,
                  int32_t* classes) {
  for (int32_t i = begin; i < end; ++i) {
    ClassifyRow(points.x, points.y, points.count, i, rule, NoClassSlots(rule.classes) - 1, classes);
    classes += RowPairs(points.count, i);
  }
}

void AccumulateRows(const PairPoints& points, int32_t begin, int32_t end, const int32_t* classes,
                    const PairSums& out) {
  for (int32_t i = begin; i < end; ++i) {
    if (out.valuePairs != nullptr) {
      AccumulateRowWithMissing(points.values, points.lanes, points.count, i, classes, out.counts,
                               out.sums, out.valuePairs);
    } else {
      AccumulateRow(points.values, points.lanes, points.count, i, classes, out.counts, out.sums);
    }
    classes += RowPairs(points.count, i);
  }
}

// One block's classes, passed from the helper thread to the caller.
struct Block {
  int32_t begin = 0;
  int32_t end = 0;
  std::unique_ptr<int32_t[]> classes;
};

// The helper thread classifies block b into slot b % 2 while the calling
// thread accumulates block b - 1 from the other slot. `ready` counts the
// blocks classified, `done` the blocks accumulated; each side waits on the
// other's counter, so a slot is never read and written at the same time.
class Pipeline {
 public:
  Pipeline(const PairPoints& points, const LagRule& rule, int64_t capacity)
      : points_(points), rule_(rule) {
    for (Block& block : slots_) block.classes.reset(new int32_t[capacity]);
  }

  void Run(const PairSums& out) {
    std::thread helper([this] { Classify(); });
    for (int64_t b = 0;; ++b) {
      WaitUntilAbove(ready_, b);
      const Block& block = slots_[b % 2];
      if (block.begin == block.end) break;
      AccumulateRows(points_, block.begin, block.end, block.classes.get(), out);
      done_.store(b + 1, std::memory_order_release);
      done_.notify_one();
    }
    helper.join();
  }

 private:
  static void WaitUntilAbove(const std::atomic<int64_t>& counter, int64_t value) {
    int64_t seen = counter.load(std::memory_order_acquire);
    while (seen <= value) {
      counter.wait(seen, std::memory_order_acquire);
      seen = counter.load(std::memory_order_acquire);
    }
  }

  // Ends with an empty block, which tells the caller that all are done.
  void Classify() {
    int32_t begin = 0;
    for (int64_t b = 0;; ++b) {
      if (b >= 2) WaitUntilAbove(done_, b - 2);
      Block& block = slots_[b % 2];
      const int32_t end = begin + 1 < points_.count ? BlockEnd(points_.count, begin) : begin;
      block.begin = begin;
      block.end = end;
      ClassifyRows(points_, rule_, begin, end, block.classes.get());
      ready_.store(b + 1, std::memory_order_release);
      ready_.notify_one();
      if (begin == end) return;
      begin = end;
    }
  }

  const PairPoints& points_;
  const LagRule& rule_;
  Block slots_[2];
  std::atomic<int64_t> ready_{0};
  std::atomic<int64_t> done_{0};
};

}  // namespace

void AccumulatePairs(const PairPoints& points, const LagRule& rule, const PairSums& out) {
  const int32_t n = points.count;
  if (n < 2) return;
  const int64_t totalPairs = int64_t{n} * (n - 1) / 2;
  if (totalPairs >= kThreadedMinPairs && std::thread::hardware_concurrency() > 1) {
    // A block holds fewer than kBlockPairs pairs before its last row.
    Pipeline pipeline(points, rule, kBlockPairs + n);
    try {
      pipeline.Run(out);
      return;
    } catch (const std::system_error&) {
      // No thread could be started; nothing has been accumulated yet.
    }
  }
  std::unique_ptr<int32_t[]> classes(new int32_t[n]);
  for (int32_t i = 0; i + 1 < n; ++i) {
    ClassifyRow(points.x, points.y, n, i, rule, NoClassSlots(rule.classes) - 1, classes.get());
    AccumulateRows(points, i, i + 1, classes.get(), out);
  }
}
