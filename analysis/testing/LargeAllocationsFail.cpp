/*
 * The replaced allocation operators go through one function that checks the requested size against
 * two shared limits and otherwise calls malloc. A guard object sets the limits and its destructor
 * lifts them for the whole process, so guards are not to be nested.
 */
#include "analysis/testing/LargeAllocationsFail.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// At SIZE_MAX no size can pass both tests, which is the state without a guard.
std::atomic<std::size_t> failFrom{SIZE_MAX};
std::atomic<std::size_t> failBelow{SIZE_MAX};
std::atomic<int> refusals{0};

void* Allocate(std::size_t bytes) {
  if (bytes >= failFrom.load(std::memory_order_relaxed) &&
      bytes < failBelow.load(std::memory_order_relaxed)) {
    refusals.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
  }
  // malloc(0) may return null, which the callers would take for a failure.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

}  // namespace

LargeAllocationsFail::LargeAllocationsFail(std::size_t bytes, std::size_t below) {
  refusals.store(0);
  // The upper limit goes first, because storing the lower one is what starts the refusals on other
  // threads.
  failBelow.store(below);
  failFrom.store(bytes);
}

// The count is left alone and can still be read after the guard is gone.
LargeAllocationsFail::~LargeAllocationsFail() { failFrom.store(SIZE_MAX); }

int LargeAllocationsFail::refused() { return refusals.load(); }

void* operator new(std::size_t bytes) {
  void* p = Allocate(bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return Allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
