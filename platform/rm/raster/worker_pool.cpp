#include "platform/rm/raster/worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace rm::raster {

namespace {

// How long a thread that ran out of work stays awake looking for more before it sleeps: the loops
// of one frame follow each other within microseconds, and waking a sleeping thread costs tens of
// them (more in a virtual machine).
constexpr std::chrono::microseconds kAwake{200};

std::atomic<void (*)(int)> joinPause{nullptr};

// Waits until done() holds: awake for a while, then asleep on wake. A thread that makes done()
// true and then sees sleepers above zero must lock mutex and notify wake.
template <class Done>
void waitUntil(std::mutex& mutex, std::condition_variable& wake, std::atomic<int>& sleepers, Done done) {
  const auto until = std::chrono::steady_clock::now() + kAwake;
  for (int i = 1;; ++i) {
    if (done()) return;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
  }
  std::unique_lock lock(mutex);
  sleepers.fetch_add(1);  // before done() is read again: a waker either sees it or is seen
  wake.wait(lock, done);
  sleepers.fetch_sub(1);
}

// Wakes what waitUntil put to sleep, after the waker made its condition true.
void wakeSleepers(std::mutex& mutex, std::condition_variable& wake, std::atomic<int>& sleepers) {
  if (sleepers.load() == 0) return;
  std::lock_guard lock(mutex);  // a sleeper is then either waiting or has not read done() yet
  wake.notify_all();
}

}  // namespace

struct WorkerPool::State {
  std::mutex running;  // held by the loop in progress
  std::mutex mutex;    // guards error, and the sleeping on wake and finished
  std::condition_variable wake, finished;
  std::atomic<int> workersAsleep{0}, callerAsleep{0};
  // A loop is handed out by setting what follows and then counting up generation.
  std::atomic<uint64_t> generation{0};
  std::atomic<int> slots{0};    // threads of the loop in progress, the caller's included
  std::atomic<int> pending{0};  // its worker threads that have not finished it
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
    for (;;) {
      waitUntil(mutex, wake, workersAsleep, [&] { return generation.load() != seen; });
      seen = generation.load();
      if (auto pause = joinPause.load(std::memory_order_relaxed)) pause(slot);
      if (slot >= slots.load()) continue;  // the loop wants fewer threads
      work(slot);
      if (pending.fetch_sub(1) == 1) wakeSleepers(mutex, finished, callerAsleep);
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

void WorkerPool::setJoinPause(void (*pause)(int slot)) { joinPause.store(pause); }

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
  s.call = call;
  s.task = task;
  s.items = items;
  s.next.store(0, std::memory_order_relaxed);
  s.slots.store(slots);
  s.pending.store(slots - 1);
  s.generation.fetch_add(1);
  wakeSleepers(s.mutex, s.wake, s.workersAsleep);
  s.work(0);
  waitUntil(s.mutex, s.finished, s.callerAsleep, [&] { return s.pending.load() == 0; });
  std::exception_ptr error;
  {
    std::lock_guard lock(s.mutex);
    std::swap(error, s.error);
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace rm::raster
