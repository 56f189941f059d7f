// How many threads the parallel parts of a run use: one place, so that the
// pair work, the map, cross-validation and kriging agree, and so that a CPU
// set (taskset, a container, a batch scheduler) is honoured.
#pragma once

// The processors this process may run on: the CPU set of its affinity mask,
// at least 1.
int ProcessorsOfProcess();

// The threads for a part of a run: `requested` when it is above 0 (a
// RunControl's threads), otherwise ProcessorsOfProcess().
int RunThreads(int requested);
