// The result file of the plain reference loop as text, for the tests that
// hold the run against it byte for byte.
#pragma once

#include <string>

#include "analysis/input/LagParameters.h"
#include "analysis/testing/ReferenceSemivariogram.h"
#include "analysis/testing/TestTables.h"
#include "core/DataFile.h"

inline std::string ReferenceText(const CDataFile& table, const LagParameters& lags) {
  return Capture([&](std::FILE* out) { WriteReferenceSemivariogram(table, lags, out); });
}

inline std::string ReferenceText(const CDataFile& table, const LagParameters& lags,
                                 const ReferenceDirection& direction) {
  return Capture([&](std::FILE* out) { WriteReferenceSemivariogram(table, lags, direction, out); });
}
