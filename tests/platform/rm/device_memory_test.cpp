// A device's buffers cost what is drawn into them: a screen-sized device touches its memory only
// where viewports clear and draw, and a viewport moved onto memory it never drew on (untouched,
// or left by a released device) shows exactly what a fresh device shows there. One update
// presents one frame.
#include <sys/mman.h>
#include <unistd.h>

#include "device_fixture.h"
#include "platform/rm/devices/device_impl.h"

namespace rm::testing {
namespace {

// Bytes of [data, data + bytes) that are resident in memory.
std::size_t ResidentBytes(const void* data, std::size_t bytes)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const std::size_t length = reinterpret_cast<std::uintptr_t>(data) + bytes - start;
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(start), length, resident.data()) != 0)
        return bytes;  // cannot tell: count everything
    std::size_t pages = 0;
    for (unsigned char r : resident)
        pages += r & 1;
    return pages * page;
}

std::size_t DeviceResidentBytes(IDirect3DRMDevice* device)
{
    const raster::RenderTarget t = static_cast<Device*>(device)->Target();
    const std::size_t pixels = static_cast<std::size_t>(t.stride) * t.height;
    return ResidentBytes(t.color, pixels * sizeof *t.color) + ResidentBytes(t.depth, pixels * sizeof *t.depth);
}

using DeviceMemoryTest = DeviceTest;

TEST_F(DeviceMemoryTest, AScreenSizedDeviceTouchesOnlyWhatItsViewportDraws)
{
    constexpr int kScreenWidth = 3840, kScreenHeight = 2160;
    constexpr std::size_t kBufferBytes = std::size_t{kScreenWidth} * kScreenHeight * 8;  // colour and depth
    device = nullptr;
    MakeDevice(nullptr, kScreenWidth, kScreenHeight);
    EXPECT_LT(DeviceResidentBytes(device.get()), kBufferBytes / 100) << "made without filling its buffers";

    AddFacingSquare(5, 1, 1, 0, 0);
    RefPtr<IDirect3DRMViewport> viewport = AddViewport(0, 0, kWidth, kHeight);
    Tick();
    Tick();
    EXPECT_GT(surface.Count(kRed), 100) << "the viewport was drawn and presented";
    // A 64 x 64 viewport needs 64 rows of each buffer: a page or two per row.
    EXPECT_LT(DeviceResidentBytes(device.get()), kBufferBytes / 50);
}

TEST_F(DeviceMemoryTest, AViewportMovedOntoMemoryItNeverDrewOnShowsWhatAFreshDeviceShows)
{
    constexpr DWORD kSide = kWidth / 2;
    scene->SetSceneBackgroundRGB(0, 0, 1);
    AddFacingSquare(5, 1, 1, 0, 0);
    // What a viewport at the lower right shows on a device where nothing was drawn before.
    RefPtr<IDirect3DRMViewport> viewport = AddViewport(kSide, kSide, kSide, kSide);
    Tick();
    const std::vector<std::uint32_t> fresh = surface.pixels;
    viewport = nullptr;

    // The next device of the same size draws into the released one's memory, which still holds
    // the square there.
    const std::uint32_t* released = static_cast<Device*>(device.get())->Target().color;
    device = nullptr;
    surface = MemorySurface(kWidth, kHeight);
    MakeDevice(nullptr, kWidth, kHeight);
    EXPECT_EQ(static_cast<Device*>(device.get())->Target().color, released);
    scene->SetSceneBackgroundRGB(0, 0, 1);
    AddFacingSquare(5, 1, 1, 0, 0);
    viewport = AddViewport(0, 0, kSide, kSide);
    Tick();
    ASSERT_EQ(viewport->Configure(kSide, kSide, kSide, kSide), D3DRM_OK);
    Tick();
    for (int y = static_cast<int>(kSide); y < kHeight; ++y)
        for (int x = static_cast<int>(kSide); x < kWidth; ++x)
            ASSERT_EQ(surface.At(x, y), fresh[static_cast<std::size_t>(y) * kWidth + x] & 0xFFFFFFu)
                << "at " << x << ", " << y;
}

TEST_F(DeviceMemoryTest, OneUpdatePresentsOneFrameWhateverItsPieces)
{
    RefPtr<IDirect3DRMViewport> left = AddViewport(0, 0, kWidth / 2 - 4, kHeight);
    RefPtr<IDirect3DRMViewport> right = AddViewport(kWidth / 2, 0, kWidth / 2, kHeight);
    RefPtr<IDirect3DRMFrame> slanted = AddPolygon(scene.get(), {{-1, 1, 5}, {1, 0.5f, 5}, {0, -1, 5}}, 1, 0, 0);
    Tick();
    Tick();
    surface.presented.clear();
    surface.frames = 0;
    ASSERT_EQ(slanted->SetPosition(scene.get(), 0.3f, 0.2f, 0), D3DRM_OK);  // redraws many bands
    Tick();
    EXPECT_GT(surface.presented.size(), 2u);
    EXPECT_EQ(surface.frames, 1);
}

}  // namespace
}  // namespace rm::testing
