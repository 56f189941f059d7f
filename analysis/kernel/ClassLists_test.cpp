// A block's pairs by class as the owners read them, on every vector unit:
// the masks of class bytes and the partners they give back, and a row's
// partners listed class by class, each class's in the row's order, for
// rows of every length around the vector loops' steps and up to the most
// classes listed.
#include "analysis/kernel/ClassLists.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "analysis/kernel/ClassMasks.h"
#include "analysis/kernel/OwnedPairs.h"
#include "analysis/kernel/PairClasses.h"
#include "analysis/testing/EveryVectorUnit.h"

namespace {

const int32_t kCounts[] = {0, 1, 15, 16, 17, 63, 64, 65, 255, 256, 257, 1000, 2048};
const int32_t kClasses[] = {1, 2, 11, 32, 33, 64};

// The partners first + t of the pairs whose class is k, in order.
std::vector<int32_t> PartnersOf(const std::vector<uint8_t>& bytes, int32_t k, int32_t first) {
  std::vector<int32_t> partners;
  for (size_t t = 0; t < bytes.size(); ++t) {
    if (bytes[t] == k) partners.push_back(first + static_cast<int32_t>(t));
  }
  return partners;
}

TEST(ClassMasksTest, EveryClassGetsBackItsPartnersInOrder) {
  std::mt19937 random(5);
  for (VectorUnit unit : VectorUnitsOfProcessor()) {
    const ChosenUnitScope chosen(unit);
    for (int32_t classes : kClasses) {
      if (classes >= kNoClassByte) continue;
      for (int32_t count : kCounts) {
        SCOPED_TRACE(testing::Message() << VectorUnitName(unit) << ", " << classes << " classes, "
                                        << count << " pairs");
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        // Runs of one class beside scattered ones, and pairs without class.
        for (int32_t t = 0; t < count; ++t) {
          const int32_t kind = static_cast<int32_t>(random() % (classes + 2));
          bytes[t] = kind >= classes ? kNoClassByte : static_cast<uint8_t>(kind);
          if (t > 0 && random() % 4 == 0) bytes[t] = bytes[t - 1];
        }
        const int64_t words = MaskWords(count);
        std::vector<uint64_t> masks(static_cast<size_t>(words * classes + 1), ~uint64_t{0});
        MasksOfBytes(bytes.data(), count, classes, masks.data(), words);
        EXPECT_EQ(~uint64_t{0}, masks.back()) << "written beyond the masks";
        for (int32_t k = 0; k < classes; ++k) {
          std::vector<int32_t> at(static_cast<size_t>(count) + 16);
          const int32_t found = PartnersOfMasks(masks.data() + k * words, count, 7, at.data());
          at.resize(static_cast<size_t>(found));
          EXPECT_EQ(PartnersOf(bytes, k, 7), at) << "class " << k;
        }
      }
    }
  }
}

TEST(ClassListsTest, EveryClassListsItsPartnersInOrder) {
  std::mt19937 random(9);
  for (VectorUnit unit : VectorUnitsOfProcessor()) {
    const ChosenUnitScope chosen(unit);
    for (int32_t classes : kClasses) {
      if (classes > kMaxMaskedClasses) continue;
      for (int32_t count : kCounts) {
        SCOPED_TRACE(testing::Message() << VectorUnitName(unit) << ", " << classes << " classes, "
                                        << count << " entries");
        std::vector<PairEntry> entries(static_cast<size_t>(count));
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        for (int32_t t = 0; t < count; ++t) {
          int32_t k = static_cast<int32_t>(random() % classes);
          if (t > 0 && random() % 3 == 0) k = entries[t - 1].k;
          entries[t] = {1000 + 3 * t, k};
          bytes[t] = static_cast<uint8_t>(k);
        }
        // A guard after the room the lists may take.
        const size_t room = static_cast<size_t>(count + ListRoom(count, classes));
        std::vector<int32_t> lists(room + 1, -7);
        std::vector<int32_t> starts(static_cast<size_t>(classes)), ends(starts.size());
        ListByClass(entries.data(), count, classes, lists.data(), starts.data(), ends.data());
        EXPECT_EQ(-7, lists.back()) << "written beyond the room";
        for (int32_t k = 0; k < classes; ++k) {
          ASSERT_LE(starts[k], ends[k]);
          ASSERT_LE(static_cast<size_t>(ends[k]), room);
          if (k > 0) {
            EXPECT_LE(ends[k - 1], starts[k]) << "classes overlap";
          }
          const std::vector<int32_t> listed(lists.begin() + starts[k], lists.begin() + ends[k]);
          std::vector<int32_t> expected;
          for (const PairEntry& entry : entries) {
            if (entry.k == k) expected.push_back(entry.p);
          }
          EXPECT_EQ(expected, listed) << "class " << k;
        }
      }
    }
  }
}

}  // namespace
