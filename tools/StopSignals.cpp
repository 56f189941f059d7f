#include "tools/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <vector>

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free flags");
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free flags");

std::atomic<bool> stopRequested{false};
std::atomic<int> stopSignal{0};
std::atomic<bool> deferred{false};

// Async-signal-safe.
void RaiseWithDefaultAction(int signal) {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

// Only async-signal-safe calls here.
void OnStopSignal(int signal) {
  if (!deferred.load()) {
    // Blocked while the handler runs, the raised signal ends the process as
    // soon as the handler returns.
    RaiseWithDefaultAction(signal);
    return;
  }
  int none = 0;
  stopSignal.compare_exchange_strong(none, signal);
  stopRequested.store(true);
}

// Every signal whose default action ends the process, except those a fault
// of the program raises (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS,
// SIGTRAP), after which nothing can be trusted to clean up, and the two
// that become errors instead (SIGPIPE, SIGXFSZ).
std::vector<int> CleanedUpSignals() {
  std::vector<int> signals = {SIGHUP,    SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,  SIGALRM,
                              SIGVTALRM, SIGPROF, SIGXCPU, SIGPOLL, SIGPWR,  SIGSTKFLT};
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
  return signals;
}

bool IgnoredAtTheStart(int signal) {
  struct sigaction before = {};
  return sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : CleanedUpSignals()) {
    if (!IgnoredAtTheStart(signal)) sigaction(signal, &action, nullptr);
  }
  // A reader that closed standard output, and a file-size limit reached, are
  // write errors (EPIPE, EFBIG) that the run reports and cleans up after.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void EndByStopSignal(int signal) {
  RaiseWithDefaultAction(signal);
  _exit(128 + signal);  // only if the signal could not end the process
}

const std::atomic<bool>& StopFlag() { return stopRequested; }

int StopSignal() { return stopSignal.load(); }

DeferStop::DeferStop() { deferred.store(true); }

DeferStop::~DeferStop() { deferred.store(false); }
