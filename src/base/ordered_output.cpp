#include "base/ordered_output.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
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
// Thrown through a piece that another thread made in its place.
struct Superseded {};

// How long a thread whose blocks all wait waits for the piece whose turn
// it is before it makes that piece itself: a piece takes some tens of
// microseconds, a thread whose processor was taken for another process
// waits for milliseconds.
constexpr auto kPatience = std::chrono::microseconds(300);

// The pieces' bytes in order. A piece that ends before its turn leaves its
// bytes here, in its block, and its thread goes on with another block;
// whichever thread ends the piece whose turn it is writes it and every
// piece left after it. So no thread waits for a turn unless all its
// blocks wait to be written, or a piece outgrew its block; and a thread
// that waits long for the piece whose turn it is makes that piece itself,
// unless part of it is out already. A piece belongs to the last thread
// that took it: what another makes of it is not written.
class InOrder {
 public:
  InOrder(std::size_t pieces, const std::function<void(std::string_view bytes)>& write)
      : left_(pieces), write_(write) {}

  // `worker` makes `piece`.
  void take(std::size_t piece, int worker) {
    const std::lock_guard lock(mutex_);
    left_[piece].owner = worker;
    left_[piece].since = std::chrono::steady_clock::now();
  }

  // The last bytes of `piece`: written now when its turn has come, else
  // left to be written in it. They must stay where they are until
  // written(piece).
  void finish(std::size_t piece, int worker, std::string_view bytes) {
    std::unique_lock lock(mutex_);
    if (failed_ < piece || left_[piece].owner != worker) return;
    left_[piece].bytes = bytes;
    left_[piece].ready = true;
    write_ready(lock);
  }

  // Bytes of a piece that must go out before the piece ends: waits for its
  // turn, writing the pieces left before it meanwhile.
  void write_now(std::size_t piece, int worker, std::string_view bytes) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (failed_ < piece) throw Stopped{};
      if (left_[piece].owner != worker) throw Superseded{};
      if (next_ == piece && !writing_) break;
      if (!writing_ && left_[next_].ready)
        write_ready(lock);
      else
        moved_.wait(lock);
    }
    writing_ = true;
    left_[piece].begun = true;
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

  // The same for a thread that can make a piece in the meantime into a
  // block that held `spare` (kNone: none yet): kHelp when the piece whose
  // turn it is has been another thread's for long, and that block is
  // free; the piece is then `help`, the thread's to make.
  enum class Waited { kWritten, kStopped, kHelp };
  Waited written_or_help(std::size_t piece, int worker, std::size_t spare, std::size_t& help) {
    if (next_.load(std::memory_order_acquire) > piece) return Waited::kWritten;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (next_ > piece) return Waited::kWritten;
      if (failed_ <= piece) return Waited::kStopped;
      const std::size_t head = next_;
      Left& late = left_[head];
      const auto now = std::chrono::steady_clock::now();
      if (head < piece && !late.ready && !late.begun && late.owner >= 0 && late.owner != worker && !writing_ &&
          (spare == kNone || spare < head) && now - late.since >= kPatience) {
        late.owner = worker;
        late.since = now;
        help = head;
        return Waited::kHelp;
      }
      moved_.wait_for(lock, kPatience);
    }
  }

  bool stopped_before(std::size_t piece) const { return failed_.load(std::memory_order_acquire) < piece; }

  // What `piece` threw in `worker`: the pieces after it are not written.
  void fail(std::size_t piece, int worker, std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (left_[piece].owner != worker) return;  // the piece is another's now: its failure, if any, counts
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
      left_[piece].begun = true;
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
    bool ready = false;  // the bytes are all here
    bool begun = false;  // some of its bytes are out
    int owner = -1;      // the thread whose bytes of it count
    std::chrono::steady_clock::time_point since;  // when the owner took it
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
// filled all theirs. The last is for a piece made in another's place.
constexpr std::size_t kBlocks = 3;
using Blocks = std::array<std::unique_ptr<Block>, kBlocks + 1>;

}  // namespace

void write_in_order(std::size_t pieces, int workers, const MakePiece& make,
                    const std::function<void(std::string_view bytes)>& write) {
  InOrder in_order(pieces, write);
  std::atomic<std::size_t> next_piece{0};
  workers = std::max(1, workers);
  // Every block is made before any thread starts.
  std::vector<Blocks> blocks(static_cast<std::size_t>(workers));
  for (int worker = 0; worker < workers; ++worker)
    for (auto& block : blocks[static_cast<std::size_t>(worker)]) {
      block = std::make_unique<Block>(
          [&in_order, &block, worker](std::string_view bytes) { in_order.write_now(block->piece, worker, bytes); });
    }
  // Makes a piece into a block; false once the pieces have stopped.
  auto make_into = [&](std::size_t piece, int worker, Block& block) {
    block.out.discard();
    block.piece = piece;
    try {
      make(piece, worker, block.out);
      in_order.finish(piece, worker, block.out.held());
    } catch (const Stopped&) {
      return false;
    } catch (const Superseded&) {
      return true;
    } catch (...) {
      in_order.fail(piece, worker, std::current_exception());
      return false;
    }
    return true;
  };
  run_workers(workers, [&](int worker) {
    Blocks& mine = blocks[static_cast<std::size_t>(worker)];
    Block& spare = *mine[kBlocks];
    for (std::size_t b = 0;; b = (b + 1) % kBlocks) {
      // The block's earlier piece must be out before the block is used
      // again, and before the next piece is taken: a piece taken waits for
      // nobody else.
      Block& block = *mine[b];
      for (std::size_t help = 0; block.piece != kNone;) {
        const InOrder::Waited waited = in_order.written_or_help(block.piece, worker, spare.piece, help);
        if (waited == InOrder::Waited::kWritten) break;
        if (waited == InOrder::Waited::kStopped) return;
        if (!make_into(help, worker, spare)) return;
      }
      const std::size_t piece = next_piece++;
      if (piece >= pieces || in_order.stopped_before(piece)) return;
      in_order.take(piece, worker);
      if (!make_into(piece, worker, block)) return;
    }
  });
  in_order.throw_failure();
}

}  // namespace dugout
