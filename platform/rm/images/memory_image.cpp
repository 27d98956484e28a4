/*
 * Converts an application's in-memory D3DRMIMAGE into 0xAARRGGBB pixels. It walks rows by
 * bytes_per_line and either looks each byte up in the palette or pulls the channels out through
 * the image's masks.
 */
#include "platform/rm/images/memory_image.h"

#include "platform/rm/images/image_file.h"

#include <cstring>

namespace rm {

bool ReadImage(const D3DRMIMAGE& image, std::vector<std::uint32_t>* pixels)
{
    if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
        !image.buffer1)
        return false;
    // Depth 24 gives 3 bytes per pixel and depth 32 gives 4. The row-length check uses this value
    // before the depth itself is checked for each pixel.
    const int bytesPerPixel = image.depth / 8;
    if (image.bytes_per_line < image.width * bytesPerPixel)
        return false;
    pixels->resize(static_cast<std::size_t>(image.width) * image.height);
    const auto* base = static_cast<const std::uint8_t*>(image.buffer1);
    // Shifts the masked field down to its lowest bit and scales its full range to 0..255: mask
    // 0x3FF00000 gives shift 20 and max 1023, so a field of 1023 becomes 255.
    auto channel = [](std::uint32_t value, DWORD mask) -> std::uint32_t {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const std::uint32_t max = mask >> shift;
        return ((value & mask) >> shift) * 255 / max;
    };
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = base + static_cast<std::size_t>(y) * image.bytes_per_line;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t out;
            if (!image.rgb) {
                if (image.depth != 8 || !image.palette || row[x] >= image.palette_size)
                    return false;
                const D3DRMPALETTEENTRY& e = image.palette[row[x]];
                out = D3DRGBA_BYTES(e.red, e.green, e.blue, 255);
            } else if (image.depth == 32 || image.depth == 24) {
                std::uint32_t value = 0;
                // The pixel's 3 or 4 bytes are copied into a zeroed word, so a 24-bit pixel leaves
                // the word's fourth byte zero.
                std::memcpy(&value, row + x * bytesPerPixel, bytesPerPixel);
                // Without an alpha mask, every pixel is opaque.
                const std::uint32_t a = image.alpha_mask ? channel(value, image.alpha_mask) : 255;
                out = D3DRGBA_BYTES(channel(value, image.red_mask), channel(value, image.green_mask),
                                    channel(value, image.blue_mask), a);
            } else {
                return false;
            }
            (*pixels)[static_cast<std::size_t>(y) * image.width + x] = out;
        }
    }
    return true;
}

}  // namespace rm
