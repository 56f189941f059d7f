// A block's pairs as one bit per pair and class: the classifying thread
// turns a row's class bytes (PairClasses.h) into a mask of 64 pairs per
// class, and the owner of a class reads only its own masks, an eighth of
// a byte per pair, rather than every pair's class.
#pragma once

#include <cstdint>

// The 64-bit words of `count` pairs' masks.
inline int64_t MaskWords(int64_t count) { return (count + 63) / 64; }

// For each class c < classes, the pairs t < count whose byte is c, as bit
// t % 64 of word masks[c * classStride + t / 64]; the bits from count on
// are clear.
void MasksOfBytes(const uint8_t* bytes, int32_t count, int32_t classes, uint64_t* masks,
                  int64_t classStride);

// The partners first + t of the bits t < count set in `masks`, in ascending
// t, into `at` (room for count + 16); returns how many.
int32_t PartnersOfMasks(const uint64_t* masks, int32_t count, int32_t first, int32_t* at);
