// The worker pool: every piece of work runs once, on as many threads as
// can be had (none at all when no thread can be started), failures come
// back to the caller, the count follows DUGOUT_THREADS and the process's
// CPU affinity, and kept threads serve the jobs that follow.
#include "base/thread_pool.h"

#include <pthread.h>
#include <sched.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace dugout {

namespace {

// While it lives, no new thread can be started: every thread asks for a
// stack larger than any address space.
class NoThreads {
 public:
  NoThreads() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~NoThreads() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }

 private:
  pthread_attr_t saved_;
};

// The threads each worker ran on.
struct Ran {
  std::mutex lock;
  std::vector<int> workers;
  std::set<std::thread::id> threads;
  void add(int worker) {
    const std::lock_guard<std::mutex> hold(lock);
    workers.push_back(worker);
    threads.insert(std::this_thread::get_id());
  }
};

std::vector<int> sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<int> up_to(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}

TEST(Workers, EveryWorkerRunsOnceOnAThreadOfItsOwn) {
  for (int workers : {1, 2, 5, 8}) {
    Ran ran;
    // Each worker waits for all the others, so none can run after another on one thread.
    std::atomic<int> started{0};
    run_workers(workers, [&](int worker) {
      ++started;
      while (started < workers) std::this_thread::yield();
      ran.add(worker);
    });
    EXPECT_EQ(sorted(ran.workers), up_to(workers)) << workers;
    EXPECT_EQ(ran.threads.size(), static_cast<std::size_t>(workers)) << workers;
  }
}

TEST(Workers, WithoutThreadsTheCallerRunsEveryWorker) {
  std::optional<NoThreads> none(std::in_place);
  // The hook really stops threads from starting here.
  bool refused = false;
  try {
    std::thread([] {}).join();
  } catch (const std::system_error&) {
    refused = true;
  }
  ASSERT_TRUE(refused);
  Ran ran;
  run_workers(6, [&](int worker) { ran.add(worker); });
  std::string side = "not run";
  SideJob job;
  job.start([&] { side = "run"; });
  job.wait();
  none.reset();
  EXPECT_EQ(sorted(ran.workers), up_to(6));
  EXPECT_EQ(ran.threads, (std::set<std::thread::id>{std::this_thread::get_id()}));
  EXPECT_EQ(side, "run");
}

TEST(Workers, AFailureComesBackOnceEveryWorkerHasEnded) {
  for (bool threads : {true, false}) {
    std::optional<NoThreads> none;
    if (!threads) none.emplace();
    std::atomic<int> ended{0};
    try {
      run_workers(4, [&](int worker) {
        ++ended;
        if (worker >= 2) throw std::runtime_error("worker " + std::to_string(worker));
      });
      ADD_FAILURE() << "no failure came back";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "worker 2");  // the first in worker order
    }
    EXPECT_EQ(ended, 4);
    SideJob job;
    job.start([] { throw std::runtime_error("beside"); });
    EXPECT_THROW(job.wait(), std::runtime_error) << threads;
  }
}

// The threads of this process, the calling one among them.
std::size_t running_threads() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Workers that wait for each other, on as many threads as there are workers.
std::set<std::thread::id> threads_of(int workers, std::optional<int> failing = std::nullopt) {
  Ran ran;
  std::atomic<int> started{0};
  try {
    run_workers(workers, [&](int worker) {
      ++started;
      while (started < workers) std::this_thread::yield();
      ran.add(worker);
      if (worker == failing) throw std::runtime_error("worker " + std::to_string(worker));
    });
    EXPECT_FALSE(failing) << "no failure came back";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(error.what(), "worker " + std::to_string(failing.value_or(-1)));
  }
  EXPECT_EQ(sorted(ran.workers), up_to(workers));
  ran.threads.erase(std::this_thread::get_id());
  return ran.threads;
}

TEST(KeptThreads, JobsThatFollowRunOnTheThreadsOfTheFirstAndAllEndWithTheKeeper) {
  const std::size_t before = running_threads();
  std::set<std::thread::id> first, later;
  {
    const KeptThreads kept;
    first = threads_of(5);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(running_threads(), before + 4);
    for (const std::optional<int> failing : {std::optional<int>(), std::optional<int>(2), std::optional<int>(0)}) {
      const std::set<std::thread::id> again = threads_of(3, failing);
      later.insert(again.begin(), again.end());
    }
    SideJob job;
    job.start([] { throw std::runtime_error("beside"); });
    EXPECT_THROW(job.wait(), std::runtime_error);
    EXPECT_EQ(running_threads(), before + 4);
  }
  EXPECT_FALSE(later.empty());
  EXPECT_TRUE(std::includes(first.begin(), first.end(), later.begin(), later.end()));
  EXPECT_EQ(running_threads(), before);
}

TEST(KeptThreads, WithoutThreadsTheCallerRunsEveryWorker) {
  const KeptThreads kept;
  const NoThreads none;
  EXPECT_EQ(threads_of(1), std::set<std::thread::id>{});
  Ran ran;
  run_workers(4, [&](int worker) { ran.add(worker); });
  EXPECT_EQ(sorted(ran.workers), up_to(4));
  EXPECT_EQ(ran.threads, (std::set<std::thread::id>{std::this_thread::get_id()}));
}

class WorkerCount : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sched_getaffinity(0, sizeof saved_, &saved_), 0);
    if (const char* asked = std::getenv(kThreadsVariable)) saved_variable_ = asked;
  }
  void TearDown() override {
    sched_setaffinity(0, sizeof saved_, &saved_);
    if (saved_variable_) ::setenv(kThreadsVariable, saved_variable_->c_str(), 1);
    else ::unsetenv(kThreadsVariable);
  }
  // The process may run on the first `processors` of its processors.
  void allow(int processors) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0, given = 0; cpu < CPU_SETSIZE && given < processors; ++cpu)
      if (CPU_ISSET(cpu, &saved_)) CPU_SET(cpu, &set), ++given;
    ASSERT_EQ(sched_setaffinity(0, sizeof set, &set), 0);
  }
  cpu_set_t saved_;
  std::optional<std::string> saved_variable_;
};

TEST_F(WorkerCount, FollowsTheVariableThenTheProcessorsTheProcessMayUse) {
  if (CPU_COUNT(&saved_) < 2) GTEST_SKIP() << "needs two processors";
  struct Case {
    const char* variable;  // nullptr: not set
    int processors, usual_most, most, workers;
  };
  const Case cases[] = {
      {nullptr, 1, 8, 20, 1},  {nullptr, 2, 8, 20, 2}, {nullptr, 2, 1, 20, 1}, {nullptr, 2, 8, 1, 1},
      {nullptr, 2, 8, 0, 1},   {"6", 1, 8, 20, 6},     {"6", 2, 4, 5, 5},      {"1", 2, 8, 20, 1},
      {"0", 2, 8, 20, 2},      {"", 2, 8, 20, 2},      {"3x", 2, 8, 20, 2},    {"-4", 1, 8, 20, 1},
  };
  for (const Case& c : cases) {
    if (c.variable) ::setenv(kThreadsVariable, c.variable, 1);
    else ::unsetenv(kThreadsVariable);
    allow(c.processors);
    EXPECT_EQ(worker_count(c.usual_most, c.most), c.workers)
        << (c.variable ? c.variable : "unset") << ", " << c.processors << " processors, most " << c.usual_most << "/"
        << c.most;
  }
}

TEST_F(WorkerCount, AWorkerStartsOffItsCallersProcessorAndMayStillUseEveryOne) {
  if (CPU_COUNT(&saved_) < 2) GTEST_SKIP() << "needs two processors";
  allow(2);
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  // The kernel may move a thread at any time: most rounds, not every one.
  constexpr int kRounds = 10;
  int apart = 0;
  for (int round = 0; round < kRounds; ++round) {
    int processor[2] = {-1, -1};
    cpu_set_t beside_allowed;
    CPU_ZERO(&beside_allowed);
    run_workers(2, [&](int worker) {
      processor[worker] = sched_getcpu();
      if (worker == 1) sched_getaffinity(0, sizeof beside_allowed, &beside_allowed);
    });
    apart += processor[0] != processor[1];
    EXPECT_TRUE(CPU_EQUAL(&beside_allowed, &allowed)) << "round " << round;
  }
  EXPECT_GE(apart, kRounds - 2);
}

}  // namespace

}  // namespace dugout
