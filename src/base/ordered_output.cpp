#include "base/ordered_output.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "base/thread_pool.h"

namespace dugout {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Thrown through a piece that will never be written: one before it failed.
struct Stopped {};

// The pieces' bytes in order. A piece that ends before its turn leaves its
// bytes here, in its block, and its thread goes on with another block;
// whichever thread ends the piece whose turn it is writes it and every
// piece left after it. So no thread waits for a turn unless both its
// blocks wait to be written, or a piece outgrew its block.
class InOrder {
 public:
  InOrder(std::size_t pieces, const std::function<void(std::string_view bytes)>& write)
      : left_(pieces), write_(write) {}

  // The last bytes of `piece`: written now when its turn has come, else
  // left to be written in it. They must stay where they are until
  // written(piece).
  void finish(std::size_t piece, std::string_view bytes) {
    std::unique_lock lock(mutex_);
    if (failed_ < piece) return;
    left_[piece] = {bytes, true};
    write_ready(lock);
  }

  // Bytes of a piece that must go out before the piece ends: waits for its
  // turn, writing the pieces left before it meanwhile.
  void write_now(std::size_t piece, std::string_view bytes) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (failed_ < piece) throw Stopped{};
      if (next_ == piece && !writing_) break;
      if (!writing_ && left_[next_].ready)
        write_ready(lock);
      else
        moved_.wait(lock);
    }
    writing_ = true;
    lock.unlock();
    try {
      write_(bytes);
    } catch (...) {
      lock.lock();
      writing_ = false;
      moved_.notify_all();
      throw;
    }
    lock.lock();
    writing_ = false;
    moved_.notify_all();
  }

  // Waits until the bytes of `piece` are written; false when they never
  // will be, as a piece up to it failed.
  bool written(std::size_t piece) {
    if (next_.load(std::memory_order_acquire) > piece) return true;
    std::unique_lock lock(mutex_);
    moved_.wait(lock, [&] { return next_ > piece || failed_ <= piece; });
    return next_ > piece;
  }

  bool stopped_before(std::size_t piece) const { return failed_.load(std::memory_order_acquire) < piece; }

  // What `piece` threw: the pieces after it are not written.
  void fail(std::size_t piece, std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (piece < failed_) {
      failed_.store(piece);
      failure_ = failure;
    }
    moved_.notify_all();
  }

  // The failure of the earliest piece that failed, thrown again.
  void throw_failure() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  // Writes the pieces left, in order from the one whose turn it is, while
  // no other thread writes.
  void write_ready(std::unique_lock<std::mutex>& lock) {
    while (!writing_ && next_ < left_.size() && next_ < failed_ && left_[next_].ready) {
      const std::size_t piece = next_;
      writing_ = true;
      lock.unlock();
      std::exception_ptr failure;
      try {
        if (!left_[piece].bytes.empty()) write_(left_[piece].bytes);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      writing_ = false;
      if (failure) {
        if (piece < failed_) {
          failed_.store(piece);
          failure_ = failure;
        }
      } else {
        next_.store(piece + 1, std::memory_order_release);
      }
      moved_.notify_all();
      if (failure) return;
    }
  }

  struct Left {
    std::string_view bytes;
    bool ready = false;
  };
  std::vector<Left> left_;
  const std::function<void(std::string_view bytes)>& write_;
  std::mutex mutex_;
  std::condition_variable moved_;
  // Changed under the mutex; read without it where a late look is harmless.
  std::atomic<std::size_t> next_{0};  // the piece whose bytes go out next
  bool writing_ = false;
  std::atomic<std::size_t> failed_{kNone};
  std::exception_ptr failure_;
};

// A block of a thread and the piece whose bytes it holds, on cache lines
// of its own: its thread writes to it all the time.
struct alignas(64) Block {
  explicit Block(StreamOutput::Sink sink) : out(std::move(sink)) {}
  StreamOutput out;
  std::size_t piece = kNone;
};

// A thread's blocks: a thread whose piece ends before its turn goes on
// with the next, so a thread that is slow on one piece (its processor
// taken for another process) holds the others back only once they have
// filled all theirs.
constexpr std::size_t kBlocks = 3;
using Blocks = std::array<std::unique_ptr<Block>, kBlocks>;

}  // namespace

void write_in_order(std::size_t pieces, int workers, const MakePiece& make,
                    const std::function<void(std::string_view bytes)>& write) {
  InOrder in_order(pieces, write);
  std::atomic<std::size_t> next_piece{0};
  workers = std::max(1, workers);
  // Every block is made before any thread starts.
  std::vector<Blocks> blocks(static_cast<std::size_t>(workers));
  for (Blocks& mine : blocks)
    for (auto& block : mine) {
      block = std::make_unique<Block>([&in_order, &block](std::string_view bytes) { in_order.write_now(block->piece, bytes); });
    }
  run_workers(workers, [&](int worker) {
    Blocks& mine = blocks[static_cast<std::size_t>(worker)];
    for (std::size_t b = 0;; b = (b + 1) % kBlocks) {
      // The block's earlier piece must be out before the block is used
      // again, and before the next piece is taken: a piece taken waits for
      // nobody else.
      Block& block = *mine[b];
      if (block.piece != kNone && !in_order.written(block.piece)) return;
      const std::size_t piece = next_piece++;
      if (piece >= pieces || in_order.stopped_before(piece)) return;
      block.out.discard();
      block.piece = piece;
      try {
        make(piece, worker, block.out);
        in_order.finish(piece, block.out.held());
      } catch (const Stopped&) {
        return;
      } catch (...) {
        in_order.fail(piece, std::current_exception());
        return;
      }
    }
  });
  in_order.throw_failure();
}

}  // namespace dugout
