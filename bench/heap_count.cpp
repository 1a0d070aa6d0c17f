/*
 * Blocks are charged at malloc's usable size when allocated and when freed, so the shared running
 * total balances without storing sizes.
 */
#include "heap_count.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> heap_now{0};
std::atomic<long long> heap_peak{0};

void note_heap(long long change) {
  const long long now = heap_now += change;
  long long peak = heap_peak.load();
  // A failed exchange reloads peak, so the loop stops once another thread has recorded one as
  // high.
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
}

}  // namespace

namespace heap_count {
long long in_use() { return heap_now.load(); }
long long peak() { return heap_peak.load(); }
void restart_peak() { heap_peak = heap_now.load(); }
}  // namespace heap_count

void* operator new(std::size_t size) {
  // malloc(0) may return null, which would look like exhaustion.
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  note_heap(static_cast<long long>(malloc_usable_size(block)));
  return block;
}
void operator delete(void* block) noexcept {
  if (!block) return;
  // The size must be read before free.
  note_heap(-static_cast<long long>(malloc_usable_size(block)));
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
