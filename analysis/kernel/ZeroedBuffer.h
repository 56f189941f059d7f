// An array of zeroed elements that owns its memory. It comes from calloc, so
// pages never written to stay shared zero pages and cost no memory: large
// class arrays of which a run touches a few entries are cheap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

// For trivial element types, which zeroed bytes make zero.
template <typename T>
class ZeroedBuffer {
 public:
  ZeroedBuffer() = default;
  ZeroedBuffer(ZeroedBuffer&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
  ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    return *this;
  }
  ~ZeroedBuffer() { std::free(data_); }

  // Replaces the buffer with `count` (>= 0) zeroed elements. False, the
  // buffer then empty, when the memory cannot be had.
  bool Allocate(int64_t count) {
    std::free(data_);
    data_ = static_cast<T*>(std::calloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(T)));
    return data_ != nullptr;
  }

  // Null while empty.
  T* get() const { return data_; }
  T& operator[](int64_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
};
