/*
 * Reorders the points by following each cycle of the permutation, so that only one point at a time
 * needs storage outside the arrays. The cycle's first point is held aside, each freed position is
 * filled from its source, and the held point closes the cycle. Coordinates, lane values and
 * presence bytes move together.
 */
#include "analysis/kernel/ArrangeInPlace.h"

#include <algorithm>
#include <cstddef>

#include "analysis/kernel/LaneLayout.h"

namespace {

// One point's values and presence, held while its cycle moves.
class HeldPoint {
 public:
  explicit HeldPoint(const ArrangedArrays& arrays)
      : arrays_(arrays),
        groups_(GroupsOf(arrays.lanes)),
        values_(static_cast<size_t>(arrays.lanes)),
        present_(static_cast<size_t>(groups_)) {}

  void Take(int64_t at) {
    x_ = arrays_.x[at];
    y_ = arrays_.y[at];
    std::copy_n(arrays_.values + at * arrays_.lanes, arrays_.lanes, values_.begin());
    if (arrays_.present != nullptr) {
      std::copy_n(arrays_.present + at * groups_, groups_, present_.begin());
    }
  }
  void Put(int64_t at) const {
    arrays_.x[at] = x_;
    arrays_.y[at] = y_;
    std::copy_n(values_.begin(), arrays_.lanes, arrays_.values + at * arrays_.lanes);
    if (arrays_.present != nullptr) {
      std::copy_n(present_.begin(), groups_, arrays_.present + at * groups_);
    }
  }
  void Move(int64_t from, int64_t to) const {
    arrays_.x[to] = arrays_.x[from];
    arrays_.y[to] = arrays_.y[from];
    std::copy_n(arrays_.values + from * arrays_.lanes, arrays_.lanes,
                arrays_.values + to * arrays_.lanes);
    if (arrays_.present != nullptr) {
      std::copy_n(arrays_.present + from * groups_, groups_, arrays_.present + to * groups_);
    }
  }

 private:
  const ArrangedArrays& arrays_;
  const int32_t groups_;
  double x_ = 0;
  double y_ = 0;
  std::vector<double> values_;
  std::vector<uint8_t> present_;
};

}  // namespace

void ArrangeInPlace(const ArrangedArrays& arrays, const int32_t* from, std::vector<bool>& visited) {
  const int32_t n = arrays.count;
  std::fill(visited.begin(), visited.end(), false);
  // The buffers are allocated here, before the first move, so a failed allocation leaves the
  // arrays as they were.
  HeldPoint held(arrays);
  for (int32_t start = 0; start < n; ++start) {
    if (visited[static_cast<size_t>(start)] || from[start] == start) continue;
    // The cycle start <- from[start] <- from[from[start]] ... <- start.
    held.Take(start);
    int32_t at = start;
    while (true) {
      visited[static_cast<size_t>(at)] = true;
      const int32_t source = from[at];
      // The source is the position overwritten first, so its point now exists only in `held`. For
      // from = {2, 0, 1}: point 0 is held, 2 moves to 0, 1 moves to 2, and the held point goes to
      // 1.
      if (source == start) {
        held.Put(at);
        break;
      }
      held.Move(source, at);
      at = source;
    }
  }
}
