// The sentence that tells the user a run counted no pair at all, shown after
// "Output:" and the result path: the file is written as the rules say, but
// every class is empty and the plot would be empty without a word.
#pragma once

#include <vector>

#include "analysis/input/LagParameters.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "platform/base/CString.h"

// For the results of one run (one without directions, one per direction):
// "No pair of points fell into a lag class: " and the reason. Where pairs
// have a lag class but none lies in a direction, that no pair lies in the
// direction (or in any of the directions); otherwise what the lag
// parameters give (a band width of 0, with which no class takes a pair;
// every pair at least the maximum distance apart; or, with a band narrower
// than the interval, also pairs between the bands). Empty when a class of a
// result holds a pair, and for a run that made no semivariogram.
CString NoPairMessage(const std::vector<Semivariogram>& results, const LagParameters& lags);
