// The software drivers' triangle capabilities tell what their rasterizer really draws: every
// cull mode and shading they claim, in their own colour model, and nothing of the other model.
#include <set>
#include <string>

#include "tests/platform/rm/device_fixture.h"

namespace rm::testing {
namespace {

struct EnumeratedDriver {
    GUID guid;
    std::string name;
    D3DDEVICEDESC desc;
};

// Each driver's second description, the emulation one, is kept with its GUID and name. The first
// description is not read.
HRESULT CollectDriver(GUID* guid, LPSTR, LPSTR name, D3DDEVICEDESC*, D3DDEVICEDESC* emulation, LPVOID context)
{
    // The context is the vector that Enumerate passes in.
    static_cast<std::vector<EnumeratedDriver>*>(context)->push_back({*guid, name, *emulation});
    return D3DENUMRET_OK;
}

class DriverCapsTest : public DeviceTest {
protected:
    // EXPECT is used here, not ASSERT, because the function returns a value. Without IDirect3D the
    // list comes back empty.
    std::vector<EnumeratedDriver> Enumerate()
    {
        RefPtr<IDirect3D> d3d;
        EXPECT_EQ(dd->QueryInterface(IID_IDirect3D, reinterpret_cast<void**>(d3d.put())), S_OK);
        std::vector<EnumeratedDriver> drivers;
        if (d3d)
            d3d->EnumDevices(CollectDriver, &drivers);
        return drivers;
    }

    // The fixture's device is released before a device is made with the driver's GUID. The new
    // device gets a full-window viewport, held in viewport.
    void UseDriver(const GUID& guid)
    {
        device.reset();
        MakeDevice(&guid, kWidth, kHeight);
        viewport = AddViewport();
    }

    // The colours drawn (the black background left out).
    std::set<std::uint32_t> Colours() const
    {
        std::set<std::uint32_t> colours;
        for (std::uint32_t p : surface.pixels)
            if ((p & 0xFFFFFF) != kBlack)
                colours.insert(p & 0xFFFFFF);
        return colours;
    }

    RefPtr<IDirect3DRMViewport> viewport;
};

TEST_F(DriverCapsTest, EveryClaimedCullModeDropsTheWindingItNames)
{
    const auto drivers = Enumerate();
    // Exactly two drivers are listed.
    ASSERT_EQ(drivers.size(), 2u);
    for (const EnumeratedDriver& driver : drivers) {
        SCOPED_TRACE(driver.name);
        ASSERT_TRUE(driver.desc.dwFlags & D3DDD_TRICAPS);
        const DWORD cullCaps = driver.desc.dpcTriCaps.dwMiscCaps &
                               (D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW);
        // All three cull modes are claimed, so the loop below tests each of them.
        EXPECT_EQ(cullCaps, D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW);
        UseDriver(driver.guid);
        // Left a square facing the camera (clockwise on screen), right one seen from behind.
        auto front = AddPolygon(scene.get(), {{-2, 1, 5}, {-0.5f, 1, 5}, {-0.5f, -1, 5}, {-2, -1, 5}}, 1, 1, 1);
        // The corners run the other way, so the camera sees this square from behind.
        auto back = AddPolygon(scene.get(), {{0.5f, 1, 5}, {0.5f, -1, 5}, {2, -1, 5}, {2, 1, 5}}, 1, 1, 1);
        struct Case {
            DWORD cap;
            D3DCULL mode;
            bool frontShown, backShown;
        } cases[] = {
            {D3DPMISCCAPS_CULLNONE, D3DCULL_NONE, true, true},
            {D3DPMISCCAPS_CULLCW, D3DCULL_CW, false, true},
            {D3DPMISCCAPS_CULLCCW, D3DCULL_CCW, true, false},
        };
        for (const Case& c : cases) {
            // A cull mode the driver does not claim is not tested.
            if (!(cullCaps & c.cap))
                continue;
            // The cull state is written between clearing its override and setting it again, so
            // that the value written is the one the next Tick draws with.
            ASSERT_EQ(ExecuteStates({{D3DSTATE_OVERRIDE_BIAS + D3DRENDERSTATE_CULLMODE, 0},
                                     {D3DRENDERSTATE_CULLMODE, static_cast<DWORD>(c.mode)},
                                     {D3DSTATE_OVERRIDE_BIAS + D3DRENDERSTATE_CULLMODE, 1}}),
                      D3D_OK);
            Tick();
            // (16, 32) lies in the left square and (48, 32) in the right one.
            EXPECT_EQ(surface.At(16, 32) != kBlack, c.frontShown) << "cull mode " << c.mode;
            EXPECT_EQ(surface.At(48, 32) != kBlack, c.backShown) << "cull mode " << c.mode;
        }
    }
}

TEST_F(DriverCapsTest, EveryClaimedShadingIsDrawnInTheDriversColourModel)
{
    for (const EnumeratedDriver& driver : Enumerate()) {
        SCOPED_TRACE(driver.name);
        const bool mono = driver.desc.dcmColorModel == D3DCOLOR_MONO;
        const DWORD shadeCaps = driver.desc.dpcTriCaps.dwShadeCaps;
        const DWORD own = mono ? D3DPSHADECAPS_COLORFLATMONO | D3DPSHADECAPS_COLORGOURAUDMONO |
                                     D3DPSHADECAPS_COLORPHONGMONO
                               : D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB |
                                     D3DPSHADECAPS_COLORPHONGRGB;
        // Shade caps must name exactly flat, Gouraud and Phong in the driver's own colour model,
        // with no bit of the other model.
        EXPECT_EQ(shadeCaps, own) << "all three shadings, only in the driver's own model";

        UseDriver(driver.guid);
        RefPtr<IDirect3DRMFrame> lamp;
        ASSERT_EQ(rm->CreateFrame(scene.get(), lamp.put()), D3DRM_OK);
        RefPtr<IDirect3DRMLight> light;
        // An orange light: the mono model takes only its intensity.
        ASSERT_EQ(rm->CreateLightRGB(D3DRMLIGHT_POINT, 1, 0.6f, 0.3f, light.put()), D3DRM_OK);
        lamp->AddLight(light.get());
        lamp->SetPosition(scene.get(), 0, 0, 3);  // in front of the triangle's middle
        // A white triangle whose corner normals lean outwards a little.
        auto triangle = AddPolygon(scene.get(), {{-2, -1.5f, 5}, {0, 2, 5}, {2, -1.5f, 5}}, 1, 1, 1,
                                   {{-0.3f, -0.3f, -1}, {0, 0.3f, -1}, {0.3f, -0.3f, -1}});
        struct Shading {
            D3DRMRENDERQUALITY quality;
            DWORD rgbCap, monoCap;
        } shadings[] = {
            {D3DRMRENDER_FLAT, D3DPSHADECAPS_COLORFLATRGB, D3DPSHADECAPS_COLORFLATMONO},
            {D3DRMRENDER_GOURAUD, D3DPSHADECAPS_COLORGOURAUDRGB, D3DPSHADECAPS_COLORGOURAUDMONO},
            {D3DRMRENDER_PHONG, D3DPSHADECAPS_COLORPHONGRGB, D3DPSHADECAPS_COLORPHONGMONO},
        };
        // One set of colours is kept per shading, in the order flat, Gouraud, Phong, for the
        // checks after the loop.
        std::vector<std::set<std::uint32_t>> pictures;
        for (const Shading& s : shadings) {
            // Every shading drawn here must be one the driver claims for its model.
            ASSERT_TRUE(shadeCaps & (mono ? s.monoCap : s.rgbCap));
            ASSERT_EQ(device->SetQuality(s.quality), D3DRM_OK);
            Tick();
            const auto colours = Colours();
            bool anyHue = false;
            for (std::uint32_t p : colours)
                anyHue |= (p >> 16) != (p & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF);
            // With the orange light, the RGB driver must show some hue and the mono driver none.
            EXPECT_EQ(anyHue, !mono) << "quality " << s.quality;
            pictures.push_back(colours);
        }
        EXPECT_EQ(pictures[0].size(), 1u) << "flat: one colour for the face";
        EXPECT_GT(pictures[1].size(), 8u) << "Gouraud: a blend between the corners";
        EXPECT_NE(pictures[2], pictures[1]) << "Phong: lit at every pixel, not blended";
    }
}

}  // namespace
}  // namespace rm::testing
