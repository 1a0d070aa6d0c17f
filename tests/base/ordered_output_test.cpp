// Pieces made side by side come out in order: the same bytes as one thread
// making them one after another, whatever the threads, the pieces' sizes
// (none, a few bytes, many blocks) and the order in which they end; a
// failure stops the pieces after it and comes back once those before it
// are out.
#include "base/ordered_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace dugout {

namespace {

// Piece k's bytes: its number, then `size` letters of it.
std::string piece_text(std::size_t piece, std::size_t size) {
  std::string text = "[" + std::to_string(piece) + "]";
  text.append(size, static_cast<char>('a' + piece % 26));
  return text;
}

// Sizes from none to three blocks, and pieces that take a while, so that
// pieces end out of order.
struct Piece {
  std::size_t size;
  int pause_us;
};

std::vector<Piece> pieces_of(unsigned seed, std::size_t count) {
  std::mt19937 random(seed);
  std::vector<Piece> pieces;
  for (std::size_t k = 0; k < count; ++k) {
    const auto kind = random() % 10;
    const std::size_t size = kind == 0 ? 0 : kind == 1 ? 3 * StreamOutput::kBlock + random() % 999 : random() % 5000;
    pieces.push_back({static_cast<std::size_t>(size), static_cast<int>(random() % 200)});
  }
  return pieces;
}

void make_piece(const std::vector<Piece>& pieces, std::size_t piece, StreamOutput& into) {
  if (pieces[piece].pause_us) std::this_thread::sleep_for(std::chrono::microseconds(pieces[piece].pause_us));
  const std::string text = piece_text(piece, pieces[piece].size);
  // In small appends, as a report writes its lines.
  for (std::size_t at = 0; at < text.size(); at += 100) into.append(std::string_view(text).substr(at, 100));
}

TEST(OrderedOutput, PiecesComeOutInOrderWhateverTheThreads) {
  for (const int workers : {1, 2, 3, 8}) {
    for (const unsigned seed : {1u, 2u, 3u}) {
      const std::vector<Piece> pieces = pieces_of(seed, 60);
      std::string expected;
      for (std::size_t k = 0; k < pieces.size(); ++k) expected += piece_text(k, pieces[k].size);
      std::string got;
      std::size_t writes = 0;
      write_in_order(
          pieces.size(), workers,
          [&](std::size_t piece, int worker, StreamOutput& into) {
            EXPECT_LT(worker, workers);
            make_piece(pieces, piece, into);
          },
          [&](std::string_view bytes) {
            EXPECT_FALSE(bytes.empty());
            got.append(bytes);
            ++writes;
          });
      EXPECT_EQ(got.size(), expected.size()) << workers << " workers, seed " << seed;
      EXPECT_TRUE(got == expected) << workers << " workers, seed " << seed;
      EXPECT_GE(writes, 1u);
    }
  }
}

// A thread that stalls on a piece (its processor taken for another
// process) does not hold the others back: one of them makes that piece in
// its place, and the stalled thread's bytes of it do not come out.
TEST(OrderedOutput, APieceThatStallsIsMadeByAnotherThread) {
  for (const int workers : {2, 5}) {
    const std::vector<Piece> pieces = pieces_of(11, 40);
    constexpr std::size_t kStalled = 3;
    std::string expected;
    for (std::size_t k = 0; k < pieces.size(); ++k) expected += piece_text(k, pieces[k].size);
    std::atomic<int> made_stalled{0};
    std::string got;
    write_in_order(
        pieces.size(), workers,
        [&](std::size_t piece, int, StreamOutput& into) {
          if (piece == kStalled && made_stalled++ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
          make_piece(pieces, piece, into);
        },
        [&](std::string_view bytes) { got.append(bytes); });
    EXPECT_TRUE(got == expected) << workers << " workers";
    EXPECT_GE(made_stalled, 2) << workers << " workers";
  }
}

TEST(OrderedOutput, NoPiecesWriteNothing) {
  bool made = false, written = false;
  write_in_order(0, 4, [&](std::size_t, int, StreamOutput&) { made = true; }, [&](std::string_view) { written = true; });
  EXPECT_FALSE(made);
  EXPECT_FALSE(written);
}

// A failure in making a piece or in writing one: every piece before it is
// out whole, none after it, and its failure comes back.
TEST(OrderedOutput, AFailureStopsThePiecesAfterIt) {
  struct Case {
    bool in_write;
    std::size_t failing;
  };
  for (const Case c : {Case{false, 0}, Case{false, 17}, Case{true, 0}, Case{true, 23}, Case{false, 39}}) {
    for (const int workers : {1, 4}) {
      const std::vector<Piece> pieces = pieces_of(7, 40);
      std::string before;
      for (std::size_t k = 0; k < c.failing; ++k) before += piece_text(k, pieces[k].size);
      std::string got;
      try {
        write_in_order(
            pieces.size(), workers,
            [&](std::size_t piece, int, StreamOutput& into) {
              if (!c.in_write && piece == c.failing) throw std::runtime_error("piece " + std::to_string(piece));
              make_piece(pieces, piece, into);
            },
            [&](std::string_view bytes) {
              const std::string mark = piece_text(c.failing, 0);
              if (c.in_write && bytes.substr(0, mark.size()) == mark)
                throw std::runtime_error("write " + std::to_string(c.failing));
              got.append(bytes);
            });
        ADD_FAILURE() << "no failure came back";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), (c.in_write ? "write " : "piece ") + std::to_string(c.failing));
      }
      EXPECT_TRUE(got.compare(0, before.size(), before) == 0) << c.failing << ", " << workers << " workers";
      // Nothing of a piece after the failing one.
      EXPECT_EQ(got.find(piece_text(c.failing + 1, 0)), std::string::npos) << c.failing << ", " << workers << " workers";
      if (c.in_write) {
        EXPECT_EQ(got, before);
      }
    }
  }
}

}  // namespace

}  // namespace dugout
