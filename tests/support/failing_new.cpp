/*
 * Replaces the program's plain global operator new and delete with versions built on malloc and
 * free, and puts a refusal check in front of each allocation. A FailingNew object arms that check
 * by setting thread-local values, and its destructor puts the threshold back to SIZE_MAX, which
 * ordinary requests stay below. The values are not stacked, so the end of an inner object also
 * ends the refusals of an outer one on the same thread.
 */
#include "support/failing_new.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SORVANNE_FAILING_NEW 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVANNE_FAILING_NEW 0
#endif
#endif
#ifndef SORVANNE_FAILING_NEW
#define SORVANNE_FAILING_NEW 1
#endif

namespace {

// Per thread, so that another thread's allocations never fail by surprise.
thread_local std::size_t failFrom = SIZE_MAX;
thread_local int spareLeft = 0;
thread_local int refusedCount = 0;

bool Refuse(std::size_t size) {
  if (size < failFrom) return false;
  // Only requests that reach the threshold use up the spares. With failFrom 100 and one spare,
  // requests of 50, 200 and 300 bytes pass, pass on the spare, and are refused.
  if (spareLeft > 0) {
    --spareLeft;
    return false;
  }
  ++refusedCount;
  return true;
}

[[maybe_unused]] void* Allocate(std::size_t size) {
  if (Refuse(size)) throw std::bad_alloc();
  // malloc(0) may return null, which would look like a lack of memory here, so an empty request
  // asks for one byte.
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

[[maybe_unused]] void* AllocateOrNull(std::size_t size) noexcept {
  if (Refuse(size)) return nullptr;
  return std::malloc(size ? size : 1);
}

}  // namespace

FailingNew::FailingNew(std::size_t fromBytes, int spare) {
  failFrom = fromBytes;
  spareLeft = spare;
  refusedCount = 0;
}

FailingNew::~FailingNew() {
  failFrom = SIZE_MAX;
  spareLeft = 0;
}

int FailingNew::refused() const { return refusedCount; }

bool FailingNew::Available() { return SORVANNE_FAILING_NEW != 0; }

#if SORVANNE_FAILING_NEW
// Every plain form, so that each block is freed by the allocator that made it.
// The aligned forms are left to the library, which pairs them itself.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#endif
