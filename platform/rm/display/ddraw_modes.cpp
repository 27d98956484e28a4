/*
 * Turns the window system's screen modes into what the DirectDraw layer reports. Modes lacking a
 * size or depth are dropped, and the rest are sorted and deduplicated by width, height, depth and
 * refresh rate. Each is then described with a pitch and RGB masks chosen by its bit depth.
 */
#include "platform/rm/display/ddraw_modes.h"

#include <algorithm>
#include <tuple>

namespace rm {

namespace {

bool Usable(const ScreenMode& m) { return m.Width > 0 && m.Height > 0 && m.BitsPerPixel > 0; }

auto Key(const ScreenMode& m) { return std::tie(m.Width, m.Height, m.BitsPerPixel, m.RefreshRate); }

// The masks are 5-6-5 for 16 bits and 8 bits per channel for 24 and 32. The 8-bit case is
// palette-indexed with zero masks.
DWORD DepthMasks(int bits, DWORD& r, DWORD& g, DWORD& b)
{
    switch (bits) {
    case 16: r = 0xF800, g = 0x07E0, b = 0x001F; return DDPF_RGB;
    case 24:
    case 32: r = 0xFF0000, g = 0x00FF00, b = 0x0000FF; return DDPF_RGB;
    case 8: r = g = b = 0; return DDPF_RGB | DDPF_PALETTEINDEXED8;
    default: r = g = b = 0; return DDPF_RGB;
    }
}

}  // namespace

std::vector<ScreenMode> CurrentDisplayModes()
{
    std::vector<ScreenMode> modes = GetScreenModes();
    std::erase_if(modes, [](const ScreenMode& m) { return !Usable(m); });
    // std::unique removes only adjacent duplicates, so sorting first means two screens in the same
    // mode yield one entry.
    std::sort(modes.begin(), modes.end(), [](const ScreenMode& a, const ScreenMode& b) { return Key(a) < Key(b); });
    modes.erase(std::unique(modes.begin(), modes.end(),
                            [](const ScreenMode& a, const ScreenMode& b) { return Key(a) == Key(b); }),
                modes.end());
    return modes;
}

bool PrimaryDisplayMode(ScreenMode& mode)
{
    const std::vector<ScreenMode> modes = GetScreenModes();
    // The first reported mode counts as the primary one; if it is unusable, the result is none,
    // with no fallback to another mode.
    if (modes.empty() || !Usable(modes.front()))
        return false;
    mode = modes.front();
    return true;
}

DDSURFACEDESC ModeDescription(const ScreenMode& mode)
{
    DDSURFACEDESC d;
    d.dwSize = sizeof(DDSURFACEDESC);
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    d.dwWidth = static_cast<DWORD>(mode.Width);
    d.dwHeight = static_cast<DWORD>(mode.Height);
    // The pitch rounds bits up to whole bytes: 800 wide at 24 bits gives 2400, and at 15 bits
    // gives 1600.
    d.lPitch = static_cast<LONG>(mode.Width * ((mode.BitsPerPixel + 7) / 8));
    d.dwRefreshRate = static_cast<DWORD>(mode.RefreshRate);
    d.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(mode.BitsPerPixel);
    d.ddpfPixelFormat.dwFlags = DepthMasks(mode.BitsPerPixel, d.ddpfPixelFormat.dwRBitMask,
                                           d.ddpfPixelFormat.dwGBitMask, d.ddpfPixelFormat.dwBBitMask);
    return d;
}

bool ModeMatches(const DDSURFACEDESC& filter, const DDSURFACEDESC& mode)
{
    // Only flagged fields are compared, and refresh rate never is, so a filter with no flags
    // matches every mode.
    if ((filter.dwFlags & DDSD_WIDTH) && filter.dwWidth != mode.dwWidth)
        return false;
    if ((filter.dwFlags & DDSD_HEIGHT) && filter.dwHeight != mode.dwHeight)
        return false;
    if ((filter.dwFlags & DDSD_PIXELFORMAT) &&
        filter.ddpfPixelFormat.dwRGBBitCount != mode.ddpfPixelFormat.dwRGBBitCount)
        return false;
    return true;
}

}  // namespace rm
