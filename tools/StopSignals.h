// Stop signals in dalk-batch: SIGINT (Ctrl+C), SIGTERM and every other
// signal whose default ends the process (SIGHUP, SIGQUIT, SIGUSR1, SIGALRM,
// ...), except those of a fault in the program. Where nothing needs
// cleaning up, a stop signal ends the process at once; during a run it only
// sets a flag, on which the run stops cleanly, also out of a wait for a
// FIFO's reader or a full pipe: the previous result untouched, no temporary
// file left. Either way the process ends by the signal itself, so its shell
// sees status 128 + the number (130, 143, ...) and, for Ctrl+C, stops a
// script or loop around dalk-batch too, not only this one run. SIGPIPE and
// SIGXFSZ are ignored: a closed standard output and a file-size limit are
// write errors with a message.
#pragma once

#include <atomic>

// Installs the handlers; called once, by main. A signal that was ignored when
// dalk-batch started (a background job of a script) stays ignored.
void CatchStopSignals();

// Ends the process by `signal` with its default action, as it would have
// ended without a handler.
[[noreturn]] void EndByStopSignal(int signal);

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
