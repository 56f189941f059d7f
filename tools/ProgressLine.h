// The progress line dalk-batch keeps on standard error while a run goes on,
// when that is a terminal: "42% done, 12.3 million pairs/s, about 1 min
// left", the rate of the pairs actually compared, written over itself a few times a second and
// wiped when the run ends. A run whose grid did not fit in memory, and that
// compares every pair instead, says so at the end of the line.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "analysis/input/RunControl.h"

class ProgressLine {
 public:
  // Writes to `terminal`, or nothing at all when `show` is false.
  ProgressLine(std::FILE* terminal, bool show);
  // Wipes the line.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Takes a report of the run (from one of its threads).
  void Report(const RunProgress& progress);
  // Wipes the line, so that other output starts on a clean line.
  void Wipe();
  // Takes the run's word that its grid did not fit (RunControl::gridFallback).
  void GridDidNotFit() { gridDidNotFit_ = true; }

  // The line for `progress` after `elapsed` seconds.
  static std::string Text(double elapsed, const RunProgress& progress, bool gridDidNotFit = false);

 private:
  std::FILE* terminal_;
  bool show_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double lastWritten_ = -1;  // seconds since the start; negative before the first line
  size_t length_ = 0;        // of the line on the terminal
  std::atomic<bool> gridDidNotFit_{false};
};
