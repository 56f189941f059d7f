// The semivariograms of the chosen properties of a point table: per lag class
// the number of point pairs and, per property, the sum of their squared
// differences, plus what the result file needs beside them. Standard library
// only, no file is touched: the run around it lives in SemivariogramRun.h.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "analysis/LeftOutCells.h"
#include "analysis/RunControl.h"
#include "analysis/SemivariogramKernel.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

enum class SemivariogramStatus {
  Ok,
  NoProperty,         // no column has the selection flag 1
  ZeroInterval,       // no lag class can be formed
  InvalidParameters,  // a parameter is negative
  NotFinite,          // a parameter is infinite or NaN: defaults of a vast extent overflowed
  TooManyClasses,     // ceil(maxDistance / interval) + 1 does not fit 32 bits
  OutOfMemory,        // the working arrays cannot be allocated
  ValuesTooLarge,     // a chosen property's squared differences could overflow (PropertyOverflow.h)
  Cancelled,          // the run was stopped through its RunControl
};

// Releases memory from std::calloc.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

struct Semivariogram {
  LagRule rule;                   // interval, half band, maximum distance, K
  int32_t points = 0;             // n: the points with both coordinates
  int32_t lanes = 0;              // accumulators per class: P rounded up to a multiple of 4
  std::vector<CString> names;     // the chosen properties, ascending column order
  std::vector<double> variances;  // sample variances of their numbers over the n points
  // K + NoClassSlots(K) entries; those from K on hold the pairs without
  // class. Zeroed by calloc, so classes no pair reaches cost no memory.
  std::unique_ptr<int64_t[], FreeDeleter> counts;
  // (K + NoClassSlots(K)) x lanes, class-major: the sum of property p over
  // class k at k * lanes + p.
  std::unique_ptr<double[], FreeDeleter> sums;
  // Laid out as `sums`: the pairs of class k whose two values of property p
  // are numbers. Null when no chosen column has a missing cell: every pair
  // of a class then counts for every property.
  std::unique_ptr<int64_t[], FreeDeleter> valuePairs;
  LeftOutCells leftOut;  // what missing cells left out of the run

  int32_t Classes() const { return rule.classes; }
  int32_t Properties() const { return static_cast<int32_t>(names.size()); }
  double Sum(int32_t k, int32_t p) const { return sums[int64_t{k} * lanes + p]; }
  // The pairs that property p's sum in class k was formed over.
  int64_t ValuePairs(int32_t k, int32_t p) const {
    return valuePairs ? valuePairs[int64_t{k} * lanes + p] : counts[k];
  }
};

// The lag rule of the three parameters (metres, widened from float) and the
// number of chosen properties, or the reason no run can be made (OutOfMemory
// when the class arrays would need more memory than the machine has,
// ValuesTooLarge when a chosen property's values are too large to square and
// sum). Allocates nothing but a few numbers per chosen property; reads every
// row once.
SemivariogramStatus CheckSemivariogram(const CDataFile& data, float interval, float bandWidth,
                                       float maxDistance, LagRule* rule);

// Checks as above, allocates the working arrays (OutOfMemory when they cannot
// be had) and runs over every pair of points of `data` that have both
// coordinates, taken in planar metres; a missing property value leaves its
// pairs out of that property alone. `result` is complete when Ok is returned.
// Reports progress to and stops on `control` (Cancelled); `path` chooses how
// the pairs are found, for tests and benchmarks.
SemivariogramStatus ComputeSemivariogram(const CDataFile& data, float interval, float bandWidth,
                                         float maxDistance, Semivariogram& result,
                                         const RunControl& control = {},
                                         PairPath path = PairPath::Chosen);
