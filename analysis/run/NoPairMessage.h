// The sentence that tells the user a run counted no pair at all, shown after
// "Output:" and the result path: the file is written as the rules say, but
// every class is empty and the plot would be empty without a word.
#pragma once

#include "analysis/input/LagParameters.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "platform/base/CString.h"

// "No pair of points fell into a lag class: " and the reason the lag
// parameters give (a band width of 0, with which no class takes a pair;
// every pair at least the maximum distance apart; or, with a band narrower
// than the interval, also pairs between the bands). Empty when a class holds
// a pair.
CString NoPairMessage(const Semivariogram& result, const LagParameters& lags);
