// Counts the test program's operator new calls, for tests that check a path allocates nothing.
// It replaces the global operator new and delete, so include it in exactly one source file of a
// test program. pixman's own mallocs are not seen.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace test {
inline std::atomic<long> g_allocations{0};
inline std::atomic<std::size_t> g_largest{0};
// operator new calls so far in this program.
inline long allocations() { return g_allocations.load(std::memory_order_relaxed); }
// The largest operator new request since the last reset.
inline std::size_t largestAllocation() { return g_largest.load(std::memory_order_relaxed); }
inline void resetLargestAllocation() { g_largest.store(0, std::memory_order_relaxed); }
inline void noteAllocation(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (n > seen && !g_largest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
}
}  // namespace test

// Not inlined, so the compiler does not pair a new-expression with the free() inside and warn
// about a mismatch.
__attribute__((noinline)) void* operator new(std::size_t n) {
    test::noteAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too (std::stable_sort's buffer), so every delete below frees what malloc gave.
__attribute__((noinline)) void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    test::noteAllocation(n);
    return std::malloc(n ? n : 1);
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
