/*
 * Checks the routines that keep classified pairs against lists of expected entries built with
 * plain comparisons. Random classes and positions are drawn for every length from 0 to 40, the
 * expected entries are gathered along the way, and both the dispatching and the one-by-one version
 * must return the same count, positions and classes in the same order. The dispatching version
 * takes its vector path only where the processor has AVX-512; elsewhere both run the same loop.
 */
#include "analysis/kernel/KeepClassed.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Every length around the vector width, with classes kept rarely, often or
// always: both versions keep the same entries in the same order.
TEST(KeepClassedTest, KeepsThePairsWithAClassInTheirOrder) {
  std::mt19937 random(5);
  const int32_t none = 11;
  // Up to 40 covers the empty run, runs shorter than a vector, whole vectors and each possible
  // remainder for steps of 8 and of 16.
  for (int32_t count = 0; count <= 40; ++count) {
    for (int keepOneIn : {1, 2, 7, 1000}) {
      std::vector<int32_t> classes(static_cast<size_t>(count));
      std::vector<int32_t> at(static_cast<size_t>(count));
      std::vector<PairEntry> expected;
      for (int32_t t = 0; t < count; ++t) {
        const bool kept = random() % keepOneIn == 0;
        // Classes without pairs start at none itself, 11 to 26 here, so a comparison that let the
        // limit through would be caught.
        classes[static_cast<size_t>(t)] = kept ? static_cast<int32_t>(random() % none)
                                               : none + static_cast<int32_t>(random() % 16);
        at[static_cast<size_t>(t)] = static_cast<int32_t>(random() % 2000000000);
        if (kept) expected.push_back({at[static_cast<size_t>(t)], classes[static_cast<size_t>(t)]});
      }
      for (auto keep : {&KeepClassed, &KeepClassedOneByOne}) {
        // The 8 spare entries are part of the contract: a vector store writes eight entries even
        // when few of them are kept.
        std::vector<PairEntry> out(static_cast<size_t>(count) + 8, PairEntry{-1, -1});
        const int32_t kept = keep(classes.data(), at.data(), count, none, out.data());
        // The count is asserted first, as the entries beyond the kept ones hold no defined result.
        ASSERT_EQ(static_cast<int32_t>(expected.size()), kept) << count << " " << keepOneIn;
        for (size_t e = 0; e < expected.size(); ++e) {
          EXPECT_EQ(expected[e].p, out[e].p) << count << " " << keepOneIn << " entry " << e;
          EXPECT_EQ(expected[e].k, out[e].k) << count << " " << keepOneIn << " entry " << e;
        }
      }
    }
  }
}

// Lists of 2- and 4-byte offsets over three bands, or two (the third not
// there), of every length around the vector width, the vector version and
// the one-by-one: each kept entry has the position of its band and the class
// at its offset, in list order.
template <typename Offset>
void CheckKeepListed(bool threeBands) {
  std::mt19937 random(11);
  const int32_t none = 11;
  const int32_t points = 3000;
  NeighbourhoodBands bands;
  bands.second = 1000;
  // Without a third band no offset reaches INT32_MAX, so its shift is never applied.
  bands.third = threeBands ? 2200 : INT32_MAX;
  bands.shift[0] = 50000;
  // A shift is the band's first position less its first offset, so offset 1000 lands on 70000 and
  // offset 2199 on 71199.
  bands.shift[1] = 70000 - 1000;
  bands.shift[2] = threeBands ? 90000 - 2200 : 0;
  bands.points = threeBands ? points : 2200;
  for (int32_t count = 0; count <= 40; ++count) {
    for (int keepOneIn : {1, 2, 7, 1000}) {
      std::vector<int32_t> classes(points);
      for (int32_t& k : classes) {
        k = random() % keepOneIn == 0 ? static_cast<int32_t>(random() % none)
                                      : none + static_cast<int32_t>(random() % 16);
      }
      std::vector<Offset> offsets(static_cast<size_t>(count));
      std::vector<PairEntry> expected;
      for (Offset& offset : offsets) {
        // Offsets may repeat and come in no order, so the output has to follow the list and not
        // the offsets. All stay below 3000 and fit in 2 bytes.
        offset = static_cast<Offset>(random() % (threeBands ? points : 2200));
        const int32_t position = offset < 1000   ? 50000 + offset
                                 : offset < 2200 ? 70000 + (offset - 1000)
                                                 : 90000 + (offset - 2200);
        if (classes[offset] < none) expected.push_back({position, classes[offset]});
      }
      for (bool oneByOne : {false, true}) {
        std::vector<PairEntry> out(static_cast<size_t>(count) + 8, PairEntry{-1, -1});
        const int32_t kept =
            oneByOne
                ? KeepListedOneByOne(offsets.data(), count, classes.data(), bands, none, out.data())
                : KeepListed(offsets.data(), count, classes.data(), bands, none, out.data());
        ASSERT_EQ(static_cast<int32_t>(expected.size()), kept) << count << " " << keepOneIn;
        for (size_t e = 0; e < expected.size(); ++e) {
          EXPECT_EQ(expected[e].p, out[e].p) << count << " " << keepOneIn << " entry " << e;
          EXPECT_EQ(expected[e].k, out[e].k) << count << " " << keepOneIn << " entry " << e;
        }
      }
    }
  }
}

TEST(KeepClassedTest, KeepsListedPairsWithAClassAtTheirBandsPositions) {
  for (bool threeBands : {true, false}) {
    SCOPED_TRACE(threeBands);
    // The two offset widths reach different overloads and, with AVX-512, different loads: 2-byte
    // offsets are widened first.
    CheckKeepListed<uint16_t>(threeBands);
    CheckKeepListed<int32_t>(threeBands);
  }
}

}  // namespace
