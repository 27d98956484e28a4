#include "platform/rm/raster/worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace rm::raster {

struct WorkerPool::State {
  std::mutex running;  // held by the loop in progress
  std::mutex mutex;    // guards what follows
  std::condition_variable wake, finished;
  uint64_t generation = 0;
  int slots = 0;    // threads of the loop in progress, the caller's included
  int pending = 0;  // its worker threads that have not finished it
  Call call = nullptr;
  void* task = nullptr;
  int items = 0;
  std::atomic<int> next{0};
  std::exception_ptr error;
  std::vector<std::thread> threads;
  pid_t owner = getpid();

  // Takes items until none is left.
  void work(int slot) {
    for (int item; (item = next.fetch_add(1, std::memory_order_relaxed)) < items;) {
      try {
        call(task, item, slot);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
        next.store(items, std::memory_order_relaxed);  // hand out no more
      }
    }
  }

  void serve(int slot) {
    uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return generation != seen; });
      seen = generation;
      if (slot >= slots) continue;  // the loop wants fewer threads
      lock.unlock();
      work(slot);
      lock.lock();
      if (--pending == 0) finished.notify_one();
    }
  }

  // Starts worker threads until there are count of them; fewer when the system refuses.
  void startThreads(int count) {
    while (static_cast<int>(threads.size()) < count) {
      try {
        const int slot = static_cast<int>(threads.size()) + 1;
        threads.emplace_back([this, slot] { serve(slot); });
      } catch (const std::system_error&) {
        return;
      }
    }
  }
};

namespace {

int threadsWanted() {
  int count = static_cast<int>(std::thread::hardware_concurrency());
  if (const char* text = std::getenv("ZTARN_RASTER_THREADS")) {
    int asked = 0;
    const char* end = text + std::strlen(text);
    if (auto [at, ec] = std::from_chars(text, end, asked); ec == std::errc() && at == end) count = asked;
  }
  return std::clamp(count, 1, WorkerPool::kMaxThreads);
}

}  // namespace

WorkerPool& WorkerPool::shared() {
  // Never destroyed: its threads sleep until the process ends.
  static WorkerPool* pool = new WorkerPool;
  return *pool;
}

WorkerPool::WorkerPool() : state_(new State), threads_(threadsWanted()) {}

void WorkerPool::setThreads(int count) { threads_ = std::clamp(count, 1, kMaxThreads); }

void WorkerPool::runErased(int items, Call call, void* task) {
  State& s = *state_;
  std::unique_lock running(s.running, std::try_to_lock);
  int slots = std::min(threads_, items);
  if (slots > 1 && running.owns_lock() && getpid() == s.owner) {
    s.startThreads(slots - 1);
    slots = std::min(slots, static_cast<int>(s.threads.size()) + 1);
  } else {
    slots = 1;
  }
  if (slots <= 1) {
    for (int item = 0; item < items; ++item) call(task, item, 0);
    return;
  }
  {
    std::lock_guard lock(s.mutex);
    s.call = call;
    s.task = task;
    s.items = items;
    s.next.store(0, std::memory_order_relaxed);
    s.slots = slots;
    s.pending = slots - 1;
    ++s.generation;
  }
  s.wake.notify_all();
  s.work(0);
  std::exception_ptr error;
  {
    std::unique_lock lock(s.mutex);
    s.finished.wait(lock, [&] { return s.pending == 0; });
    std::swap(error, s.error);
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace rm::raster
