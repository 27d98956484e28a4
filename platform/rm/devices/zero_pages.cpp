#include "platform/rm/devices/zero_pages.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#define ZTARN_ZERO_PAGES_MMAP 1
#endif

namespace rm {

// An anonymous mapping is zero by definition and never pre-faulted. (calloc gives the same for
// large blocks, but may reuse freed heap memory and then has to clear every byte of it.)
ZeroPages::ZeroPages(std::size_t bytes) : size_(bytes)
{
    if (bytes == 0)
        return;
#ifdef ZTARN_ZERO_PAGES_MMAP
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    data_ = p;
#else
    data_ = std::calloc(bytes, 1);
    if (!data_)
        throw std::bad_alloc();
#endif
}

ZeroPages::~ZeroPages()
{
    if (!data_)
        return;
#ifdef ZTARN_ZERO_PAGES_MMAP
    munmap(data_, size_);
#else
    std::free(data_);
#endif
}

ZeroPages::ZeroPages(ZeroPages&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

ZeroPages& ZeroPages::operator=(ZeroPages&& other) noexcept
{
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    return *this;
}

}  // namespace rm
