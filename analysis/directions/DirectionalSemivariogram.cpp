/*
 * Splits the classes of one pass over the point pairs into one semivariogram per azimuth. The
 * public function delegates to DirectionSplit, which allocates arrays for the classes of all
 * directions, has the kernel fill them and copies out one block per direction. A status passed by
 * reference is set ahead of each stage, so that the handler for std::bad_alloc can tell which
 * stage did not fit. The points move down this chain into the kernel, so what the results need
 * from them is read first.
 */
#include "analysis/directions/DirectionalSemivariogram.h"

#include <cstring>
#include <new>
#include <utility>

#include "analysis/kernel/PackedPoints.h"

// Runs the kernel over the D x K classes of all directions at once, then
// hands each direction its own K classes as a Semivariogram.
class DirectionSplit {
 public:
  // On std::bad_alloc, `outOfMemory` says what did not fit.
  static SemivariogramStatus Run(RunPoints points, const LagRule& rule,
                                 const RunDirections& directions,
                                 std::vector<Semivariogram>& results, const RunControl& control,
                                 PairPath path, SemivariogramStatus& outOfMemory) {
    results.clear();
    const int32_t count = static_cast<int32_t>(directions.azimuths.size());
    const int32_t lanes = LanesFor(points.properties());
    // The product fits int32_t because CheckLagRule has already bounded it with the direction
    // count. Four directions of 8 classes give 32 entries, of which direction d owns 8d to 8d + 7.
    const int32_t entries = count * rule.classes;
    const int64_t slots = int64_t{entries} + NoClassSlots(entries);
    ZeroedBuffer<int64_t> counts;
    ZeroedBuffer<double> sums;
    ZeroedBuffer<int64_t> valuePairs;
    if (!counts.Allocate(slots) || !sums.Allocate(slots * lanes)) throw std::bad_alloc();
    // Without missing values this buffer stays null, which Direction reads as the sign to give its
    // result none.
    if (points.missingValues && !valuePairs.Allocate(slots * lanes)) throw std::bad_alloc();

    // Holds what the directions have in common. It must be filled before the points are moved from
    // below.
    Semivariogram shared;
    shared.rule_ = rule;
    shared.lanes_ = lanes;
    shared.points_ = points.count();
    shared.names_ = points.names;
    shared.variances_ = points.variances;
    shared.leftOut_ = points.leftOut;

    outOfMemory = SemivariogramStatus::kPointsOutOfMemory;
    const std::vector<PairDirection> pairDirections = PairDirectionsOf(directions);
    // The run's copies of the points go to the kernel (see Semivariogram.cpp).
    std::vector<int32_t>().swap(points.rows);
    PackedPoints packed(std::move(points.x), std::move(points.y), std::move(points.values),
                        points.missingValues);
    bool anyPairClassed = false;
    PairSums out;
    out.counts = counts.get();
    out.sums = sums.get();
    out.valuePairs = valuePairs.get();
    out.anyPairClassed = &anyPairClassed;
    // The pair loop's arrays grow with the points, and with missing values
    // by their patterns also with the classes.
    if (points.missingValues) outOfMemory = SemivariogramStatus::kPairsOutOfMemory;
    if (!AccumulateDirectionalPairs(packed.GiveUp(), rule, {pairDirections.data(), count}, out,
                                    control, path)) {
      // The results are still empty from the clear at the top, as a cancelled run promises.
      return SemivariogramStatus::kCancelled;
    }
    // Back to the general status, because the copies made per direction can run out of memory too.
    outOfMemory = SemivariogramStatus::kOutOfMemory;
    shared.anyPairClassed_ = anyPairClassed;
    for (int32_t d = 0; d < count; ++d) {
      results.push_back(Direction(shared, d, counts, sums, valuePairs));
    }
    return SemivariogramStatus::kOk;
  }

 private:
  // Direction d's classes, copied out of the D x K classes of the run.
  static Semivariogram Direction(const Semivariogram& shared, int32_t d,
                                 const ZeroedBuffer<int64_t>& counts,
                                 const ZeroedBuffer<double>& sums,
                                 const ZeroedBuffer<int64_t>& valuePairs) {
    Semivariogram result;
    result.rule_ = shared.rule_;
    result.lanes_ = shared.lanes_;
    result.points_ = shared.points_;
    result.names_ = shared.names_;
    result.variances_ = shared.variances_;
    result.leftOut_ = shared.leftOut_;
    result.anyPairClassed_ = shared.anyPairClassed_;
    const int32_t classes = shared.rule_.classes;
    const int64_t slots = int64_t{classes} + NoClassSlots(classes);
    // Skips the classes of the d directions before this one. With 8 classes and 3 lanes, direction
    // 2 starts at count 16 and at sum 48.
    const int64_t first = int64_t{d} * classes;
    const size_t lanes = static_cast<size_t>(shared.lanes_);
    if (!result.counts_.Allocate(slots) || !result.sums_.Allocate(slots * shared.lanes_)) {
      throw std::bad_alloc();
    }
    // Only the classes are copied. The extra slots at the end of the run's arrays belong to no
    // direction.
    std::memcpy(result.counts_.get(), counts.get() + first,
                sizeof(int64_t) * static_cast<size_t>(classes));
    std::memcpy(result.sums_.get(), sums.get() + first * shared.lanes_,
                sizeof(double) * lanes * static_cast<size_t>(classes));
    if (valuePairs.get() != nullptr) {
      if (!result.valuePairs_.Allocate(slots * shared.lanes_)) throw std::bad_alloc();
      std::memcpy(result.valuePairs_.get(), valuePairs.get() + first * shared.lanes_,
                  sizeof(int64_t) * lanes * static_cast<size_t>(classes));
    }
    return result;
  }
};

SemivariogramStatus ComputeDirectionalSemivariograms(RunPoints points, const LagRule& rule,
                                                     const RunDirections& directions,
                                                     std::vector<Semivariogram>& results,
                                                     const RunControl& control, PairPath path) {
  // What did not fit, as far as the run has come.
  SemivariogramStatus outOfMemory = SemivariogramStatus::kOutOfMemory;
  try {
    return DirectionSplit::Run(std::move(points), rule, directions, results, control, path,
                               outOfMemory);
  } catch (const std::bad_alloc&) {
    // Some directions may already have been added when memory ran out, and the caller must not get
    // a partial list.
    results.clear();
    return outOfMemory;
  }
}
