#pragma once
// Counts heap allocations of a bench executable: malloc, calloc and realloc
// are replaced by counting forwarders to glibc's own entry points (Qt
// allocates its texts with malloc, so they are counted too). Include it in
// the bench's one source file only. Sanitizer builds keep their allocator
// and count nothing.
#include <atomic>
#include <cstddef>

namespace pravex::bench {
inline std::atomic<long> g_allocations{0};
inline long allocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace pravex::bench

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* malloc(std::size_t n) {
    pravex::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    pravex::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    pravex::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
}
#endif
