#include "tools/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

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

}  // namespace

void CatchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction before = {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void EndByStopSignal(int signal) {
  RaiseWithDefaultAction(signal);
  _exit(128 + signal);  // only if the signal could not end the process
}

const std::atomic<bool>& StopFlag() { return stopRequested; }

int StopSignal() { return stopSignal.load(); }

DeferStop::DeferStop() { deferred.store(true); }

DeferStop::~DeferStop() { deferred.store(false); }
