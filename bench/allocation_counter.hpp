#pragma once
// Counts calls of the global operator new, so a benchmark can report allocations per iteration.
// Include it in exactly one file of a benchmark program: it replaces the global operator new.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {
inline std::atomic<size_t> g_allocations{0};
inline size_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench_support

// GCC sees the free() in the replacement delete and takes it for a mismatch; here it is the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench_support::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
