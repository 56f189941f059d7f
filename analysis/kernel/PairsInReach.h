// The partners of a row from a neighbourhood list that holds their
// coordinates in single precision, relative to the centre of the list's
// cell: 8 bytes a partner instead of 16, as the lists are read from memory
// for every row. Single precision only sorts the pairs: those certainly out
// of reach are set aside, and a pair's class is taken from its single-
// precision distance only where no class edge lies within the distance's
// error bound; the few others are classified from the points' own double
// coordinates. Every pair gets the class LagClassOf gives the plain loop's
// distance, bit for bit.
#pragma once

#include <cstdint>

#include "analysis/kernel/NeighbourhoodBands.h"
#include "analysis/kernel/PairAccumulation.h"
#include "analysis/kernel/SemivariogramKernel.h"

// A row: its point's coordinates, in double and, less the centre of its
// cell, in single precision.
struct FloatRow {
  double x = 0;
  double y = 0;
  float fx = 0;
  float fy = 0;
};

// The bound on the difference between a pair's distance from single-
// precision offsets and the plain loop's, for points within 1.5 cells of
// the centre on either axis (cells of side `side`, metres), and the squared
// single-precision distance from which a pair is certainly out of reach.
// `singleEdges`: whether the distances to the class edges may be worked out
// in single precision too, for a rule whose interval and bands span at most
// about a cell.
struct FloatReach {
  double tolerance = 0;
  float farSquare = 0;
  bool singleEdges = false;
};
FloatReach FloatReachOf(double side, const LagRule& rule);

// Whether single-precision offsets keep their bound for cells of `side`:
// the squares neither overflow nor lose their precision below the normal range.
bool FloatOffsetsFit(double side);

// The partners per call of FindNearPartners at most.
constexpr int32_t kNearChunk = 512;

// The loops that do the work: written by hand for AVX-512 (with VL) or for
// AVX2, or plain loops that the compiler makes vector loops of. All give
// the same pairs; by default those of the chosen unit, which the processor
// must have.

// Of the `count` (at most kNearChunk) list entries with offsets x[t], y[t]
// and neighbourhood offsets offsets[t]: the positions of those not
// certainly out of reach, in list order, and their squared single-
// precision distances; returns how many. `positions` and `squares` have
// room for count + 16.
template <typename Offset>
int32_t FindNearPartners(const FloatRow& row, const float* x, const float* y, const Offset* offsets,
                         int32_t count, const NeighbourhoodBands& bands, const FloatReach& reach,
                         int32_t* positions, float* squares, VectorUnit loops = ChosenVectorUnit());

// The classes of `count` partners that FindNearPartners gave, into
// classes[c] (K for a pair without class): from the squared distances where
// that is certain, else from the points' coordinates px, py at their
// positions, as ClassifyPairs classes them. `classes` has room for count + 8.
void ClassifyNearPartners(const FloatRow& row, const float* squares, const int32_t* positions,
                          int32_t count, const double* px, const double* py, const LagRule& rule,
                          const FloatReach& reach, int32_t* classes,
                          VectorUnit loops = ChosenVectorUnit());

// The entries {position, class} of the `count` (at most kNearChunk) list
// entries, as FindNearPartners and ClassifyNearPartners give them, of the
// pairs with a class, in list order; returns how many. `out` has room for
// count + 8 entries.
template <typename Offset>
int32_t KeepNearPartners(const FloatRow& row, const float* x, const float* y, const Offset* offsets,
                         int32_t count, const NeighbourhoodBands& bands, const double* px,
                         const double* py, const LagRule& rule, const FloatReach& reach,
                         PairEntry* out, VectorUnit loops = ChosenVectorUnit());
