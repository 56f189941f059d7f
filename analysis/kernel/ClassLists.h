// A row's partners listed class by class, each class's in the row's
// order: what a block keeps for its owners of classes where the classes
// are few, so that each owner reads only its own pairs.
#pragma once

#include <cstdint>

#include "analysis/kernel/PairAccumulation.h"

// Room a row's lists may take beyond its entries: ListRoom(count, classes)
// more than `count` positions.
int64_t ListRoom(int32_t count, int32_t classes);

// The partners (entries[t].p) of the `count` entries, their classes below
// `classes`, into `lists` (room for count + ListRoom(count, classes)):
// class k's from starts[k] to ends[k], in entry order.
void ListByClass(const PairEntry* entries, int32_t count, int32_t classes, int32_t* lists,
                 int32_t* starts, int32_t* ends);
