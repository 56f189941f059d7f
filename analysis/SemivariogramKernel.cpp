#include "analysis/SemivariogramKernel.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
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

// Adds one pair's squared differences of four lanes to `sums`, where values
// may be missing (NaN). The difference of a pair with a missing value is NaN;
// it is replaced by 0, whose square adds nothing to a sum (the sums are never
// -0). Every other pair adds exactly what AccumulateRow adds.
inline void AddLanesWithMissing(const Lanes4& a, const double* vj, double* sums) {
  Lanes4 b, sum;
  std::memcpy(&b, vj, sizeof b);
  std::memcpy(&sum, sums, sizeof sum);
  const Lanes4 difference = a - b;
  const Lanes4 e = difference == difference ? difference : Lanes4{};
  sum += e * e;
  std::memcpy(sums, &sum, sizeof sum);
}

// As AccumulateRow, where values may be missing. Instead of the pairs per
// class it counts, per class and group of four lanes, the pairs by the
// pattern of lanes whose values are numbers in both points (16 entries from
// (k * groups + g) * 16): one scalar addition per pair and group, as cheap as
// AccumulateRow's count. SettlePatterns turns them into the pair counts.
DALK_VECTOR_CLONES("avx2", "default")
void AccumulateRowWithMissing(const double* values, const uint8_t* present, int32_t lanes,
                              int32_t n, int32_t i, const int32_t* classes, double* sums,
                              int64_t* patterns) {
  const int32_t groups = lanes / 4;
  const double* vi = values + static_cast<int64_t>(i) * lanes;
  const double* vj = vi + lanes;
  const uint8_t* presentI = present + static_cast<int64_t>(i) * groups;
  const uint8_t* presentJ = presentI + groups;
  const int32_t pairs = n - i - 1;
  Lanes4 a;
  if (lanes == 4) {
    std::memcpy(&a, vi, sizeof a);
    const unsigned lanesOfI = presentI[0];
    for (int32_t t = 0; t < pairs; ++t, vj += 4) {
      const int64_t k = classes[t];
      patterns[k * 16 + (lanesOfI & presentJ[t])] += 1;
      AddLanesWithMissing(a, vj, sums + k * 4);
    }
    return;
  }
  for (int32_t t = 0; t < pairs; ++t, vj += lanes, presentJ += groups) {
    const int64_t k = classes[t];
    for (int32_t g = 0; g < groups; ++g) {
      patterns[(k * groups + g) * 16 + (presentI[g] & presentJ[g])] += 1;
      std::memcpy(&a, vi + 4 * g, sizeof a);
      AddLanesWithMissing(a, vj + 4 * g, sums + k * lanes + 4 * g);
    }
  }
}

// Adds the pattern counts of `slots` class entries to the pairs per class
// (every pattern of group 0) and per class and lane (the patterns with the
// lane's bit).
void SettlePatterns(const int64_t* patterns, int64_t slots, int32_t lanes, int64_t* counts,
                    int64_t* valuePairs) {
  const int32_t groups = lanes / 4;
  for (int64_t k = 0; k < slots; ++k) {
    for (int32_t g = 0; g < groups; ++g) {
      const int64_t* byPattern = patterns + (k * groups + g) * 16;
      int64_t lanePairs[4] = {0, 0, 0, 0};
      int64_t pairs = 0;
      for (unsigned pattern = 0; pattern < 16; ++pattern) {
        pairs += byPattern[pattern];
        for (int l = 0; l < 4; ++l) {
          if (pattern >> l & 1) lanePairs[l] += byPattern[pattern];
        }
      }
      if (pairs == 0) continue;
      if (g == 0) counts[k] += pairs;
      for (int l = 0; l < 4; ++l) valuePairs[k * lanes + 4 * g + l] += lanePairs[l];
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

// Where the rows are added up: the caller's arrays and, when values are
// missing, the pattern counts (AccumulateRowWithMissing).
struct RowSums {
  int64_t* counts;
  double* sums;
  int64_t* patterns;  // null when no value is missing
};

void AccumulateRows(const PairPoints& points, int32_t begin, int32_t end, const int32_t* classes,
                    const RowSums& out) {
  for (int32_t i = begin; i < end; ++i) {
    if (out.patterns != nullptr) {
      AccumulateRowWithMissing(points.values, points.present, points.lanes, points.count, i,
                               classes, out.sums, out.patterns);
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

  void Run(const RowSums& out) {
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

// Every pair of points: on two threads when there are enough of them.
void AddAllPairs(const PairPoints& points, const LagRule& rule, const RowSums& out) {
  const int32_t n = points.count;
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

}  // namespace

void AccumulatePairs(const PairPoints& points, const LagRule& rule, const PairSums& out) {
  const int32_t n = points.count;
  if (n < 2) return;
  RowSums rows{out.counts, out.sums, nullptr};
  std::unique_ptr<int64_t[], decltype(&std::free)> patterns(nullptr, &std::free);
  const int64_t slots = int64_t{rule.classes} + NoClassSlots(rule.classes);
  if (out.valuePairs != nullptr) {
    const int64_t entries = slots * (points.lanes / 4) * 16;
    patterns.reset(
        static_cast<int64_t*>(std::calloc(static_cast<size_t>(entries), sizeof(int64_t))));
    if (!patterns) throw std::bad_alloc();
    rows.patterns = patterns.get();
  }
  AddAllPairs(points, rule, rows);
  if (rows.patterns != nullptr) {
    SettlePatterns(rows.patterns, slots, points.lanes, out.counts, out.valuePairs);
  }
}
