// Work shared out to threads: how many a job gets, and threads that are
// started where they can be and replaced by the calling thread where they
// cannot (a process at its limit of threads or of memory). Every piece of
// work runs exactly once either way, so what a job computes never depends
// on how many threads it had.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace dugout {

// The environment variable that sets how many threads a job uses (a number
// from 1 up); without it, one per processor the process may run on.
inline constexpr char kThreadsVariable[] = "DUGOUT_THREADS";

// Threads for a job that can keep at most `most` busy: kThreadsVariable's
// number when it gives one, else one per processor of the process's CPU
// affinity up to `usual_most`; never more than `most`, never fewer than 1.
int worker_count(int usual_most, int most);

// While one lives, a side job's thread is kept when its work ends and is
// given the next side job's work, instead of a thread being started for
// each: a program whose jobs follow one another (reading, then checking,
// then writing) starts its threads once. A thread is started only where
// none is waiting, and every thread is ended and joined when the last
// keeper goes. Made and ended on the thread that starts the side jobs,
// once none of them is running.
class KeptThreads {
 public:
  KeptThreads();
  ~KeptThreads();
  KeptThreads(const KeptThreads&) = delete;
  KeptThreads& operator=(const KeptThreads&) = delete;
  class Threads;

 private:
  std::unique_ptr<Threads> threads_;
  Threads* before_;
};

// One piece of work beside the calling thread: on a thread of its own when
// one can be had (a kept one first), else at once on the calling thread.
// What it throws is thrown again by wait().
class SideJob {
 public:
  SideJob() = default;
  ~SideJob();
  SideJob(const SideJob&) = delete;
  SideJob& operator=(const SideJob&) = delete;

  // A second start first waits for the work of the first to end.
  void start(std::function<void()> work);
  // Waits for the work to end; throws what it threw.
  void wait();

 private:
  void run(const std::function<void()>& work);
  void wait_for_end();
  struct Ending;
  std::thread thread_;
  std::shared_ptr<Ending> kept_;  // of work on a kept thread
  std::exception_ptr failure_;
};

// Waits for each of `jobs` to end: the first failure among them (in their
// order), or null.
std::exception_ptr wait_for_all(std::vector<SideJob>& jobs);

// Runs work(0), ..., work(workers - 1), each beside the others as a SideJob
// and work(0) on the calling thread. Work that is shared out through a
// common counter is thus done by as many threads as could be had. Once all
// have ended, the first failure (in worker order) is thrown again.
void run_workers(int workers, const std::function<void(int worker)>& work);

}  // namespace dugout
