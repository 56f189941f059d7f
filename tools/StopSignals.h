// SIGINT (Ctrl+C) and SIGTERM in dalk-batch. Where nothing needs cleaning
// up, a stop signal ends the process at once with status 128 + its number
// (130, 143); during a run it only sets a flag, on which the run stops
// cleanly: the previous result untouched, no temporary file left.
#pragma once

#include <atomic>

// Installs the handlers; called once, by main.
void CatchStopSignals();

// Set by the first stop signal that arrives while a DeferStop lives.
const std::atomic<bool>& StopFlag();
// The number of that signal, or 0.
int StopSignal();

// While one lives, a stop signal sets StopFlag() instead of ending the
// process. Not nested.
class DeferStop {
 public:
  DeferStop();
  ~DeferStop();
  DeferStop(const DeferStop&) = delete;
  DeferStop& operator=(const DeferStop&) = delete;
};
