#pragma once
// The figures a long test reads to tell a leak from the allocator's and the
// driver's own housekeeping: the process's resident memory with malloc's free
// pages handed back first, and the number of operator-new blocks alive.
// Both are whole-process figures, so a test reads them at quiet points (between
// laps or rounds) and keeps its own readings out of the heap.
#include <optional>
#include <vector>

// GCC names an AddressSanitizer build with a macro, clang with a feature.
#if defined(__SANITIZE_ADDRESS__)
#define RAINLAP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAINLAP_ADDRESS_SANITIZER 1
#endif
#endif

namespace testsupport {

#ifdef RAINLAP_ADDRESS_SANITIZER
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

class MemoryWatch {
public:
    // Resident bytes after malloc_trim, or nothing when /proc cannot be read.
    // Trimming first leaves out what malloc keeps for reuse and the size of
    // its heap's free top, which moves with the driver threads' timing.
    static std::optional<long> TrimmedResidentBytes();

    // operator new blocks not yet deleted, or nothing when they are not counted:
    // under AddressSanitizer its own operator new is kept, since that is what
    // finds a delete that does not match its new.
    static std::optional<long> LiveAllocations();

    // The median of the changes from each reading to the next (0 for fewer than
    // two readings). A leak moves every step; a one-off step moves only one.
    static long MedianStep(const std::vector<long>& readings);
};

} // namespace testsupport
