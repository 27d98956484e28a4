// Viewports: settings and their checks, projection mapping, world-to-screen transforms.
#include <cmath>
#include <functional>
#include <utility>

#include "tests/platform/rm/device_fixture.h"

namespace rm::testing {
namespace {

using ViewportTest = DeviceTest;

// A 40 by 30 viewport at (4, 6). Field 0.5 makes the plane run from -0.5 to 0.5, and after every
// rejected call below, front is still 1 and back is still 100.
TEST_F(ViewportTest, DefaultsAndRejectedValuesKeepTheOldSetting)
{
    auto v = AddViewport(4, 6, 40, 30);
    EXPECT_EQ(v->GetProjection(), D3DRMPROJECT_PERSPECTIVE);
    EXPECT_TRUE(v->GetUniformScaling());
    EXPECT_FLOAT_EQ(v->GetField(), 0.5f);
    EXPECT_FLOAT_EQ(v->GetFront(), 1);
    EXPECT_FLOAT_EQ(v->GetBack(), 100);
    EXPECT_EQ(v->GetX(), 4);
    EXPECT_EQ(v->GetY(), 6);
    EXPECT_EQ(v->GetWidth(), 40u);
    EXPECT_EQ(v->GetHeight(), 30u);
    D3DVALUE l, r, b, t;
    ASSERT_EQ(v->GetPlane(&l, &r, &b, &t), D3DRM_OK);
    EXPECT_FLOAT_EQ(l, -0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);

    // Aggregate initialisation runs these calls in the order written, all on the same viewport.
    // Each one must fail, so none of them changes what a later call sees.
    struct Bad {
        const char* what;
        HRESULT hr;
    } bad[] = {
        {"field 0", v->SetField(0)},
        {"field NaN", v->SetField(std::nanf(""))},
        {"front 0", v->SetFront(0)},
        {"front behind back", v->SetFront(200)},
        {"back before front", v->SetBack(0.5f)},
        {"plane left = right", v->SetPlane(1, 1, -1, 1)},
        {"plane upside down", v->SetPlane(-1, 1, 1, -1)},
        {"projection 2", v->SetProjection(static_cast<D3DRMPROJECTIONTYPE>(2))},
        {"camera null", v->SetCamera(nullptr)},
        {"update upside down", v->ForceUpdate(10, 10, 5, 5)},
        {"transform null", v->Transform(nullptr, nullptr)},
    };
    // The loop accepts BADVALUE or BADOBJECT for any entry, so only the null camera is pinned to
    // BADOBJECT, on its own.
    for (const Bad& x : bad)
        EXPECT_EQ(x.hr, x.hr == D3DRMERR_BADOBJECT ? D3DRMERR_BADOBJECT : D3DRMERR_BADVALUE) << x.what;
    EXPECT_EQ(bad[8].hr, D3DRMERR_BADOBJECT);
    EXPECT_FLOAT_EQ(v->GetFront(), 1);
    EXPECT_FLOAT_EQ(v->GetBack(), 100);

    // Field 6 gives a plane whose left and bottom are both -6, even though the viewport is 40 by
    // 30.
    EXPECT_EQ(v->SetField(6), D3DRM_OK);
    ASSERT_EQ(v->GetPlane(&l, &r, &b, &t), D3DRM_OK);
    EXPECT_FLOAT_EQ(l, -6);
    EXPECT_FLOAT_EQ(b, -6);
    EXPECT_EQ(v->SetName("LefPort"), D3DRM_OK);
    // 16 bytes hold the seven letters and the terminator; size goes in as the buffer's length.
    char name[16];
    DWORD size = sizeof name;
    ASSERT_EQ(v->GetName(&size, name), D3DRM_OK);
    EXPECT_STREQ(name, "LefPort");
    // Configure moves and resizes the viewport, here to x 10 and width 20.
    EXPECT_EQ(v->Configure(10, 0, 20, 20), D3DRM_OK);
    EXPECT_EQ(v->GetX(), 10);
    EXPECT_EQ(v->GetWidth(), 20u);
}

// On 64 by 32 the shorter side is 32 pixels, so the centre is (32, 16) and each plane unit spans
// 32 pixels. The perspective point (1, 1, 2) reaches (0.5, 0.5) at front 1, which gives 32 + 16 =
// 48 across and 16 - 16 = 0 down; screen y grows downward.
TEST_F(ViewportTest, TransformMapsTheViewingPlaneOntoTheShorterSideAndBack)
{
    auto v = AddViewport(0, 0, 64, 32);
    struct Case {
        D3DRMPROJECTIONTYPE projection;
        D3DVECTOR world;
        float px, py;  // device pixels
    } cases[] = {
        // Perspective: the plane at the front distance; (1, 0.5) at z = 2 lands on its corner.
        {D3DRMPROJECT_PERSPECTIVE, {0, 0, 10}, 32, 16},
        {D3DRMPROJECT_PERSPECTIVE, {1, 1, 2}, 32 + 16, 0},
        // Orthographic: the plane spans camera units; field 0.5 over 32 pixels of height.
        {D3DRMPROJECT_ORTHOGRAPHIC, {0.5f, -0.5f, 50}, 48, 32},
        {D3DRMPROJECT_ORTHOGRAPHIC, {-1, 0, 3}, 0, 16},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(v->SetProjection(c.projection), D3DRM_OK);
        D3DRMVECTOR4D s;
        D3DVECTOR in = c.world;
        ASSERT_EQ(v->Transform(&s, &in), D3DRM_OK);
        // The result is homogeneous, so x and y are divided by w before they are compared as
        // pixels.
        EXPECT_NEAR(s.x / s.w, c.px, 1e-3) << c.projection;
        EXPECT_NEAR(s.y / s.w, c.py, 1e-3) << c.projection;
        D3DVECTOR back;
        // The inverse of the homogeneous result must give back the world point within 1e-3.
        ASSERT_EQ(v->InverseTransform(&back, &s), D3DRM_OK);
        EXPECT_NEAR(back.x, in.x, 1e-3);
        EXPECT_NEAR(back.y, in.y, 1e-3);
        EXPECT_NEAR(back.z, in.z, 1e-3);
    }
    // Depth runs from 0 at the front plane to 1 at the back plane.
    ASSERT_EQ(v->SetProjection(D3DRMPROJECT_PERSPECTIVE), D3DRM_OK);
    D3DRMVECTOR4D s;
    D3DVECTOR front{0, 0, 1}, back{0, 0, 100};
    v->Transform(&s, &front);
    // Front at z 1 and back at z 100 are the defaults checked in the first test.
    EXPECT_NEAR(s.z / s.w, 0, 1e-5);
    v->Transform(&s, &back);
    EXPECT_NEAR(s.z / s.w, 1, 1e-5);
}

// A viewport keeps the matrices of its last transform while camera and view stay as they are:
// after each change it must give what a viewport made afresh with the same view gives.
TEST_F(ViewportTest, TransformFollowsEveryChangeOfTheCameraAndTheView)
{
    auto v = AddViewport(0, 0, 64, 32);
    RefPtr<IDirect3DRMFrame> rig;
    ASSERT_EQ(rm->CreateFrame(scene.get(), rig.put()), D3DRM_OK);
    // The camera hangs under rig, so the second change can move it by turning its parent alone.
    ASSERT_EQ(rig->AddChild(camera.get()), D3DRM_OK);
    const D3DVECTOR point{0.3f, -0.2f, 5};
    const std::pair<const char*, std::function<HRESULT()>> changes[] = {
        {"camera moved", [&] { return camera->SetPosition(rig.get(), 0.5f, 0, -1); }},
        {"camera's parent turned", [&] { return rig->SetOrientation(scene.get(), 0.1f, 0, 1, 0, 1, 0); }},
        {"field", [&] { return v->SetField(0.8f); }},
        {"front", [&] { return v->SetFront(2); }},
        {"rectangle", [&] { return v->Configure(0, 0, 32, 48); }},
        {"projection", [&] { return v->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC); }},
    };
    D3DRMVECTOR4D before;
    // before holds the previous result. Each change must move the transformed point, so a viewport
    // that kept stale matrices would fail the inequality check.
    ASSERT_EQ(v->Transform(&before, const_cast<D3DVECTOR*>(&point)), D3DRM_OK);
    for (const auto& [name, change] : changes) {
        ASSERT_EQ(change(), D3DRM_OK) << name;
        // fresh copies v's size, plane, front and projection; back keeps its default, since none
        // of the changes touch it.
        auto fresh = AddViewport(0, 0, v->GetWidth(), v->GetHeight());
        D3DVALUE left, right, bottom, top;
        ASSERT_EQ(v->GetPlane(&left, &right, &bottom, &top), D3DRM_OK);
        // The plane is copied rather than the field, so whatever plane v derived from its field
        // and rectangle carries over exactly.
        ASSERT_EQ(fresh->SetPlane(left, right, bottom, top), D3DRM_OK);
        ASSERT_EQ(fresh->SetFront(v->GetFront()), D3DRM_OK);
        ASSERT_EQ(fresh->SetProjection(v->GetProjection()), D3DRM_OK);
        D3DRMVECTOR4D kept, made;
        ASSERT_EQ(v->Transform(&kept, const_cast<D3DVECTOR*>(&point)), D3DRM_OK);
        ASSERT_EQ(fresh->Transform(&made, const_cast<D3DVECTOR*>(&point)), D3DRM_OK);
        EXPECT_TRUE(kept.x != before.x || kept.y != before.y || kept.z != before.z || kept.w != before.w) << name;
        // Exact equality rather than near: the kept matrices must give the very same floats as
        // fresh ones.
        EXPECT_EQ(kept.x, made.x) << name;
        EXPECT_EQ(kept.y, made.y) << name;
        EXPECT_EQ(kept.z, made.z) << name;
        EXPECT_EQ(kept.w, made.w) << name;
        D3DVECTOR back{}, freshBack{};
        ASSERT_EQ(v->InverseTransform(&back, &kept), D3DRM_OK) << name;
        ASSERT_EQ(fresh->InverseTransform(&freshBack, &made), D3DRM_OK) << name;
        EXPECT_EQ(back.x, freshBack.x) << name;
        EXPECT_EQ(back.y, freshBack.y) << name;
        EXPECT_EQ(back.z, freshBack.z) << name;
        before = kept;
    }
}

// The game's right camera: orthographic, at (9, 9, 9) looking at the origin with up near +Z,
// over the outer faces of a cube (the scene's own corner order).
TEST_F(ViewportTest, OrthographicCornerViewShowsBlueTopRedLowerLeftGreenLowerRight)
{
    auto v = AddViewport();
    ASSERT_EQ(v->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC), D3DRM_OK);
    // Field 3 makes the orthographic plane 6 units across, which the checks below spread over 64
    // pixels.
    ASSERT_EQ(v->SetField(3), D3DRM_OK);
    ASSERT_EQ(camera->SetPosition(scene.get(), 9, 9, 9), D3DRM_OK);
    // Looks along (-1, -1, -1) from (9, 9, 9), straight at the origin, with +Z as the up
    // direction.
    ASSERT_EQ(camera->SetOrientation(scene.get(), -1, -1, -1, 0, 0, 1), D3DRM_OK);
    const float h = 1;
    auto plusX = AddPolygon(scene.get(), {{h, h, -h}, {h, h, h}, {h, -h, h}, {h, -h, -h}}, 0, 1, 0);
    auto plusY = AddPolygon(scene.get(), {{-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}}, 1, 0, 0);
    auto plusZ = AddPolygon(scene.get(), {{h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}}, 0, 0, 1);
    Tick();
    // 64 pixels for 6 units: the faces' centres sit 0.82 units up, and 0.71 units left or
    // right and 0.41 units down.
    EXPECT_EQ(surface.At(32, 23), kBlue);
    // At about 10.7 pixels per unit, 0.82 up from row 32 gives row 23 and 0.41 down gives row 36.
    // Going 0.71 either way from column 32 gives column 24 or 40.
    EXPECT_EQ(surface.At(24, 36), kRed);
    EXPECT_EQ(surface.At(40, 36), kGreen);
}

TEST_F(ViewportTest, BackgroundAndRenderOfASubtree)
{
    auto v = AddViewport();
    // The green background shows wherever the subtree draws nothing.
    scene->SetSceneBackgroundRGB(0, 1, 0);
    RefPtr<IDirect3DRMFrame> group;
    ASSERT_EQ(rm->CreateFrame(scene.get(), group.put()), D3DRM_OK);
    auto red = AddPolygon(group.get(), {{-1, 1, 5}, {1, 1, 5}, {1, -1, 5}, {-1, -1, 5}}, 1, 0, 0);
    auto blue = AddPolygon(scene.get(), {{-3, 3, 9}, {3, 3, 9}, {3, -3, 9}, {-3, -3, 9}}, 0, 0, 1);
    // Clear, then Render of group alone, then Update to present the result. The blue square hangs
    // off scene, outside group, so it must not be drawn.
    ASSERT_EQ(v->Clear(), D3DRM_OK);
    ASSERT_EQ(v->Render(group.get()), D3DRM_OK);
    ASSERT_EQ(device->Update(), D3DRM_OK);
    EXPECT_EQ(surface.At(32, 32), kRed);
    EXPECT_EQ(surface.At(32, 12), kGreen);  // the blue square is not in the subtree
    // A null frame is refused with BADOBJECT.
    EXPECT_EQ(v->Render(nullptr), D3DRMERR_BADOBJECT);
}

}  // namespace
}  // namespace rm::testing
