#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The program's own operator new and delete: malloc and free, watched while
// a probe lives. Every plain and array form is replaced, so that what one
// form allocates the matching form frees, also under AddressSanitizer.

namespace {

std::atomic<bool> g_watching{false};
std::atomic<size_t> g_largest{0};
std::atomic<size_t> g_refuseAbove{0};

void* Allocate(size_t size) noexcept
{
    if (g_watching.load(std::memory_order_relaxed)) {
        size_t largest = g_largest.load(std::memory_order_relaxed);
        while (size > largest && !g_largest.compare_exchange_weak(largest, size, std::memory_order_relaxed)) {
        }
        if (size > g_refuseAbove.load(std::memory_order_relaxed))
            return nullptr;
    }
    return std::malloc(size != 0 ? size : 1);
}

void* AllocateOrThrow(size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}

}

AllocationProbe::AllocationProbe(size_t refuseAbove)
{
    g_largest = 0;
    g_refuseAbove = refuseAbove;
    g_watching = true;
}

AllocationProbe::~AllocationProbe()
{
    g_watching = false;
}

size_t AllocationProbe::Largest() const
{
    return g_largest;
}

// clang-format off
void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
// clang-format on
