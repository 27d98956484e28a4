#pragma once
// Memory that the system hands out as untouched zero pages: reserving it costs next to nothing,
// and a page becomes resident only when it is first written. A screen-sized device keeps its
// colour and depth buffers in it, so that it costs what is drawn into it, not the screen's size.

#include <cstddef>

namespace rm {

class ZeroPages {
public:
    ZeroPages() = default;
    // Reserves `bytes` of zeroed memory; throws std::bad_alloc when the system refuses.
    explicit ZeroPages(std::size_t bytes);
    ~ZeroPages();
    ZeroPages(ZeroPages&& other) noexcept;
    ZeroPages& operator=(ZeroPages&& other) noexcept;
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    void* data() const { return data_; }
    std::size_t size() const { return size_; }  // bytes

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace rm
