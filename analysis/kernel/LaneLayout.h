// How the kernel lays out a point's values: in lanes, groups of four, each
// group one vector of doubles and one byte of presence bits, and a pair's
// presence in a group one of sixteen patterns.
#pragma once

#include <cstdint>

// Lanes per group: the doubles added in one vector, the bits of a presence byte.
constexpr int32_t kLanesPerGroup = 4;

// The patterns of a group's lanes whose values are numbers in both points.
constexpr int32_t kPresencePatterns = 1 << kLanesPerGroup;

// The lanes for `properties` values: rounded up to whole groups. The lanes
// beyond the last property hold 0.
constexpr int32_t LanesFor(int32_t properties) {
  return (properties + kLanesPerGroup - 1) / kLanesPerGroup * kLanesPerGroup;
}

// The groups of `lanes` lanes.
constexpr int32_t GroupsOf(int32_t lanes) { return lanes / kLanesPerGroup; }

// The bit of lane `lane` in the presence byte of its group, lane / kLanesPerGroup.
constexpr uint8_t PresenceBit(int32_t lane) {
  return static_cast<uint8_t>(1u << lane % kLanesPerGroup);
}

// The pattern counts of one class: kPresencePatterns per group, group g's
// from g * kPresencePatterns on.
constexpr int32_t PatternsPerClass(int32_t lanes) { return GroupsOf(lanes) * kPresencePatterns; }
