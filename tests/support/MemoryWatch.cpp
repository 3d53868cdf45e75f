/*
 * Replaces the global operator new and delete with forms that keep one shared count of live
 * blocks, and reads the process's resident size from /proc. Under AddressSanitizer the
 * replacements are left out, so the counter stays unused and LiveAllocations gives nothing.
 */
#include "MemoryWatch.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <unistd.h>

namespace {

std::atomic<long> liveAllocations{0};

[[maybe_unused]] void* CountedAllocation(std::size_t size, std::size_t alignment)
{
    // A request for no bytes still has to give a pointer of its own, and malloc(0) may return
    // null.
    if (size == 0)
        size = 1;
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 128.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p)
        throw std::bad_alloc();
    // Counted only once the block exists; relaxed order is enough for a bare number.
    liveAllocations.fetch_add(1, std::memory_order_relaxed);
    return p;
}

[[maybe_unused]] void CountedRelease(void* p)
{
    // Deleting null is allowed and was never counted.
    if (!p)
        return;
    liveAllocations.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

} // namespace

// Every test executable linking this library counts; the cost is one atomic
// add per allocation. libstdc++'s array and nothrow forms call these.
#ifndef RAINLAP_ADDRESS_SANITIZER
void* operator new(std::size_t size) { return CountedAllocation(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAllocation(size, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { CountedRelease(p); }
void operator delete(void* p, std::size_t) noexcept { CountedRelease(p); }
void operator delete(void* p, std::align_val_t) noexcept { CountedRelease(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { CountedRelease(p); }
#endif

namespace testsupport {

std::optional<long> MemoryWatch::TrimmedResidentBytes()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return std::nullopt;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    if (!read || resident <= 0)
        return std::nullopt;
    // The second figure in statm is in pages: 500 pages of 4096 bytes give 2048000.
    return resident * sysconf(_SC_PAGESIZE);
}

std::optional<long> MemoryWatch::LiveAllocations()
{
#ifdef RAINLAP_ADDRESS_SANITIZER
    return std::nullopt;
#else
    return liveAllocations.load(std::memory_order_relaxed);
#endif
}

long MemoryWatch::MedianStep(const std::vector<long>& readings)
{
    if (readings.size() < 2)
        return 0;
    std::vector<long> steps;
    for (size_t i = 1; i < readings.size(); ++i)
        steps.push_back(readings[i] - readings[i - 1]);
    // Readings 10, 12, 50, 52 give steps 2, 38, 2 and the median 2. With an even number of steps
    // this takes the upper of the middle two.
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    return steps[steps.size() / 2];
}

} // namespace testsupport
