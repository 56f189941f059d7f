// How many decimals the lags of a result file are written with: none for an
// interval of whole metres (the lags then read as before, "%6.0f"), and for
// any other interval (0.25 for coordinates in kilometres) the fewest that
// give the interval back, so that every lag k x interval reads as its own
// value and no two lags collapse into one.
#pragma once

// The decimals, 0 to kMaxLagDecimals, for `interval` (metres; a float widened
// to double, as the lag rule holds it).
int LagDecimals(double interval);

inline constexpr int kMaxLagDecimals = 9;
