// Camera fitting checked on the rendered picture, its edge cases, and the device search.
#include "rmkit/camera_fit.h"
#include "rmkit/device_search.h"

#include "platform/rm/immediate/d3d_drivers.h"
#include "platform/sys/screen_metrics.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace rmkit_test;

// Only pixels of this colour count as the object; the box meshes below are given this colour with
// a full top byte.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// A box off the origin with three different sides.
constexpr D3DRMBOX kBox{{3, -2, 5}, {5, 1, 9}};

// Scales v to unit length; every vector passed here is nonzero.
D3DVECTOR Normalized(D3DVECTOR v)
{
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}

class CameraFitTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The camera is a child of the scene, so positions and orientations below are read
        // relative to the scene.
        FCamera = NewFrame(FScene.get());
        FViewport = AddViewport(FCamera.get(), 0, 0, kHeight);
    }

    // Camera and viewport as a new viewport has them, the camera at the origin looking along +Z.
    void ResetView(D3DRMPROJECTIONTYPE projection)
    {
        FViewport->SetProjection(projection);
        FViewport->SetField(0.5f);
        FViewport->SetFront(1);
        FViewport->SetBack(100);
        FCamera->SetPosition(FScene.get(), 0, 0, 0);
        FCamera->SetOrientation(FScene.get(), 0, 0, 1, 0, 1, 0);
    }

    // The object's pixels: none may touch the viewport's border, and the middle of their
    // bounding box lies within a few pixels of the viewport's middle.
    void ExpectWholeAndCentred(const std::string& what)
    {
        ASSERT_NO_FATAL_FAILURE(Render());
        // Scans the same number of pixels on both axes, so it treats the viewport as square.
        const int size = static_cast<int>(FViewport->GetWidth());
        // The minima start past the last pixel and the maxima before the first, so maxX stays -1
        // only when no pixel is white.
        int minX = size, minY = size, maxX = -1, maxY = -1;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (PixelOf(FViewport.get(), x, y) == kWhite)
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                    maxY = std::max(maxY, y);
        ASSERT_GE(maxX, 0) << what << ": nothing drawn";
        // A pixel on the outer row or column would mean the object may be cut by the viewport's
        // edge.
        EXPECT_GT(minX, 0) << what;
        EXPECT_GT(minY, 0) << what;
        EXPECT_LT(maxX, size - 1) << what;
        EXPECT_LT(maxY, size - 1) << what;
        // Compares the middle of the bounding box with the middle of the pixel grid; for a
        // 100-pixel viewport that is 49.5.
        EXPECT_NEAR((minX + maxX) / 2.0, (size - 1) / 2.0, 3) << what;
        EXPECT_NEAR((minY + maxY) / 2.0, (size - 1) / 2.0, 3) << what;
        // The box must span more than a sixth of the width, so a fit from far away fails.
        EXPECT_GT(maxX - minX, size / 6) << what << ": the box should fill a good part of the view";
    }

    void ExpectOrientation(D3DVECTOR direction, D3DVECTOR up, const std::string& what)
    {
        D3DVECTOR d, u;
        ASSERT_EQ(FCamera->GetOrientation(FScene.get(), &d, &u), S_OK);
        // The expected vectors are compared as unit vectors: (2, 3, 4) becomes about (0.371,
        // 0.557, 0.743).
        direction = Normalized(direction);
        up = Normalized(up);
        EXPECT_NEAR(d.x, direction.x, 1e-4) << what;
        EXPECT_NEAR(d.y, direction.y, 1e-4) << what;
        EXPECT_NEAR(d.z, direction.z, 1e-4) << what;
        EXPECT_NEAR(u.x, up.x, 1e-4) << what;
        EXPECT_NEAR(u.y, up.y, 1e-4) << what;
        EXPECT_NEAR(u.z, up.z, 1e-4) << what;
    }

    D3DVECTOR CameraPosition()
    {
        D3DVECTOR p;
        FCamera->GetPosition(FScene.get(), &p);
        return p;
    }

    RefPtr<IDirect3DRMFrame> FCamera;
    RefPtr<IDirect3DRMViewport> FViewport;
};

// One row per kind passed to FitCamera, with the orientation it should produce.
struct KindCase {
    int kind;
    D3DVECTOR direction, up;  // the camera's orientation afterwards
};

const D3DVECTOR kDiagonal{2, 3, 4};
// Kinds 1 to 4 look back along the diagonal, -X, -Y and -Z, and kinds 5 to 8 along their
// opposites; kind 0 and the unknown kinds keep the orientation ResetView gives.
const KindCase kKinds[] = {
    {0, {0, 0, 1}, {0, 1, 0}},
    {1, {-2, -3, -4}, {0, 0, 1}},
    {2, {-1, 0, 0}, {0, 0, 1}},
    {3, {0, -1, 0}, {0, 0, 1}},
    {4, {0, 0, -1}, {0, -1, 0}},
    {5, {2, 3, 4}, {0, 0, 1}},
    {6, {1, 0, 0}, {0, 0, 1}},
    {7, {0, 1, 0}, {0, 0, 1}},
    {8, {0, 0, 1}, {0, 1, 0}},
    {-1, {0, 0, 1}, {0, 1, 0}},  // other kinds count as 0
    {9, {0, 0, 1}, {0, 1, 0}},
};

TEST_F(CameraFitTest, EveryKindShowsTheWholeBoxCentredInBothProjections)
{
    FScene->AddVisual(BoxMesh(kBox, 0xFFFFFFFF).get());
    for (D3DRMPROJECTIONTYPE projection : {D3DRMPROJECT_PERSPECTIVE, D3DRMPROJECT_ORTHOGRAPHIC})
        for (const KindCase& c : kKinds) {
            const std::string what = std::string(projection == D3DRMPROJECT_ORTHOGRAPHIC ? "orthographic" : "perspective") +
                                     ", kind " + std::to_string(c.kind);
            // Every kind starts from the same camera, field, front and back, since a fit changes
            // the position, back plane and field.
            ResetView(projection);
            FitCamera(&kBox, FViewport.get(), static_cast<std::int8_t>(c.kind));
            // Up (0, 0, 1) for a view along the diagonal is kept as near as the direction allows.
            D3DVECTOR up = c.up;
            // Up is the Z axis minus its part along d. For kind 5, along = 0.743 and up = (-0.276,
            // -0.414, 0.448) before normalising. Kind 1 flips d and along together, so it expects
            // the same up.
            if (c.kind == 1 || c.kind == 5) {
                const D3DVECTOR d = Normalized(c.direction);
                const float along = d.z;
                up = {-along * d.x, -along * d.y, 1 - along * d.z};
            }
            ExpectOrientation(c.direction, up, what);
            ExpectWholeAndCentred(what);
        }
}

TEST_F(CameraFitTest, BackPlaneOnlyGrowsAndAnOrthographicFieldIsHalfTheSize)
{
    // The diagonal of kBox, whose sides are 2, 3 and 4: the square root of 29, about 5.385.
    const float size = std::sqrt(2.f * 2 + 3 * 3 + 4 * 4);
    ResetView(D3DRMPROJECT_PERSPECTIVE);
    FitCamera(&kBox, FViewport.get(), 0);
    EXPECT_EQ(FViewport->GetBack(), 100) << "far enough already";
    EXPECT_EQ(FViewport->GetField(), 0.5f) << "a perspective field is kept";

    ResetView(D3DRMPROJECT_ORTHOGRAPHIC);
    // A back plane of 3 falls short of the box, so the fit has to move it.
    FViewport->SetBack(3);
    FitCamera(&kBox, FViewport.get(), 0);
    // Distance is size times front over twice the field: 5.385 * 1 / 1 = 5.385, so the back plane
    // becomes 2 * 5.385 + 5.385, about 16.16.
    const float distance = size * 1 / (2 * 0.5f);
    EXPECT_NEAR(FViewport->GetBack(), 2 * size + distance, 1e-4);
    // The orthographic field becomes half the size, about 2.693.
    EXPECT_NEAR(FViewport->GetField(), size * 0.5f, 1e-5);
    // Kind 0 keeps the orientation: the camera stands back from the centre along its own Z.
    const D3DVECTOR p = CameraPosition();
    // The centre of kBox is (4, -0.5, 7); the camera backs off along -Z by distance + size, about
    // 10.77, to z near -3.77.
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, -0.5, 1e-4);
    EXPECT_NEAR(p.z, 7 - (distance + size), 1e-4);
}

TEST_F(CameraFitTest, AnEmptyBoxIsFittedAsOfSizeOneAndNeverFromWithinTheFrontPlane)
{
    const D3DRMBOX point{{1, 2, 3}, {1, 2, 3}};
    ResetView(D3DRMPROJECT_ORTHOGRAPHIC);
    FitCamera(&point, FViewport.get(), 0);
    // A size of 1 gives an orthographic field of 1 * 0.5, the same 0.5 the view already had.
    EXPECT_EQ(FViewport->GetField(), 0.5f);
    // Size 1 at front 1 and field 0.5: distance 1, the camera size + distance = 2 back.
    D3DVECTOR p = CameraPosition();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // Two units back from the point's z of 3.
    EXPECT_NEAR(p.z, 1, 1e-5);

    // A small box under a wide field would come nearer than the front plane (distance 0.1
    // here): the camera keeps the front plane's distance, so the box is not cut.
    const D3DRMBOX small{{-0.1f, -0.1f, 9.9f}, {0.1f, 0.1f, 10.1f}};
    ResetView(D3DRMPROJECT_PERSPECTIVE);
    FViewport->SetField(1);
    FViewport->SetFront(1);
    FitCamera(&small, FViewport.get(), 0);
    // The diagonal of a 0.2 cube, about 0.346; the camera stands front + size back, at z = 10 -
    // 1.346, about 8.654.
    const float size = std::sqrt(3 * 0.2f * 0.2f);
    p = CameraPosition();
    EXPECT_NEAR(p.z, 10 - (1 + size), 1e-4);
}

TEST_F(CameraFitTest, ACameraWithoutParentOrANullArgumentIsLeftAlone)
{
    // A frame with no parent, whose position is read and set relative to nothing.
    RefPtr<IDirect3DRMFrame> lonely = NewFrame(nullptr);
    lonely->SetPosition(nullptr, 7, 8, 9);
    FViewport->SetCamera(lonely.get());
    FitCamera(&kBox, FViewport.get(), 5);
    D3DVECTOR p;
    lonely->GetPosition(nullptr, &p);
    EXPECT_EQ(p.x, 7);
    EXPECT_EQ(p.y, 8);
    EXPECT_EQ(p.z, 9);
    // Null boxes, viewports, frames and builders have to return without effect; passing these
    // calls is the whole check.
    FitCamera(nullptr, FViewport.get(), 1);
    FitCamera(&kBox, nullptr, 1);
    FitCameraToFrame(nullptr, FViewport.get(), 1);
    FitCameraToBuilder(nullptr, FViewport.get(), 1);
}

TEST_F(CameraFitTest, AlongAGivenDirectionTheCameraLooksAgainstIt)
{
    FScene->AddVisual(BoxMesh(kBox, 0xFFFFFFFF).get());
    ResetView(D3DRMPROJECT_PERSPECTIVE);
    // The direction (1, 1, 0) and up (0, 0, 1); the camera ends up facing (-1, -1, 0).
    FitCameraAlong(&kBox, FViewport.get(), 1, 1, 0, 0, 0, 1);
    ExpectOrientation({-1, -1, 0}, {0, 0, 1}, "along (1, 1, 0)");
    ExpectWholeAndCentred("along (1, 1, 0)");
}

TEST_F(CameraFitTest, FramesAndBuildersAreFittedByTheirBoxes)
{
    // The box's mesh sits around its frame's origin; the frame stands off the world's origin.
    const D3DRMBOX local{{-1, -1.5f, -2}, {1, 1.5f, 2}};
    RefPtr<IDirect3DRMMeshBuilder> mesh = BoxMesh(local, 0xFFFFFFFF);
    RefPtr<IDirect3DRMFrame> holder = NewFrame(FScene.get());
    // Moved by kBox's centre, so the box in scene coordinates is exactly kBox.
    holder->SetPosition(FScene.get(), 4, -0.5f, 7);
    RefPtr<IDirect3DRMFrame> child = NewFrame(holder.get());
    child->AddVisual(mesh.get());

    D3DRMBOX box;
    // The box comes back in the holder's own coordinates (min.x is -1, not 3), and it takes in the
    // child's mesh.
    ASSERT_EQ(GetFrameBox(holder.get(), &box), S_OK);
    EXPECT_NEAR(box.min.x, -1, 1e-5);
    EXPECT_NEAR(box.max.z, 2, 1e-5);
    // A null frame or a null result gives D3DRMERR_BADVALUE.
    EXPECT_EQ(GetFrameBox(nullptr, &box), D3DRMERR_BADVALUE);
    EXPECT_EQ(GetFrameBox(holder.get(), nullptr), D3DRMERR_BADVALUE);

    for (D3DRMPROJECTIONTYPE projection : {D3DRMPROJECT_PERSPECTIVE, D3DRMPROJECT_ORTHOGRAPHIC}) {
        ResetView(projection);
        // The picture is checked centred, so the fit places the frame's box where it stands in the
        // scene.
        FitCameraToFrame(holder.get(), FViewport.get(), 3);
        ExpectWholeAndCentred("frame, kind 3");
    }
    // A builder's box is in its own coordinates: fitted to it, the camera faces the local box.
    ResetView(D3DRMPROJECT_PERSPECTIVE);
    // Kind 8 looks along +Z; the builder's box is centred on the origin, so the camera stays on
    // the Z axis, in front of the box's near face at -2.
    FitCameraToBuilder(mesh.get(), FViewport.get(), 8);
    const D3DVECTOR p = CameraPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_LT(p.z, -2);
}

// ---- Display depth and device search ------------------------------------------------------

TEST(DisplayDepthTest, TheScreensDepthMapsToItsFlag)
{
    const std::pair<int, DWORD> cases[] = {{1, DDBD_1},   {2, DDBD_2},   {4, DDBD_4}, {8, DDBD_8},
                                           {16, DDBD_16}, {24, DDBD_24}, {32, DDBD_32}, {15, 0}, {0, 0}};
    for (const auto& [bits, flag] : cases) {
        // The depth is copied into the lambda, because a structured binding cannot be captured by
        // a lambda in C++17.
        SetScreenSizeProvider([bits = bits] { return ScreenSize{800, 600, bits}; });
        EXPECT_EQ(DisplayDepthFlag(), flag) << bits << " bits";
    }
    // An empty provider stands for having no window system.
    SetScreenSizeProvider({});
    EXPECT_EQ(DisplayDepthFlag(), DDBD_32) << "no window system: 32 bits";
}

TEST(DeviceSearchTest, FindsTheDriverOfEachColourModel)
{
    for (std::size_t i = 0; i < rm::DriverCount(); ++i) {
        const rm::DriverInfo& driver = rm::Drivers()[i];
        // Searching by a driver's colour model has to find that same driver's GUID.
        const GUID* guid = FindDeviceGuid(driver.colorModel);
        ASSERT_NE(guid, nullptr) << driver.name;
        EXPECT_TRUE(*guid == driver.guid) << driver.name;
    }
    // A colour model that no driver has gives null.
    EXPECT_EQ(FindDeviceGuid(static_cast<D3DCOLORMODEL>(77)), nullptr);
}

// A Direct3D object with one hardware device that renders at 16 bits only, and one software device.
struct HardwareD3D final : IDirect3D {
    static constexpr GUID kHardware{1, 2, 3, {4}}, kSoftware{5, 6, 7, {8}};
    std::vector<D3DFINDDEVICESEARCH> searches;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Fixed reference counts: the object lives on the stack and is never freed through Release.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK, LPVOID) override { return D3D_OK; }
    // Records every search. A search that sets D3DFDS_HARDWARE with bHardware false is answered by
    // the software device; any other search gets the RGB hardware device, which renders at 16 bits
    // only.
    HRESULT FindDevice(D3DFINDDEVICESEARCH* search, D3DFINDDEVICERESULT* result) override
    {
        searches.push_back(*search);
        const bool software = (search->dwFlags & D3DFDS_HARDWARE) && !search->bHardware;
        result->guid = software ? kSoftware : kHardware;
        result->ddHwDesc.dcmColorModel = software ? static_cast<D3DCOLORMODEL>(0) : D3DCOLOR_RGB;
        result->ddHwDesc.dwDeviceRenderBitDepth = software ? 0 : DDBD_16;
        return D3D_OK;
    }
};

TEST(DeviceSearchTest, AHardwareDeviceThatCannotDrawAtTheDisplaysDepthGivesWayToSoftware)
{
    HardwareD3D d3d;
    // The display's 16 bits match what the hardware device renders, so a single search settles it.
    const GUID* guid = FindDeviceGuidOn(&d3d, D3DCOLOR_RGB, DDBD_16);
    ASSERT_NE(guid, nullptr);
    EXPECT_TRUE(*guid == HardwareD3D::kHardware);
    // One search, for an RGB device that draws triangles with no culling.
    ASSERT_EQ(d3d.searches.size(), 1u);
    EXPECT_EQ(d3d.searches[0].dwSize, 92u);
    EXPECT_EQ(d3d.searches[0].dwFlags, D3DFDS_COLORMODEL | D3DFDS_TRIANGLES);
    EXPECT_EQ(d3d.searches[0].dcmColorModel, D3DCOLOR_RGB);
    EXPECT_EQ(d3d.searches[0].dpcPrimCaps.dwMiscCaps, D3DPMISCCAPS_CULLNONE);

    d3d.searches.clear();
    // At 32 bits the hardware device cannot render, so a second search explicitly asks for a
    // device that is not hardware, and its GUID is returned.
    guid = FindDeviceGuidOn(&d3d, D3DCOLOR_RGB, DDBD_32);
    ASSERT_NE(guid, nullptr);
    EXPECT_TRUE(*guid == HardwareD3D::kSoftware);
    ASSERT_EQ(d3d.searches.size(), 2u);
    EXPECT_EQ(d3d.searches[1].dwFlags, D3DFDS_COLORMODEL | D3DFDS_TRIANGLES | D3DFDS_HARDWARE);
    EXPECT_FALSE(d3d.searches[1].bHardware);
}

}  // namespace
