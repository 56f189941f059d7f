/*
 * Checks the in-place reordering against copies taken beforehand: position t must afterwards hold
 * what position from[t] held. Point counts from 0 to 1000 are run with 4 and 8 lanes, each with
 * and without presence bytes.
 */
#include "analysis/kernel/ArrangeInPlace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "analysis/kernel/LaneLayout.h"

namespace {

// Every point lands at the position that asked for it, with all its lanes
// and presence bytes, for permutations with long cycles, fixed points and
// two-cycles, with and without presence.
TEST(ArrangeInPlaceTest, MovesEveryPointWhereItIsAskedFor) {
  // The fixed seed repeats the same sequence of random numbers on every run, so a failure can be
  // reproduced.
  std::mt19937 random(3);
  for (int32_t n : {0, 1, 2, 7, 1000}) {
    for (int32_t lanes : {4, 8}) {
      for (bool withPresence : {false, true}) {
        const int32_t groups = GroupsOf(lanes);
        std::vector<int32_t> from(static_cast<size_t>(n));
        std::iota(from.begin(), from.end(), 0);
        // The last n / 3 positions stay out of the shuffle and remain fixed points: for n = 7 the
        // first 5 are shuffled and 2 stay.
        std::shuffle(from.begin(), from.end() - std::min(n, n / 3), random);
        if (n >= 4) std::swap(from[0], from[3]);
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        std::vector<double> values(static_cast<size_t>(n) * lanes);
        std::vector<uint8_t> present(withPresence ? static_cast<size_t>(n) * groups : 0);
        for (int32_t i = 0; i < n; ++i) {
          x[i] = i + 0.25;
          y[i] = -i;
          // The value names both point and lane, as 302 for lane 2 of point 3, so a mixed-up lane
          // or point shows.
          for (int32_t l = 0; l < lanes; ++l) values[i * lanes + l] = i * 100.0 + l;
          for (int32_t g = 0; g < groups && withPresence; ++g) {
            present[i * groups + g] = static_cast<uint8_t>((i + g) % 16);
          }
        }
        const std::vector<double> x0 = x, y0 = y, values0 = values;
        const std::vector<uint8_t> present0 = present;
        ArrangedArrays arrays{n,        lanes,         x.data(),
                              y.data(), values.data(), withPresence ? present.data() : nullptr};
        // Starts with every flag set: unless the call clears them, it would skip every cycle and
        // move nothing.
        std::vector<bool> visited(static_cast<size_t>(n), true);
        ArrangeInPlace(arrays, from.data(), visited);
        for (int32_t t = 0; t < n; ++t) {
          const int32_t i = from[t];
          ASSERT_EQ(x0[i], x[t]) << n << " " << t;
          ASSERT_EQ(y0[i], y[t]) << n << " " << t;
          for (int32_t l = 0; l < lanes; ++l)
            ASSERT_EQ(values0[i * lanes + l], values[t * lanes + l]);
          for (int32_t g = 0; g < groups && withPresence; ++g) {
            ASSERT_EQ(present0[i * groups + g], present[t * groups + g]);
          }
        }
      }
    }
  }
}

}  // namespace
