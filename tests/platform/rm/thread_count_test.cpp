// How many threads the rasterizer's pool runs on: the environment's count, the processors the
// process may use, and the control groups' quotas.
#include "platform/rm/raster/thread_count.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace rm::raster {
namespace {

TEST(ThreadCount, OnlyAPlainPositiveDecimalCountIsTakenAndALargeOneIsCutDownWithANote) {
  struct Case {
    const char* text;
    int count;
    const char* note;  // what the trace line has to say; nullptr: none
  };
  const Case cases[] = {{nullptr, 0, nullptr},
                        {"4", 4, nullptr},
                        {"1", 1, nullptr},
                        {"16", 16, nullptr},
                        {"04", 4, nullptr},
                        {"17", 16, "16 are used"},
                        {"1000", 16, "16 are used"},
                        {"99999999999999999999999", 16, "16 are used"},
                        {"0", 0, "ignored"},
                        {"000", 0, "ignored"},
                        {"-4", 0, "ignored"},
                        {"+4", 0, "ignored"},
                        {" 4", 0, "ignored"},
                        {"4 ", 0, "ignored"},
                        {"4.0", 0, "ignored"},
                        {"0x10", 0, "ignored"},
                        {"four", 0, "ignored"},
                        {"", 0, "ignored"}};
  for (const Case& c : cases) {
    const std::string text = c.text ? c.text : "(unset)";
    const ThreadCountAsked asked = threadCountAsked(c.text, 16);
    EXPECT_EQ(asked.count, c.count) << text;
    if (!c.note) {
      EXPECT_EQ(asked.note, "") << text;
      continue;
    }
    EXPECT_NE(asked.note.find("ZTARN_RASTER_THREADS"), std::string::npos) << text << ": " << asked.note;
    EXPECT_NE(asked.note.find(c.note), std::string::npos) << text << ": " << asked.note;
    EXPECT_EQ(asked.note.back(), '\n') << text;
  }
}

TEST(ThreadCount, AQuotaCountsAsTheProcessorsItsTimeAmountsToRoundedUp) {
  EXPECT_EQ(processorsOfQuota("max 100000"), 0);
  EXPECT_EQ(processorsOfQuota("100000 100000"), 1);
  EXPECT_EQ(processorsOfQuota("150000 100000"), 2);
  EXPECT_EQ(processorsOfQuota("50000 100000"), 1);
  EXPECT_EQ(processorsOfQuota("400000 100000"), 4);
  for (const char* bad : {"", "max", "100000", "0 100000", "100000 0", "-1 100000", "a b"}) EXPECT_EQ(processorsOfQuota(bad), 0) << bad;
}

// A control group hierarchy in a temporary folder.
class ControlGroups : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("ztarn_cgroups_" + std::to_string(getpid()));
    std::filesystem::remove_all(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void write(const std::string& file, const std::string& text) {
    const std::filesystem::path path = root_ / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
  }
  int processors(const std::string& groups) { return processorsOfControlGroups(root_.string(), groups); }
  std::filesystem::path root_;
};

TEST_F(ControlGroups, TheLowestQuotaOnTheProcesssGroupOrAnyAboveItCounts) {
  // cgroup v2: the group's own, then one above it that is lower.
  write("cpu.max", "max 100000");
  write("user.slice/cpu.max", "max 100000");
  write("user.slice/app/cpu.max", "300000 100000");
  EXPECT_EQ(processors("0::/user.slice/app\n"), 3);
  write("user.slice/cpu.max", "120000 100000");
  EXPECT_EQ(processors("0::/user.slice/app\n"), 2);
  EXPECT_EQ(processors("0::/elsewhere\n"), 0);
  // A container that shows its own group at the top, named by a path the folder lacks.
  std::filesystem::remove_all(root_);
  write("cpu.max", "100000 100000");
  EXPECT_EQ(processors("0::/docker/0123abc\n"), 1);
  EXPECT_EQ(processors("0::/\n"), 1);
  // cgroup v1: the cpu controller's quota over its period; -1 sets none.
  std::filesystem::remove_all(root_);
  write("cpu,cpuacct/batch/cpu.cfs_quota_us", "250000");
  write("cpu,cpuacct/batch/cpu.cfs_period_us", "100000");
  write("cpu,cpuacct/cpu.cfs_quota_us", "-1");
  write("cpu,cpuacct/cpu.cfs_period_us", "100000");
  const std::string v1 = "12:memory:/batch\n4:cpu,cpuacct:/batch\n0::/batch\n";
  EXPECT_EQ(processors(v1), 3);
  // Nothing mounted, or no text: no limit.
  std::filesystem::remove_all(root_);
  EXPECT_EQ(processors(v1), 0);
  EXPECT_EQ(processors(""), 0);
  EXPECT_EQ(processors("garbage without colons\n::\n"), 0);
}

TEST(ThreadCount, TheProcessorsUsableAreThoseOfTheAffinityMaskAtMost) {
  const int usable = usableProcessors();
  EXPECT_GE(usable, 1);
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  EXPECT_LE(usable, CPU_COUNT(&mask));
  // As under taskset -c with one processor: one, whatever the machine has.
  int first = 0;
  while (!CPU_ISSET(first, &mask)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int onOne = usableProcessors();
  ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
  EXPECT_EQ(onOne, 1);
}

}  // namespace
}  // namespace rm::raster
