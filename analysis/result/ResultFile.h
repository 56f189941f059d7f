// The result file of a run: one tab-separated header line and one line per lag
// class (lag, pair count, semivariance per property, relative pair density,
// relative semivariance per property, and for each property that had a
// missing value its own pair count), readable as a point file. The lags are
// whole metres, or have the decimals of an interval that is not
// (LagDecimals). The format is described in docs/result-format.md (from the
// project root).
#pragma once

#include <cstdio>
#include <string>

#include "analysis/semivariogram/Semivariogram.h"

// A property's name as the header writes it: every NUL byte as '?', where
// "%s" would end the name, and "?" for an empty name, so that the header
// line has as many fields as every row.
std::string ResultHeaderName(const CString& name);

// Writes the whole result to `out`. Returns false as soon as a write fails;
// the caller then discards what was written.
bool WriteResultFile(std::FILE* out, const Semivariogram& result);

// The same text in memory. May throw std::bad_alloc.
std::string ResultFileText(const Semivariogram& result);
