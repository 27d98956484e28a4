#include "dxenum/mode_list.h"

#include <cstdint>
#include <cstdio>

#include "rmkit/device_search.h"

std::unique_ptr<TModeDescList> ModeList;

namespace {

constexpr std::uint64_t kBufferCount = 3;  // front, back and depth buffer

// The render depth flag a device needs for a mode of that depth; 0 for a depth not checked
// (those under 8 bits among them).
DWORD RenderDepthFlag(DWORD bitCount) { return bitCount >= 8 ? BitDepthFlag(static_cast<int>(bitCount)) : 0; }

bool HardwareCanUse(const DDSURFACEDESC& mode, const TModeFilter& filter)
{
    const DWORD bits = mode.ddpfPixelFormat.dwRGBBitCount;
    // In 64 bits: a large mode must not wrap round to a small need.
    const std::uint64_t needed = std::uint64_t{mode.dwWidth} * mode.dwHeight * bits * kBufferCount / 8;
    const std::uint64_t available = std::uint64_t{filter.DriverCaps.dwVidMemFree} + filter.ExtraVideoMemory;
    if (available < needed)
        return false;
    const DWORD flag = RenderDepthFlag(bits);
    return flag == 0 || (filter.Device->DeviceDesc.dwDeviceRenderBitDepth & flag) != 0;
}

}  // namespace

std::string ModeText(int width, int height, int bitCount)
{
    const bool modeX = width == 320 && (height == 200 || height == 240) && bitCount == 8;
    char text[64];
    std::snprintf(text, sizeof text, modeX ? "%dx%dx%d (ModeX)" : "%dx%dx%d", width, height, bitCount);
    return text;
}

void ClearModeList() { ClearRecordList(ModeList); }

HRESULT EnumModesCallback(DDSURFACEDESC* mode, LPVOID context)
{
    const auto* filter = static_cast<const TModeFilter*>(context);
    if (!filter || !mode)
        return DDENUMRET_OK;
    if (filter->Device && filter->Device->Hardware && !HardwareCanUse(*mode, *filter))
        return DDENUMRET_OK;
    auto desc = std::make_unique<TModeDesc>();
    desc->Width = static_cast<int>(mode->dwWidth);
    desc->Height = static_cast<int>(mode->dwHeight);
    desc->BitCount = static_cast<int>(mode->ddpfPixelFormat.dwRGBBitCount);
    std::string text = ModeText(desc->Width, desc->Height, desc->BitCount);
    AddRecord(ModeList, std::move(text), std::move(desc));
    return DDENUMRET_OK;
}
