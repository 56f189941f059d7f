// The Go! run: computes the semivariograms of the chosen properties of a point
// table and writes them to the result file. Shared by the main window and
// dalk-batch; the caller shows `message` and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/input/CoordinateRange.h"
#include "analysis/directions/Directions.h"
#include "analysis/input/LagParameters.h"
#include "analysis/input/RunControl.h"
#include "analysis/semivariogram/Semivariogram.h"
#include "analysis/result/ResultFileSystem.h"
#include "core/DataFile.h"
#include "platform/base/CString.h"

enum class RunOutcome {
  kWritten,      // the complete result file is in place
  kNoProperty,   // no column is chosen; no file was touched
  kCannotWrite,  // the result could not be written; a previous result file is intact
  kRefused,      // the points, lag parameters or values admit no run (interval 0, too many classes)
  kCancelled,    // stopped through the RunControl; no file was touched
};

struct RunResult {
  RunOutcome outcome;
  CString message;  // "Output:" + path, or the reason the run was refused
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
  // When a written run compared every pair because the grid that finds the
  // pairs in reach did not fit in memory, the sentence that says so
  // (kGridDidNotFit); otherwise empty.
  CString gridDidNotFit = {};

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

// The refusal of a file with fewer than two points that have both
// coordinates.
extern const char kNoTwoPoints[];

// Runs the analysis over the planar coordinates and the chosen columns, with
// the interval, band width and maximum distance of `lags`, and writes the
// result file at `resultPath` (replaced only once the new one is complete).
// Blocks until done, reporting its progress to `control`; once its cancel
// flag is set the run stops (Cancelled) unless the new result is already in
// place. Nothing is written unless the outcome is Written: the temporary file
// beside the result exists only while the result is written, and goes on
// every failure.
// With `resultText`, a Written run also leaves there the text of the file it
// wrote, so that a caller can read the result back from memory, unaffected
// by whatever happens to the file afterwards.
RunResult RunSemivariogram(const CDataFile& data, const LagParameters& lags,
                           const CString& resultPath, const RunControl& control = {},
                           std::string* resultText = nullptr);

// The same, with the file operations supplied by the caller (tests use this
// to fail writes, closes or renames on purpose).
RunResult RunSemivariogram(const CDataFile& data, const LagParameters& lags,
                           const CString& resultPath, ResultFileSystem& files,
                           const RunControl& control = {}, std::string* resultText = nullptr);

// The checks of a run before any pair is looked at, with `directions`
// directions (1 for none): the choice of properties, the points, the lag
// parameters and the values. Returns the refusal (as RunSemivariogram words
// it) when the run cannot go; otherwise nothing, with the run's points and
// lag classes in `points` and `rule`.
std::optional<RunResult> CheckRun(const CDataFile& data, const LagParameters& lags,
                                  int32_t directions, RunPoints& points, LagRule& rule);

// A directional run: the same checks (and a refusal of unsound directions,
// in DirectionsProblem's words), one pass over the pairs for every direction,
// and direction d's result file at resultPaths[d] (one path per azimuth). The
// files are all written before the first is put in place. The message has a
// line "Output:" + path per file, in order; `resultTexts` gets their texts.
RunResult RunDirectionalSemivariograms(const CDataFile& data, const LagParameters& lags,
                                       const RunDirections& directions,
                                       const std::vector<CString>& resultPaths,
                                       const RunControl& control = {},
                                       std::vector<std::string>* resultTexts = nullptr);
RunResult RunDirectionalSemivariograms(const CDataFile& data, const LagParameters& lags,
                                       const RunDirections& directions,
                                       const std::vector<CString>& resultPaths,
                                       ResultFileSystem& files, const RunControl& control = {},
                                       std::vector<std::string>* resultTexts = nullptr);
