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

// Only async-signal-safe calls here.
void OnStopSignal(int signal) {
  if (!deferred.load()) _exit(128 + signal);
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
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

const std::atomic<bool>& StopFlag() { return stopRequested; }

int StopSignal() { return stopSignal.load(); }

DeferStop::DeferStop() { deferred.store(true); }

DeferStop::~DeferStop() { deferred.store(false); }
