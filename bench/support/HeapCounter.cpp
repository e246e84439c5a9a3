#include "HeapCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

// The C library's own allocator under its internal names; every public entry point below adds
// what it hands out (its usable size) and takes away what comes back, so a realloc or an aligned
// block counts as much as it holds.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// Constant-initialised, so usable by allocations made before any constructor runs.
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void added(void* pointer) {
  if (!pointer) return;
  const std::size_t size = malloc_usable_size(pointer);
  const std::size_t now = live.fetch_add(size, std::memory_order_relaxed) + size;
  std::size_t highest = peak.load(std::memory_order_relaxed);
  while (now > highest && !peak.compare_exchange_weak(highest, now, std::memory_order_relaxed)) {
  }
}

void removed(void* pointer) {
  if (pointer) live.fetch_sub(malloc_usable_size(pointer), std::memory_order_relaxed);
}

void* aligned(std::size_t alignment, std::size_t size) {
  void* pointer = __libc_memalign(alignment, size);
  added(pointer);
  return pointer;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  void* pointer = __libc_malloc(size);
  added(pointer);
  return pointer;
}

void* calloc(std::size_t count, std::size_t size) {
  void* pointer = __libc_calloc(count, size);
  added(pointer);
  return pointer;
}

void* realloc(void* pointer, std::size_t size) {
  if (pointer && size == 0) {
    removed(pointer);
    __libc_free(pointer);
    return nullptr;
  }
  const std::size_t before = pointer ? malloc_usable_size(pointer) : 0;
  void* moved = __libc_realloc(pointer, size);
  if (!moved) return nullptr;  // the old block is kept and still counted
  live.fetch_sub(before, std::memory_order_relaxed);
  added(moved);
  return moved;
}

void free(void* pointer) {
  removed(pointer);
  __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) {
  return aligned(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return aligned(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* pointer = aligned(alignment, size);
  if (!pointer) return ENOMEM;
  *result = pointer;
  return 0;
}

void* valloc(std::size_t size) {
  return aligned(4096, size);
}

void* pvalloc(std::size_t size) {
  return aligned(4096, (size + 4095) & ~std::size_t(4095));
}

}  // extern "C"

namespace ostrel::bench {

std::size_t HeapCounter::liveBytes() {
  return live.load(std::memory_order_relaxed);
}

std::size_t HeapCounter::peakBytes() {
  return peak.load(std::memory_order_relaxed);
}

void HeapCounter::resetPeak() {
  peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace ostrel::bench
