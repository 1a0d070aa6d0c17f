#include "base/thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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

}  // namespace

int worker_count(int usual_most, int most) {
  int workers = std::min(processors(), usual_most);
  if (const char* asked = std::getenv(kThreadsVariable)) {
    char* end = nullptr;
    const long value = std::strtol(asked, &end, 10);
    if (end != asked && *end == '\0' && value >= 1) workers = static_cast<int>(std::min<long>(value, most));
  }
  return std::clamp(workers, 1, std::max(1, most));
}

SideJob::~SideJob() {
  if (thread_.joinable()) thread_.join();
}

void SideJob::start(std::function<void()> work) {
  // Shared with the thread rather than moved into it: a thread that cannot
  // be started takes its copy down with it, and the work is still here to
  // be run on this thread.
  auto kept = std::make_shared<std::function<void()>>(std::move(work));
  if (thread_.joinable()) thread_.join();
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
  if (thread_.joinable()) thread_.join();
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
  for (std::size_t i = 0; i < beside.size(); ++i) beside[i].start([&work, i] { work(static_cast<int>(i + 1)); });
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
