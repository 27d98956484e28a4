// Display objects: creation, capabilities, display modes, driver enumeration, clippers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rm/interface/d3d_device.h"
#include "platform/rm/interface/ddraw.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/sys/screen_metrics.h"

namespace rm {
namespace {

// Formats each enumerated mode as "WxHxD" into the vector passed as context.
HRESULT CollectMode(DDSURFACEDESC* mode, LPVOID context)
{
    auto* out = static_cast<std::vector<std::string>*>(context);
    out->push_back(std::to_string(mode->dwWidth) + "x" + std::to_string(mode->dwHeight) + "x" +
                   std::to_string(mode->ddpfPixelFormat.dwRGBBitCount));
    // Cancels after the third mode, so any enumeration through this callback yields at most three
    // entries.
    return out->size() >= 3 ? DDENUMRET_CANCEL : DDENUMRET_OK;
}

TEST(DDraw, CreationInterfacesAndCaps)
{
    RefPtr<IDirectDraw> dd;
    EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
    // A GUID the driver list does not name is refused, and the out pointer is left null.
    GUID unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(DirectDrawCreate(&unknown, dd.put(), nullptr), DDERR_INVALIDDIRECTDRAWGUID);
    EXPECT_EQ(dd.get(), nullptr);
    ASSERT_EQ(DirectDrawCreate(nullptr, dd.put(), nullptr), DD_OK);
    RefPtr<IDirect3D> d3d;
    EXPECT_EQ(dd->QueryInterface(IID_IDirect3D, reinterpret_cast<void**>(d3d.put())), S_OK);
    RefPtr<IDirectDrawClipper> none;
    // The draw object answers for the immediate-mode interface but not for a clipper.
    EXPECT_EQ(dd->QueryInterface(IID_IDirectDrawClipper, reinterpret_cast<void**>(none.put())), E_NOINTERFACE);

    DDCAPS driver, hel;
    driver.dwSize = hel.dwSize = sizeof(DDCAPS);
    ASSERT_EQ(dd->GetCaps(&driver, &hel), DD_OK);
    EXPECT_EQ(driver.dwSize, 316u);
    EXPECT_TRUE(driver.dwCaps & DDCAPS_BLT);
    EXPECT_EQ(dd->GetCaps(nullptr, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->FlipToGDISurface(), DD_OK);

    std::vector<std::string> drivers;
    // The callback records "guid" when a driver has a GUID and its name otherwise; the single
    // "display" entry shows one driver, reported without a GUID.
    ASSERT_EQ(DirectDrawEnumerate(
                  [](GUID* guid, LPSTR, LPSTR name, LPVOID context) -> BOOL {
                      static_cast<std::vector<std::string>*>(context)->push_back(guid ? "guid" : name);
                      return TRUE;
                  },
                  &drivers),
              DD_OK);
    EXPECT_EQ(drivers, std::vector<std::string>{"display"});
}

// Installs screen providers for one test and restores the defaults afterwards.
class DDrawScreens : public ::testing::Test {
protected:
    // Empty providers put the default screen sources back, so one test's screens do not leak into
    // the next.
    void TearDown() override
    {
        SetScreenModesProvider({});
        SetScreenSizeProvider({});
    }
    std::vector<std::string> Modes(const DDSURFACEDESC* filter = nullptr)
    {
        std::vector<std::string> modes;
        // The filter is passed through a const_cast because the call takes a non-const pointer;
        // null means no filter.
        EXPECT_EQ(dd->EnumDisplayModes(0, const_cast<DDSURFACEDESC*>(filter), &modes, CollectMode), DD_OK);
        return modes;
    }
    // Made as a member initialiser; a failed creation leaves dd null, which each test checks
    // first.
    RefPtr<IDirectDraw> dd = [] {
        RefPtr<IDirectDraw> d;
        DirectDrawCreate(nullptr, d.put(), nullptr);
        return d;
    }();
};

TEST_F(DDrawScreens, DisplayModesAreTheScreensCurrentModesWithFiltersAndCancel)
{
    ASSERT_TRUE(dd);
    // With no modes provider, the single mode comes from the screen size metrics.
    SetScreenSizeProvider([] { return ScreenSize{1280, 1024, 16}; });
    EXPECT_EQ(Modes(), std::vector<std::string>{"1280x1024x16"}) << "the primary screen as the size metrics tell it";

    SetScreenModesProvider([] {
        return std::vector<ScreenMode>{
            {2560, 1440, 32, 60}, {1920, 1080, 16, 60}, {1920, 1080, 16, 60}, {0, 10, 32, 0}, {800, 600, 8, 0},
            {1024, 768, 24, 75}};
    });
    // From the six modes: the duplicate 1920x1080x16 is merged, the zero-width one is dropped, the
    // rest are sorted by size, and the callback cancels after three, so 2560x1440x32 is not
    // listed.
    EXPECT_EQ(Modes(), (std::vector<std::string>{"800x600x8", "1024x768x24", "1920x1080x16"}))
        << "each once, smallest first, the one without a size left out, stopped on cancel";

    DDSURFACEDESC filter;
    filter.dwSize = sizeof filter;
    // Only the fields named in dwFlags are compared; here the width alone picks the one 2560-wide
    // mode.
    filter.dwFlags = DDSD_WIDTH;
    filter.dwWidth = 2560;
    EXPECT_EQ(Modes(&filter), std::vector<std::string>{"2560x1440x32"});
    // Changing the flags to the pixel format alone ignores the width still set in the filter.
    filter.dwFlags = DDSD_PIXELFORMAT;
    filter.ddpfPixelFormat.dwRGBBitCount = 24;
    EXPECT_EQ(Modes(&filter), std::vector<std::string>{"1024x768x24"});
    EXPECT_EQ(dd->EnumDisplayModes(0, nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);

    // An empty mode list still succeeds, with no modes reported.
    SetScreenModesProvider([] { return std::vector<ScreenMode>{}; });
    EXPECT_TRUE(Modes().empty());
}

TEST_F(DDrawScreens, DisplayModeIsThePrimaryScreensWithItsDepth)
{
    ASSERT_TRUE(dd);
    SetScreenModesProvider([] { return std::vector<ScreenMode>{{1920, 1080, 16, 60}, {2560, 1440, 32, 60}}; });
    DDSURFACEDESC mode;
    // GetDisplayMode fills the mode without touching dwSize.
    mode.dwSize = 4242;  // kept as the caller set it
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwSize, 4242u);
    // The first mode the provider lists is taken, not the largest.
    EXPECT_EQ(mode.dwWidth, 1920u);
    EXPECT_EQ(mode.dwHeight, 1080u);
    // At 16 bits each pixel takes two bytes, so the pitch is 1920 * 2.
    EXPECT_EQ(mode.lPitch, 1920 * 2);
    EXPECT_EQ(mode.dwRefreshRate, 60u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 16u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwGBitMask, 0x07E0u);
    EXPECT_TRUE(mode.dwFlags & DDSD_PIXELFORMAT);
    EXPECT_EQ(dd->GetDisplayMode(nullptr), DDERR_INVALIDPARAMS);

    SetScreenModesProvider([] { return std::vector<ScreenMode>{}; });
    // With no screens there is no mode to report.
    EXPECT_EQ(dd->GetDisplayMode(&mode), DDERR_GENERIC) << "no screen";
}

TEST(DDraw, ClipperHoldsItsWindow)
{
    // A minimal window: only its identity matters to the clipper.
    struct Window final : IWindowSurface {
        void Present(const std::uint32_t*, int, int, int, const SurfaceRect&) override {}
        int ClientWidth() const override { return 1; }
        int ClientHeight() const override { return 1; }
    } window;
    RefPtr<IDirectDraw> dd;
    ASSERT_EQ(DirectDrawCreate(nullptr, dd.put(), nullptr), DD_OK);
    RefPtr<IDirectDrawClipper> clipper;
    // A non-zero flags argument is refused.
    EXPECT_EQ(dd->CreateClipper(1, clipper.put(), nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(dd->CreateClipper(0, clipper.put(), nullptr), DD_OK);
    // Preset to a non-null value so the check below shows that GetHWnd writes null before any
    // window is set.
    HWND bound = &window;
    ASSERT_EQ(clipper->GetHWnd(&bound), DD_OK);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(clipper->SetHWnd(1, &window), DDERR_INVALIDPARAMS);
    ASSERT_EQ(clipper->SetHWnd(0, &window), DD_OK);
    ASSERT_EQ(clipper->GetHWnd(&bound), DD_OK);
    EXPECT_EQ(bound, &window);
}

}  // namespace
}  // namespace rm
