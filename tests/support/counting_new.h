// Replaces the global operator new and delete to count heap allocations, for
// the checks that steady-state work allocates nothing. Include it in exactly
// one source file of a binary of its own: it defines the global operators.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace lw::test {

inline std::atomic<long> heapAllocations{0};

inline long HeapAllocations() { return heapAllocations.load(std::memory_order_relaxed); }

}  // namespace lw::test

// These replacements pair malloc with free on purpose; GCC cannot see that
// every new here comes from malloc and warns once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    lw::test::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// The library's temporary buffers (std::stable_sort) take the nothrow form;
// it must come from malloc too, since the delete below frees.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    lw::test::heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
