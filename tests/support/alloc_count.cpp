/*
 * Replaces the global operator new and delete to count each allocation in an atomic counter. Under
 * AddressSanitizer nothing is replaced, Counting reports false and the counter stays zero.
 */
#include "support/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
bool alloc_count::Counting() { return false; }
#else
bool alloc_count::Counting() { return true; }

void* operator new(std::size_t n) {
  ++g_allocations;
  // A zero-byte request asks malloc for one byte, so a null result can only mean failure, which
  // becomes bad_alloc.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

long alloc_count::Allocations() { return g_allocations.load(); }
