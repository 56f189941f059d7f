#include "analysis/input/RunThreads.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_chosen{0};

constexpr double kMebibyte = 1024.0 * 1024.0;
// What a thread takes of the address space besides the run's arrays: its
// stack, and the heap arena the C library reserves for it (64 MiB on a
// 64-bit system, reserved whole though rarely used).
constexpr double kArenaBytes = 64 * kMebibyte;
// The share of the free address space the threads' stacks and arenas may
// take; the rest is the run's.
constexpr double kThreadShareOfAddressSpace = 0.5;

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

// The processors of a v1 quota and period in microseconds, rounded up.
std::optional<int> V1Processors(const std::string& quota, const std::string& period) {
  const long long q = std::atoll(quota.c_str());
  const long long p = std::atoll(period.c_str());
  if (q <= 0 || p <= 0) return std::nullopt;
  return static_cast<int>(std::max<long long>(1, (q + p - 1) / p));
}

// The cgroup of this process per hierarchy: "" for v2, the controllers for v1.
std::vector<std::pair<std::string, std::string>> CgroupsOfProcess() {
  std::vector<std::pair<std::string, std::string>> groups;
  std::istringstream lines(FileText("/proc/self/cgroup"));
  for (std::string line; std::getline(lines, line);) {
    const size_t first = line.find(':');
    const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    groups.emplace_back(line.substr(first + 1, second - first - 1), line.substr(second + 1));
  }
  return groups;
}

// The smallest quota along the path of the cgroup and those above it.
std::optional<int> CgroupQuota() {
  std::optional<int> least;
  const auto take = [&](std::optional<int> limit) {
    if (limit && (!least || *limit < *least)) least = limit;
  };
  for (const auto& [controllers, path] : CgroupsOfProcess()) {
    const bool v2 = controllers.empty();
    const bool cpu = v2 || ("," + controllers + ",").find(",cpu,") != std::string::npos;
    if (!cpu) continue;
    std::string group = path;
    while (true) {
      if (v2) {
        take(QuotaProcessors(FileText("/sys/fs/cgroup" + group + "/cpu.max")));
      } else {
        for (const std::string root : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
          take(V1Processors(FileText(root + group + "/cpu.cfs_quota_us"),
                            FileText(root + group + "/cpu.cfs_period_us")));
        }
      }
      if (group.empty() || group == "/") break;
      const size_t slash = group.rfind('/');
      group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
    }
  }
  return least;
}

}  // namespace

std::optional<int> QuotaProcessors(const std::string& cpuMax) {
  std::istringstream in(cpuMax);
  std::string quota, period;
  if (!(in >> quota) || quota == "max") return std::nullopt;
  if (!(in >> period)) period = "100000";
  return V1Processors(quota, period);
}

int ProcessorsOfProcess() {
  int processors = 0;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) processors = CPU_COUNT(&set);
  if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  if (const std::optional<int> quota = CgroupQuota()) processors = std::min(processors, *quota);
  return std::max(1, processors);
}

bool ParseThreadCount(const std::string& text, int& threads) {
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const int value = std::atoi(text.c_str());
  if (value < 1 || value > kMaxRunThreads) return false;
  threads = value;
  return true;
}

std::string ThreadCountProblem(const std::string& name, const std::string& text) {
  return name + " needs a whole number of threads from 1 to " + std::to_string(kMaxRunThreads) +
         ", not '" + text + "'";
}

bool ThreadsFromEnvironment(std::optional<int>& threads, std::string& problem) {
  threads.reset();
  const char* text = std::getenv("DALK_THREADS");
  if (text == nullptr || *text == '\0') return true;
  int count = 0;
  if (!ParseThreadCount(text, count)) {
    problem = ThreadCountProblem("DALK_THREADS", text);
    return false;
  }
  threads = count;
  return true;
}

void ChooseRunThreads(int threads) { g_chosen.store(std::max(0, threads)); }

std::optional<int> AddressSpaceThreads() {
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  // What the process holds now (the first field of statm, in pages).
  long pages = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages;
  const double used = static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE));
  const double free = static_cast<double>(limit.rlim_cur) - used;
  rlimit stack;
  const double stackBytes = getrlimit(RLIMIT_STACK, &stack) == 0 &&
                                    stack.rlim_cur != RLIM_INFINITY
                                ? static_cast<double>(stack.rlim_cur)
                                : 8.0 * kMebibyte;
  return std::max(1, static_cast<int>(free * kThreadShareOfAddressSpace /
                                      (stackBytes + kArenaBytes)));
}

int RunThreads(int requested) {
  int threads = requested;
  if (threads <= 0) threads = g_chosen.load();
  if (threads <= 0) threads = ProcessorsOfProcess();
  if (const std::optional<int> fit = AddressSpaceThreads()) threads = std::min(threads, *fit);
  return threads;
}
