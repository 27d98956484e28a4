#pragma once
// A few threads kept for the process's lifetime that the rasterizer splits large batches over:
// run() hands out the items of one loop to them and to the calling thread, and returns when all
// are done and no thread is inside the task any more. The threads start with the first loop that wants them and sleep between loops; a loop
// of one item, a pool of one thread, a loop started while another runs (from a task or another
// thread) and a loop in a process forked from the one that made the pool run on the caller alone.
#include <atomic>
#include <cstdint>
#include <utility>

namespace rm::raster {

class WorkerPool {
 public:
  // The process's pool. Its size is the count of processors the process may run on (its
  // affinity mask and its control group's quota; at most kMaxThreads), or the count in the
  // environment variable ZTARN_RASTER_THREADS (a plain positive decimal number, cut down to
  // kMaxThreads) when that is set. Threads that wait for work stay awake for a moment only while
  // the pool has no more threads than those processors.
  static WorkerPool& shared();
  static constexpr int kMaxThreads = 16;

  // Threads a loop runs on, the caller's included.
  int threads() const { return threads_.load(std::memory_order_relaxed); }
  // Sets how many threads later loops use (1 .. kMaxThreads); for tests and measurements. Call it
  // while no loop runs: a caller that sizes state per slot from threads() counts on the value
  // staying until its loop has started.
  void setThreads(int count);

  // Calls task(item, slot) once for every item in [0, items). slot in [0, threads()) names the
  // thread (0: the caller), so that a task can keep scratch state per slot; items are taken in
  // rising order, each by whichever thread is free. An exception a task throws reaches the caller
  // once every thread has stopped.
  template <class Task>
  void run(int items, Task&& task) {
    auto call = [](void* t, int item, int slot) { (*static_cast<Task*>(t))(item, slot); };
    runErased(items, call, &task);
  }

  // For tests: a worker thread calls pause(slot) after it has read which loop is handed out and
  // before it takes part in it, so that a test can stretch that moment. Null (the default): nothing
  // is called.
  static void setJoinPause(void (*pause)(int slot));

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

 private:
  WorkerPool();
  using Call = void (*)(void*, int, int);
  void runErased(int items, Call call, void* task);
  struct State;
  State* state_;
  std::atomic<int> threads_{1};
};

}  // namespace rm::raster
