/*
 * Works out how many processors the process may use and reads the thread count asked for in the
 * environment. processorsOfControlGroups goes through each line of /proc/self/cgroup; for the
 * unified hierarchy or a v1 cpu controller it walks from the process's group up to the mount's top
 * and keeps the lowest quota. usableProcessors takes the lower of that and the affinity count,
 * treating 0 as no limit, and returns at least 1.
 */
#include "platform/rm/raster/thread_count.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace rm::raster {

namespace {

constexpr char kVariable[] = "ZTARN_RASTER_THREADS";

// The first line of a small file; empty when it cannot be read.
std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// True only when the whole text is one decimal number, so a trailing space or a word fails it.
bool readNumber(std::string_view text, long long& value) {
  const auto [at, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && at == text.data() + text.size();
}

int processorsOfTime(long long quota, long long period) {
  if (quota <= 0 || period <= 0) return 0;  // -1 (v1) or nonsense: no limit
  // Rounds up: a quota of 150000 over a period of 100000 gives (150000 + 99999) / 100000 = 2. The
  // cap at 2^20 keeps the result within an int.
  return static_cast<int>(std::min<long long>((quota + period - 1) / period, 1 << 20));
}

// The v1 quota of one group folder.
int processorsOfV1Group(const std::string& folder) {
  long long quota = 0, period = 0;
  if (!readNumber(firstLine(folder + "/cpu.cfs_quota_us"), quota) || !readNumber(firstLine(folder + "/cpu.cfs_period_us"), period))
    return 0;
  return processorsOfTime(quota, period);
}

int processorsOfV2Group(const std::string& folder) { return processorsOfQuota(firstLine(folder + "/cpu.max")); }

// The lowest limit on group and the groups above it, in the hierarchy mounted at mount. A group
// folder that is not there (a container shows its own group as the mount's top) is passed by.
template <class Limit>
int lowestOnTheWayUp(const std::string& mount, std::string group, Limit limit) {
  int lowest = 0;
  for (;;) {
    while (!group.empty() && group.back() == '/') group.pop_back();
    // A limit of 0, from a missing or unreadable file, never replaces the lowest found.
    if (const int here = limit(mount + group); here > 0 && (lowest == 0 || here < lowest)) lowest = here;
    if (group.empty()) return lowest;
    // "/a/b" is cut to "/a", then to "", which is the mount's top.
    group.erase(group.rfind('/'));
  }
}

// 0 stands for no limit, so it yields to the other value.
int lowerLimit(int a, int b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

int processorsOfAffinity() {
  for (int size = 1024; size <= (1 << 16); size *= 2) {
    cpu_set_t* set = CPU_ALLOC(size);
    if (!set) break;
    const std::size_t bytes = CPU_ALLOC_SIZE(size);
    const bool got = sched_getaffinity(0, bytes, set) == 0;
    const int count = got ? CPU_COUNT_S(bytes, set) : 0;
    // errno is saved before CPU_FREE, which could change it.
    const int error = errno;
    CPU_FREE(set);
    if (got) return count;
    // Each retry doubles the set, from 1024 processors up to 65536.
    if (error != EINVAL) break;  // EINVAL: more processors than the set holds
  }
  // Used when no set size works. It may give 0, which usableProcessors raises to 1.
  return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int processorsOfQuota(std::string_view cpuMax) {
  const std::size_t space = cpuMax.find(' ');
  long long quota = 0, period = 0;
  if (space == std::string_view::npos || !readNumber(cpuMax.substr(0, space), quota) ||
      !readNumber(cpuMax.substr(space + 1), period))
    return 0;  // "max ..." or unreadable
  return processorsOfTime(quota, period);
}

int processorsOfControlGroups(const std::string& root, std::string_view groups) {
  int lowest = 0;
  std::istringstream lines{std::string(groups)};
  // Each line: hierarchy-id:controllers:group.
  for (std::string line; std::getline(lines, line);) {
    // In "4:cpu,cpuacct:/user", first and second split off "cpu,cpuacct" and "/user".
    const std::size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1), group = line.substr(second + 1);
    // An empty controller list marks the unified hierarchy. It is read both at the root and under
    // /unified.
    if (controllers.empty()) {
      for (const char* mount : {"", "/unified"})
        lowest = lowerLimit(lowest, lowestOnTheWayUp(root + mount, group, processorsOfV2Group));
      continue;
    }
    // The commas around the list make only a whole "cpu" entry match, not "cpuacct" or "cpuset".
    const std::string listed = "," + controllers + ",";
    if (listed.find(",cpu,") == std::string::npos) continue;
    for (const std::string& mount : {root + "/" + controllers, root + "/cpu"})
      lowest = lowerLimit(lowest, lowestOnTheWayUp(mount, group, processorsOfV1Group));
  }
  return lowest;
}

int usableProcessors() {
  std::ifstream in("/proc/self/cgroup");
  std::stringstream groups;
  groups << in.rdbuf();
  const int quota = processorsOfControlGroups("/sys/fs/cgroup", groups.str());
  return std::max(1, lowerLimit(processorsOfAffinity(), quota));
}

ThreadCountAsked threadCountAsked(const char* text, int most) {
  if (!text) return {};
  const std::string_view asked(text);
  // Signs, spaces and an empty text fail this check, so "+4", " 4" and "" are all ignored.
  const bool digits = !asked.empty() && std::all_of(asked.begin(), asked.end(), [](char c) { return c >= '0' && c <= '9'; });
  long long count = 0;
  // A number beyond long long's range is huge, which is read as a request for the most threads,
  // not as an error.
  const bool huge = std::from_chars(asked.data(), asked.data() + asked.size(), count).ec == std::errc::result_out_of_range;
  if (!digits || (!huge && count < 1)) {
    return {0, std::string(kVariable) + "=\"" + std::string(asked) +
                   "\" is not a positive whole number of threads: ignored, the processors decide\n"};
  }
  if (huge || count > most) {
    return {most, std::string(kVariable) + "=" + std::string(asked) + " is more than the " + std::to_string(most) +
                      " threads the rasterizer runs on at most: " + std::to_string(most) + " are used\n"};
  }
  return {static_cast<int>(count), {}};
}

}  // namespace rm::raster
