#pragma once
// Images the application hands over in memory (IDirect3DRM::CreateTexture): 8-bit palette
// images and 24- or 32-bit RGB images with any channel masks.

#include "platform/rm/interface/types.h"

#include <cstdint>
#include <vector>

namespace rm {

// Copies the image into 0xAARRGGBB pixels, rows top to bottom; false for a layout it cannot
// read (no pixels, a side of 0 or over kMaxImageSide, rows shorter than the width, an 8-bit
// image without a palette or with an index past it, another depth).
bool ReadImage(const D3DRMIMAGE& image, std::vector<std::uint32_t>* pixels);

}  // namespace rm
