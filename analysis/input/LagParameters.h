// The four lag parameters of a semivariogram run and the rules that tie them
// together when one of them is edited. Distances are metres; every product and
// quotient is formed in double precision and stored back rounded to float.
#pragma once

#include <cstdint>

// A run reads the interval, the band width and the maximum distance; the
// steps only tie the maximum distance to the interval when a field is edited.
struct LagParameters {
  float interval = 0;     // distance between successive lags
  float bandWidth = 0;    // tolerance band around each lag
  float maxDistance = 0;  // pairs at this distance or farther are not counted
  int32_t steps = 0;      // ties the maximum distance to a whole number of intervals
};

// The values a lag parameter may take, both ends included.
template <typename T>
struct LagRange {
  T lowest;
  T highest;

  // False for NaN.
  bool Contains(T value) const { return value >= lowest && value <= highest; }
};

// What the window's fields accept when they are read, and dalk-batch on its
// command line. The float bounds are the single-precision values nearest to
// 1e13, 1e14 and 1e19.
inline constexpr LagRange<float> kIntervalRange{0.0f, 1e19f};
inline constexpr LagRange<float> kBandWidthRange{0.0f, 1e13f};
inline constexpr LagRange<float> kMaxDistanceRange{0.0f, 1e14f};
inline constexpr LagRange<int32_t> kStepsRange{0, 2147483647};

// Defaults from half the diagonal of the point extent (metres): 10 steps, an
// interval of ceil(halfDiagonal / 10), a band width equal to the interval and
// a maximum distance of 10 intervals. All 0 when halfDiagonal is 0.
LagParameters DefaultLagParameters(double halfDiagonal);

// The interval was edited: band width := interval, maximum distance :=
// steps x interval (0 when steps is 0).
void ApplyIntervalRule(LagParameters& p);

// The maximum distance was edited: steps := ceil(maxDistance / interval) and
// the maximum distance is raised to steps x interval. Returns false and
// changes nothing when steps is 0 (the caller then leaves the fields as they
// are). Also returns false and changes nothing when the quotient has no valid
// step count: an interval of 0, a quotient that is not finite or whose
// ceiling exceeds 2147483647, or a negative one; so steps stays in
// 0 .. 2147483647.
bool ApplyMaxDistanceRule(LagParameters& p);

// The steps were edited: maximum distance := steps x interval. Returns false
// and changes nothing when steps is 0.
bool ApplyStepsRule(LagParameters& p);
