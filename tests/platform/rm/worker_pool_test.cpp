// The rasterizer's pool of threads under load: more threads than the machine has processors,
// loops of changing sizes one right after the other, and workers held up at the moment they
// decide whether to take part in a loop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/rm/raster/worker_pool.h"

namespace rm::raster {
namespace {

// Ends the test program with a message when it still lives after the time given: a loop that
// never finishes becomes a failed test instead of a run that hangs.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock lock(mutex_);
          if (!stop_.wait_for(lock, limit, [&] { return done_; })) {
            std::fprintf(stderr, "Watchdog: the pool hung: %d threads, loop %d does not finish\n", threads_.load(),
                         loop_.load());
            std::fflush(stderr);
            std::_Exit(1);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    stop_.notify_all();
    thread_.join();
  }
  void at(int threads, int loop) {
    threads_.store(threads);
    loop_.store(loop);
  }

 private:
  std::mutex mutex_;
  std::condition_variable stop_;
  bool done_ = false;
  std::atomic<int> threads_{0}, loop_{0};
  std::thread thread_;  // last: starts once the rest is there
};

// The token of the loop whose run() has not returned yet (0: none), and what the tasks saw.
std::atomic<int> gOpenLoop{0};
std::atomic<int> gItemsRun{0}, gRunOutsideTheirLoop{0};

// Holds up one worker in three for 50 us between seeing a loop and joining it.
void PauseSometimes(int) {
  static std::atomic<unsigned> calls{0};
  if (calls.fetch_add(1, std::memory_order_relaxed) % 3 == 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
}

// Holds workers up with PauseSometimes while it lives, and puts the thread count back after.
class PausedPool {
 public:
  PausedPool() { WorkerPool::setJoinPause(PauseSometimes); }
  ~PausedPool() {
    WorkerPool::setJoinPause(nullptr);
    WorkerPool::shared().setThreads(before_);
  }

 private:
  int before_ = WorkerPool::shared().threads();
};

TEST(WorkerPool, ManyMoreThreadsThanProcessorsRunEveryLoopOnceAndNeverAfterItReturned) {
  // Small loops (fewer items than threads: some workers sit them out) alternate with large ones.
  constexpr int kSizes[] = {2, 64, 1, 3, 64, 5, 2, 17, 64, 7, 2, 40};
  constexpr int kLoops = 1500;
  PausedPool paused;
  Watchdog watchdog(std::chrono::seconds(60));
  for (int threads : {8, 16}) {
    WorkerPool::shared().setThreads(threads);
    for (int loop = 1; loop <= kLoops; ++loop) {
      watchdog.at(threads, loop);
      const int items = kSizes[loop % std::size(kSizes)], token = threads * kLoops + loop;
      gItemsRun.store(0);
      gOpenLoop.store(token);
      WorkerPool::shared().run(items, [token](int item, int) {
        const int mine = token;  // copied at once: the task itself is gone once run() returned
        if (gOpenLoop.load() != mine) gRunOutsideTheirLoop.fetch_add(1);
        if (item % 2) std::this_thread::yield();
        gItemsRun.fetch_add(1);
        if (gOpenLoop.load() != mine) gRunOutsideTheirLoop.fetch_add(1);
      });
      gOpenLoop.store(0);
      std::this_thread::yield();  // a task still inside would run now
      ASSERT_EQ(gItemsRun.load(), items) << threads << " threads, loop " << loop;
      ASSERT_EQ(gRunOutsideTheirLoop.load(), 0) << threads << " threads, loop " << loop;
    }
  }
}

}  // namespace
}  // namespace rm::raster
