// What came of a run (RunAnalysis.h): its outcome and the message to show, the
// sentences that go with a written run, the files it put in place, and what
// its parts made, for the front end to print or draw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/anisotropy/AnisotropyTable.h"
#include "analysis/fit/ResultFits.h"
#include "analysis/input/CoordinateRange.h"
#include "analysis/input/RunPoints.h"
#include "analysis/kriging/CrossValidation.h"
#include "analysis/kriging/GridKriging.h"
#include "analysis/map/SemivariogramMap.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "platform/base/CString.h"

enum class RunOutcome {
  kWritten,      // every file of the run is in place (or, writing none, every part is made)
  kNoProperty,   // no column is chosen; no file was touched
  kCannotWrite,  // a file could not be written; every previous file is intact
  kRefused,      // the points, lag parameters or values admit no run (interval 0, too many classes)
  kCancelled,    // stopped through the RunControl; no file was touched
};

struct RunReport {
  RunOutcome outcome = RunOutcome::kCancelled;
  // "Output:" + path for each file put in place, one per line, or why the
  // run wrote none.
  CString message;
  // When the run left cells out for holding no number, the sentences that
  // say so (LeftOutMessage); otherwise empty.
  CString leftOut = {};
  // Why a refused or cancelled run did not go; Ok otherwise. For callers
  // that word a refusal their own way.
  SemivariogramStatus status = SemivariogramStatus::kOk;
  // When a written result counts no pair in any class, the sentence that
  // says why (NoPairMessage); otherwise empty.
  CString noPair = {};
  // The coordinate that refused a run on longitude/latitude, if that was the
  // reason (NonDegreesMessage words it).
  NonDegreesCell nonDegrees = {};
  // When the run compared every pair because the grid that finds the pairs
  // in reach did not fit in memory, the sentence that says so
  // (kGridDidNotFit); otherwise empty.
  CString gridDidNotFit = {};

  // The files put in place, in order: the result (or one per direction),
  // the map, the kriging table and raster.
  std::vector<CString> written;
  // The run's points, when the request asked to keep them.
  std::shared_ptr<const RunPoints> points;
  // The omnidirectional semivariogram, or one per direction in azimuth order.
  std::vector<Semivariogram> semivariograms;
  // Per property the fit to the omnidirectional semivariogram (also in a
  // directional run that estimates the anisotropy).
  std::vector<PropertyFit> fits;
  // Per direction, per property, in a directional run with fits.
  std::vector<std::vector<PropertyFit>> directionalFits;
  // Per fit its leave-one-out cross-validation, when asked for.
  std::vector<CrossValidation> crossValidation;
  // The semivariogram map, when the map or the anisotropy was asked for.
  SemivariogramMap map;
  // Per property its anisotropy estimate, when asked for.
  std::vector<PropertyAnisotropy> anisotropy;
  // What kriging did, when asked for (KrigingNotes words it).
  KrigingReport kriging;

  // The exact text to show: the message, then after a blank line each of
  // the sentences about no pair, the cells left out and the grid that did
  // not fit that there are.
  CString Text() const {
    CString text = message;
    if (!noPair.IsEmpty()) text += "\n\n" + noPair;
    if (!leftOut.IsEmpty()) text += "\n\n" + leftOut;
    if (!gridDidNotFit.IsEmpty()) text += "\n\n" + gridDidNotFit;
    return text;
  }
};
