/*
 * Asks the kernel for huge pages over the whole 2 MiB blocks inside a range, where the platform
 * defines that advice.
 */
#include "platform/rm/base/large_list.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rm {

void AdviseHugePages(void* data, std::size_t bytes) noexcept
{
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePageBytes = std::uintptr_t{2} << 20;  // x86-64 and arm64 with 4 KiB pages
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down to 2 MiB; e.g. begin 1 MiB with 4 MiB of bytes gives
    // first 2 MiB and last 4 MiB, which is one block advised.
    const std::uintptr_t first = (begin + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePageBytes - 1);
    if (first < last)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // advice: failure changes nothing
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace rm
