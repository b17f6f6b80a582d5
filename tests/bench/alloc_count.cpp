// A heap counter for the benchmark binary: malloc and its kin are replaced
// here by glibc's own allocator behind a count, so every allocation of the
// process (the game, the platform, SDL, libpng; operator new goes through
// malloc) is seen while counting is on. Not built under the sanitizers,
// which replace malloc themselves.
#include <atomic>
#include <cerrno>
#include <cstddef>

#include "bench_support.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SORVANNE_BENCH_COUNT_HEAP 0
#else
#define SORVANNE_BENCH_COUNT_HEAP 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};

inline void Note() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

#if SORVANNE_BENCH_COUNT_HEAP
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  Note();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Note();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  Note();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  Note();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  Note();
  void* p = __libc_memalign(alignment, size);
  if (!p && size != 0) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace bench {

void CountAllocations(bool on) { counting.store(on, std::memory_order_relaxed); }

long long AllocationCount() {
  return SORVANNE_BENCH_COUNT_HEAP ? allocations.load(std::memory_order_relaxed) : -1;
}

}  // namespace bench
