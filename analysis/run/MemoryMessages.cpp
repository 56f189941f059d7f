/*
 * Holds the wording for memory that ran short, chosen by status for the pair work and by the
 * part's name for what comes after it.
 */
#include "analysis/run/MemoryMessages.h"

// The extern declaration in the header gives this const array external linkage; without that
// include it would be local to this file.
const char kGridDidNotFit[] =
    "Not enough memory for the grid of the points, so every pair of points was compared, not "
    "only those within the maximum distance; that can take a hundred times longer.";

const char* OutOfMemoryMessage(SemivariogramStatus status) {
  switch (status) {
    case SemivariogramStatus::kPointsOutOfMemory:
      return "Not enough memory for the points of this run. Choose fewer properties, or run it "
             "on a part of the point file.";
    case SemivariogramStatus::kPairsOutOfMemory:
      return "Not enough memory for the pair work of this run, which grows with its points and, "
             "as values are missing, with its lag classes. Enter a larger interval or a smaller "
             "maximum distance, or choose fewer properties.";
    // Takes kOutOfMemory and also any status that has nothing to do with memory, so callers must
    // ask only after a memory failure.
    default:
      return "Not enough memory for the lag classes of this run. Enter a larger interval or a "
             "smaller maximum distance.";
  }
}

std::string PartOutOfMemoryMessage(const char* part) {
  return std::string("Not enough memory for ") + part +
         " of this run. Choose fewer properties, or run it on a part of the point file.";
}
