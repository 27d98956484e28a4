#include "platform/rm/raster/worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/rm/raster/thread_count.h"
#include "platform/sys/trace.h"

namespace rm::raster {

namespace {

// How long a thread that ran out of work stays awake looking for more before it sleeps: the loops
// of one frame follow each other within microseconds, and waking a sleeping thread costs tens of
// them (more in a virtual machine). Only where every thread of the pool has a processor of its
// own: otherwise a thread awake takes the processor from the one that has the work.
constexpr std::chrono::microseconds kAwake{200};

std::atomic<void (*)(int)> joinPause{nullptr};

// Tells the processor that this thread only waits: it slows the loop down and leaves the core's
// resources to its other hardware thread. A bare loop where there is no such instruction (the
// time limit and the rule above bound it all the same).
inline void waitAMoment() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__) || defined(__arm__)
  __asm__ __volatile__("yield");
#endif
}

// Waits until done() holds: awake for a while when stayAwake, then asleep on wake. A thread that
// makes done() true and then sees sleepers above zero must lock mutex and notify wake.
template <class Done>
void waitUntil(std::mutex& mutex, std::condition_variable& wake, std::atomic<int>& sleepers, bool stayAwake, Done done) {
  if (stayAwake) {
    const auto until = std::chrono::steady_clock::now() + kAwake;
    for (int i = 1;; ++i) {
      if (done()) return;
      waitAMoment();
      if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) break;
    }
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

// The loop handed out, as one word: its number above, its thread count (the caller's included)
// in the low bits. A worker reads both at once, so it never takes one loop's count for another's.
constexpr int kSlotBits = 8;
static_assert(WorkerPool::kMaxThreads < (1 << kSlotBits));
constexpr uint64_t loopWord(uint64_t number, int slots) { return number << kSlotBits | static_cast<uint64_t>(slots); }
constexpr uint64_t loopNumber(uint64_t word) { return word >> kSlotBits; }
constexpr int loopSlots(uint64_t word) { return static_cast<int>(word & ((1u << kSlotBits) - 1)); }

}  // namespace

struct WorkerPool::State {
  std::mutex running;  // held by the loop in progress
  std::mutex mutex;    // guards error, and the sleeping on wake and finished
  std::condition_variable wake, finished;
  std::atomic<int> workersAsleep{0}, callerAsleep{0};
  // A loop is handed out by setting call, task, items, next and pending and then storing loop
  // (sequentially consistent: a release for those fields, and ordered against the sleepers'
  // count); a worker that loads the word sees them. The caller changes none of them again until
  // every worker that joined the loop has counted itself off pending.
  std::atomic<uint64_t> loop{loopWord(0, 0)};
  std::atomic<int> pending{0};  // the loop's worker threads that have not left it
  Call call = nullptr;
  void* task = nullptr;
  int items = 0;
  std::atomic<int> next{0};
  std::exception_ptr error;
  std::vector<std::thread> threads;
  pid_t owner = getpid();
  int processors = usableProcessors();
  // Threads wait awake for a moment only while the pool has no more of them than processors.
  std::atomic<bool> stayAwake{true};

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

  // A worker's life: seen is the number of the last loop it has dealt with.
  void serve(int slot, uint64_t seen) {
    for (;;) {
      uint64_t word = 0;
      waitUntil(mutex, wake, workersAsleep, stayAwake.load(std::memory_order_relaxed), [&] {
        word = loop.load();
        return loopNumber(word) != seen;
      });
      // The caller cannot hand out another loop before this worker has left this one, when it
      // is one of its threads; when it is not, it never touches the loop.
      seen = loopNumber(word);
      if (auto pause = joinPause.load(std::memory_order_relaxed)) pause(slot);
      if (slot >= loopSlots(word)) continue;  // the loop wants fewer threads
      work(slot);
      if (pending.fetch_sub(1) == 1) wakeSleepers(mutex, finished, callerAsleep);
    }
  }

  // Starts worker threads until there are count of them; fewer when the system refuses. Called
  // between loops only: a new thread waits for the loop after the last one handed out.
  void startThreads(int count) {
    const uint64_t last = loopNumber(loop.load());
    while (static_cast<int>(threads.size()) < count) {
      try {
        const int slot = static_cast<int>(threads.size()) + 1;
        threads.emplace_back([this, slot, last] { serve(slot, last); });
      } catch (const std::system_error&) {
        break;
      }
    }
    stayAwake.store(static_cast<int>(threads.size()) + 1 <= processors);
  }
};

WorkerPool& WorkerPool::shared() {
  // Never destroyed: its threads sleep until the process ends.
  static WorkerPool* pool = new WorkerPool;
  return *pool;
}

WorkerPool::WorkerPool() : state_(new State) {
  const ThreadCountAsked asked = threadCountAsked(std::getenv("ZTARN_RASTER_THREADS"), kMaxThreads);
  if (!asked.note.empty()) OutputDebugString(asked.note);
  threads_.store(asked.count > 0 ? asked.count : std::min(state_->processors, kMaxThreads));
}

void WorkerPool::setJoinPause(void (*pause)(int slot)) { joinPause.store(pause); }

void WorkerPool::setThreads(int count) { threads_.store(std::clamp(count, 1, kMaxThreads)); }

void WorkerPool::runErased(int items, Call call, void* task) {
  State& s = *state_;
  std::unique_lock running(s.running, std::try_to_lock);
  int slots = std::min(threads(), items);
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
  s.pending.store(slots - 1, std::memory_order_relaxed);
  s.loop.store(loopWord(loopNumber(s.loop.load(std::memory_order_relaxed)) + 1, slots));
  wakeSleepers(s.mutex, s.wake, s.workersAsleep);
  s.work(0);
  waitUntil(s.mutex, s.finished, s.callerAsleep, s.stayAwake.load(std::memory_order_relaxed),
            [&] { return s.pending.load() == 0; });
  std::exception_ptr error;
  {
    std::lock_guard lock(s.mutex);
    std::swap(error, s.error);
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace rm::raster
