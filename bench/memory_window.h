#pragma once
// A window kept in memory for the benchmarks: copies what a device presents.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/rm/interface/ddraw.h"

struct MemoryWindow final : rm::IWindowSurface {
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::atomic<std::uint64_t> presented{0};  // pixels copied so far
    MemoryWindow(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
    void Present(const std::uint32_t* src, int stride, int, int, const rm::SurfaceRect& r) override
    {
        presented += static_cast<std::uint64_t>(r.right - r.left) * static_cast<std::uint64_t>(r.bottom - r.top);
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * width + r.left], src + static_cast<size_t>(y) * stride + r.left,
                        static_cast<size_t>(r.right - r.left) * sizeof(std::uint32_t));
    }
    // Each piece is copied into rows of its own.
    bool PresentsFromAnyThread() const override { return true; }
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
};
