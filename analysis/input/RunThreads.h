// How many threads the parallel parts of a run use: one place, so that the
// pair work, the map, cross-validation and kriging agree, and so that a CPU
// set (taskset, a container, a batch scheduler) and a CPU quota are
// honoured, and the user's choice (dalk-batch --threads, DALK_THREADS) wins.
#pragma once

#include <optional>
#include <string>

// The most threads a user may ask for.
constexpr int kMaxRunThreads = 1024;

// The processors this process may run on: the CPU set of its affinity mask,
// further limited by a cgroup CPU quota (cpu.max of cgroup v2, or
// cfs_quota_us / cfs_period_us of v1) of its cgroup or any above it,
// rounded up; at least 1.
int ProcessorsOfProcess();

// The processors a cgroup v2 cpu.max text ("max 100000", "150000 100000")
// allows, rounded up; nullopt when it sets no limit or cannot be read.
std::optional<int> QuotaProcessors(const std::string& cpuMax);

// A thread count as --threads and DALK_THREADS give it: a whole number from
// 1 to kMaxRunThreads (more than the processors is allowed). False for
// anything else.
bool ParseThreadCount(const std::string& text, int& threads);

// The complaint about a bad thread count `text` given as `name`
// ("--threads", "DALK_THREADS").
std::string ThreadCountProblem(const std::string& name, const std::string& text);

// DALK_THREADS: nullopt when unset or empty, else its count; false (with
// `problem`) when it holds no valid count.
bool ThreadsFromEnvironment(std::optional<int>& threads, std::string& problem);

// The user's choice for the whole process, made once by a front end at its
// start (0: none, the processors of the process).
void ChooseRunThreads(int threads);

// Under a limit of the address space (ulimit -v), the threads whose stacks
// and heap arenas fit in half of what is free of it, at least 1; nullopt
// without a limit.
std::optional<int> AddressSpaceThreads();

// The threads for a part of a run: `requested` when it is above 0 (a
// RunControl's threads), else the user's choice, else ProcessorsOfProcess();
// no more than AddressSpaceThreads(), so that a run under a limit of the
// address space does not spend it on threads.
int RunThreads(int requested);
