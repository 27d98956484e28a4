#pragma once
// How many threads the rasterizer's pool runs on: as many as the processors the process may use,
// or the count the environment asks for.
#include <string>
#include <string_view>

namespace rm::raster {

// The processors the process may run on: those of its affinity mask (taskset, a container's
// cpuset), fewer when the processor-time quota of its control group allows less. At least 1.
int usableProcessors();

// The processors a control group's quota amounts to, rounded up; 0 when it sets none. cpuMax is
// the text of a cgroup v2 cpu.max file ("150000 100000": 2; "max 100000": none).
int processorsOfQuota(std::string_view cpuMax);

// The lowest quota on the process's control group and the groups above it, in processors (0:
// none). root is where the control groups are mounted (/sys/fs/cgroup); groups is the text of
// /proc/self/cgroup, which names the process's group in each hierarchy. Both the unified (v2)
// hierarchy (cpu.max) and a v1 cpu controller (cpu.cfs_quota_us over cpu.cfs_period_us) count.
int processorsOfControlGroups(const std::string& root, std::string_view groups);

// What the text of ZTARN_RASTER_THREADS asks for: a plain positive decimal count, at most most
// (a larger one is cut down to most). count is 0 when there is no text or it is no such count;
// note is a trace line, ending in a line break, when the text was cut down or ignored.
struct ThreadCountAsked {
  int count = 0;
  std::string note;
};
ThreadCountAsked threadCountAsked(const char* text, int most);

}  // namespace rm::raster
