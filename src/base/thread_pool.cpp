#include "base/thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace dugout {

namespace {

int processors() {
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) return std::max(1, CPU_COUNT(&allowed));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// A thread is started on the processor of the thread that starts it, and
// another processor of the process, idle, may take it over only many
// milliseconds later: on two processors the two workers of a league's read
// took turns on one for most of the read while the other stood idle. A
// worker that finds itself on its caller's processor therefore moves to the
// worker-th processor after it (round the affinity mask), and is then given
// back every processor of the mask, for the kernel to move it on as it
// will. Where a move fails, the worker runs where it is: only the time
// changes.
void leave_caller(int caller_processor, int worker) {
  cpu_set_t allowed;
  if (caller_processor < 0 || ::sched_getcpu() != caller_processor) return;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  const int count = CPU_COUNT(&allowed);
  if (count < 2 || worker % count == 0 || !CPU_ISSET(caller_processor, &allowed)) return;
  int target = caller_processor;
  for (int step = worker % count; step > 0;) {
    target = (target + 1) % CPU_SETSIZE;
    if (CPU_ISSET(target, &allowed)) --step;
  }
  cpu_set_t only;
  CPU_ZERO(&only);
  CPU_SET(target, &only);
  if (::sched_setaffinity(0, sizeof only, &only) == 0) (void)::sched_setaffinity(0, sizeof allowed, &allowed);
}

}  // namespace

// The kept threads, each waiting for work when it has none.
class KeptThreads::Threads {
 public:
  ~Threads() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      ending_ = true;
    }
    work_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  // Hands `work` to a waiting thread, or to a new one; false where no
  // thread could be started (the work is then still the caller's).
  bool take(const std::shared_ptr<std::function<void()>>& work) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (waiting_ > queue_.size()) {
      queue_.push_back(work);
      lock.unlock();
      work_.notify_one();
      return true;
    }
    try {
      threads_.emplace_back([this, work] {
        (*work)();
        serve();
      });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

 private:
  void serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++waiting_;
      work_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      --waiting_;
      if (queue_.empty()) return;
      const std::shared_ptr<std::function<void()>> work = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      (*work)();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<std::shared_ptr<std::function<void()>>> queue_;
  std::size_t waiting_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

namespace {
std::atomic<KeptThreads::Threads*> kept_threads{nullptr};
}  // namespace

KeptThreads::KeptThreads() : threads_(std::make_unique<Threads>()), before_(kept_threads.exchange(threads_.get())) {}

KeptThreads::~KeptThreads() { kept_threads = before_; }

int worker_count(int usual_most, int most) {
  int workers = std::min(processors(), usual_most);
  if (const char* asked = std::getenv(kThreadsVariable)) {
    char* end = nullptr;
    const long value = std::strtol(asked, &end, 10);
    if (end != asked && *end == '\0' && value >= 1) workers = static_cast<int>(std::min<long>(value, most));
  }
  return std::clamp(workers, 1, std::max(1, most));
}

// The end of work on a kept thread, told to the job that waits for it.
struct SideJob::Ending {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

SideJob::~SideJob() { wait_for_end(); }

void SideJob::wait_for_end() {
  if (thread_.joinable()) thread_.join();
  if (kept_) {
    std::unique_lock<std::mutex> lock(kept_->mutex);
    kept_->ended.wait(lock, [this] { return kept_->done; });
    lock.unlock();
    kept_.reset();
  }
}

void SideJob::start(std::function<void()> work) {
  // Shared with the thread rather than moved into it: a thread that cannot
  // be started takes its copy down with it, and the work is still here to
  // be run on this thread.
  auto kept = std::make_shared<std::function<void()>>(std::move(work));
  wait_for_end();
  if (KeptThreads::Threads* threads = kept_threads) {
    auto ending = std::make_shared<Ending>();
    // The work and what it holds are gone before its end is told, as they
    // are when a thread of its own is joined.
    auto on_kept = std::make_shared<std::function<void()>>([this, kept, ending]() mutable {
      run(*kept);
      kept.reset();
      {
        const std::lock_guard<std::mutex> lock(ending->mutex);
        ending->done = true;
      }
      ending->ended.notify_all();
    });
    kept_ = ending;
    if (threads->take(on_kept)) return;
    kept_.reset();
    run(*kept);
    return;
  }
  try {
    thread_ = std::thread([this, kept] { run(*kept); });
  } catch (const std::system_error&) {
    run(*kept);
  }
}

void SideJob::run(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    failure_ = std::current_exception();
  }
}

void SideJob::wait() {
  wait_for_end();
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

std::exception_ptr wait_for_all(std::vector<SideJob>& jobs) {
  std::exception_ptr failure;
  for (SideJob& job : jobs) {
    try {
      job.wait();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  return failure;
}

void run_workers(int workers, const std::function<void(int worker)>& work) {
  std::vector<SideJob> beside(static_cast<std::size_t>(std::max(0, workers - 1)));
  const int caller_processor = ::sched_getcpu();
  for (std::size_t i = 0; i < beside.size(); ++i) {
    beside[i].start([&work, i, caller_processor] {
      const int worker = static_cast<int>(i + 1);
      leave_caller(caller_processor, worker);
      work(worker);
    });
  }
  // Once, so that a worker started on this processor runs, and moves, now
  // rather than at the end of this thread's turn.
  if (!beside.empty()) (void)::sched_yield();
  std::exception_ptr failure;
  try {
    work(0);
  } catch (...) {
    failure = std::current_exception();
  }
  std::exception_ptr beside_failure = wait_for_all(beside);
  if (!failure) failure = beside_failure;
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dugout
