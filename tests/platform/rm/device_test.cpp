// Devices: settings, drawing through Tick, presenting to the window, the process device list.
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/rm/raster/cpu_features.h"
#include "platform/rm/raster/worker_pool.h"
#include "tests/platform/rm/device_fixture.h"

namespace rm::testing {
namespace {

// The fixture's device is left alone. A device made here at 32 x 16 shows the values creation
// gives, and its unequal sides would expose a swapped width and height.
TEST_F(DeviceTest, DefaultsAndSettersCheckTheirValues)
{
    RefPtr<IDirect3DRMDevice> fresh;
    ASSERT_EQ(rm->CreateDeviceFromClipper(clipper.get(), nullptr, 32, 16, fresh.put()), D3DRM_OK);
    EXPECT_EQ(fresh->GetQuality(), D3DRMRENDER_FLAT);
    EXPECT_EQ(fresh->GetShades(), 32u);
    EXPECT_TRUE(fresh->GetDither());
    EXPECT_EQ(fresh->GetTextureQuality(), D3DRMTEXTURE_NEAREST);
    EXPECT_EQ(fresh->GetBufferCount(), 1u);
    EXPECT_EQ(fresh->GetColorModel(), D3DCOLOR_RGB);
    EXPECT_EQ(fresh->GetWidth(), 32u);
    EXPECT_EQ(fresh->GetHeight(), 16u);
    EXPECT_EQ(fresh->GetTrianglesDrawn(), 0u);

    // Each setter runs while the array is being built, so all seven bad values have been tried
    // before any result is checked. The loop below only reads the stored HRESULTs.
    struct Bad {
        const char* what;
        HRESULT hr;
    } bad[] = {
        {"quality with unknown bits", fresh->SetQuality(0x89 | 0x200)},
        {"shade mode 3", fresh->SetQuality(0x83)},
        {"fill mode 0xC0", fresh->SetQuality(0xC0)},
        {"shades 0", fresh->SetShades(0)},
        {"shades 3", fresh->SetShades(3)},
        {"texture quality 6", fresh->SetTextureQuality(static_cast<D3DRMTEXTUREQUALITY>(6))},
        {"buffer count 0", fresh->SetBufferCount(0)},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(b.hr, D3DRMERR_BADVALUE) << b.what;
    // After every refused SetQuality the quality is still the creation default, so a refused value
    // is not stored.
    EXPECT_EQ(fresh->GetQuality(), D3DRMRENDER_FLAT);
    EXPECT_EQ(fresh->SetQuality(0x41), D3DRM_OK);
    EXPECT_EQ(fresh->GetQuality(), 0x41u);
    // A large shade count is accepted and read back unchanged. Only the two values listed above
    // are refused.
    EXPECT_EQ(fresh->SetShades(4096), D3DRM_OK);
    EXPECT_EQ(fresh->GetShades(), 4096u);
}

TEST_F(DeviceTest, CreationRefusesBadArguments)
{
    RefPtr<IDirect3DRMDevice> d;
    GUID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    // A GUID that names no driver is refused with D3DRMERR_BADDEVICE, and the out pointer stays
    // null.
    EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.get(), &unknown, 32, 32, d.put()), D3DRMERR_BADDEVICE);
    EXPECT_EQ(d.get(), nullptr);
    EXPECT_EQ(rm->CreateDeviceFromClipper(nullptr, nullptr, 32, 32, d.put()), D3DRMERR_BADOBJECT);
    EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.get(), nullptr, 0, 32, d.put()), D3DRMERR_BADVALUE);
    // Only the height is out of range here; the same width of 32 was accepted above.
    EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.get(), nullptr, 32, 100000, d.put()), D3DRMERR_BADVALUE);
    RefPtr<IDirect3DRMViewport> v;
    // A viewport needs both a device and a camera. Leaving out either one gives
    // D3DRMERR_BADOBJECT.
    EXPECT_EQ(rm->CreateViewport(device.get(), nullptr, 0, 0, 8, 8, v.put()), D3DRMERR_BADOBJECT);
    EXPECT_EQ(rm->CreateViewport(nullptr, camera.get(), 0, 0, 8, 8, v.put()), D3DRMERR_BADOBJECT);
}

TEST_F(DeviceTest, DevicesOfTheProcessAreListedOldestFirstWithTheirViewports)
{
    RefPtr<IDirect3DRMDevice> second;
    ASSERT_EQ(rm->CreateDeviceFromClipper(clipper.get(), nullptr, 8, 8, second.put()), D3DRM_OK);
    RefPtr<IDirect3DRM> other;
    // A second Direct3DRM object is asked for the list, so the list belongs to the process and not
    // to the object that made the devices.
    ASSERT_EQ(Direct3DRMCreate(other.put()), S_OK);
    RefPtr<IDirect3DRMDeviceArray> devices;
    ASSERT_EQ(other->GetDevices(devices.put()), D3DRM_OK);
    ASSERT_EQ(devices->GetSize(), 2u);
    RefPtr<IDirect3DRMDevice> first;
    ASSERT_EQ(devices->GetElement(0, first.put()), D3DRM_OK);
    // Element 0 is the fixture's device, which was made before `second`, so the list runs oldest
    // first.
    EXPECT_EQ(first.get(), device.get());

    auto a = AddViewport(0, 0, 32, 64), b = AddViewport(32, 0, 32, 64);
    RefPtr<IDirect3DRMViewportArray> viewports;
    ASSERT_EQ(device->GetViewports(viewports.put()), D3DRM_OK);
    ASSERT_EQ(viewports->GetSize(), 2u);
    RefPtr<IDirect3DRMViewport> v;
    // Index 1 is b, the viewport added second, so viewports are listed in the order they were
    // made.
    ASSERT_EQ(viewports->GetElement(1, v.put()), D3DRM_OK);
    EXPECT_EQ(v.get(), b.get());
    // Dropping the test's reference to a takes it off the device's list: the count goes from 2 to
    // 1.
    a.reset();
    ASSERT_EQ(device->GetViewports(viewports.put()), D3DRM_OK);
    EXPECT_EQ(viewports->GetSize(), 1u);
}

TEST_F(DeviceTest, TickDrawsAndPresentsToTheWindowAndCountsTriangles)
{
    auto v = AddViewport();
    scene->SetSceneBackgroundRGB(0, 0, 1);
    auto square = AddFacingSquare(5, 1, 1, 0, 0);
    Tick();
    // The square covers the middle of the viewport, and the corner shows the blue scene
    // background.
    EXPECT_EQ(surface.At(32, 32), kRed);
    EXPECT_EQ(surface.At(2, 2), kBlue);
    // The facing square is drawn as two triangles.
    EXPECT_EQ(device->GetTrianglesDrawn(), 2u);
    Tick();  // the view is the same as before: everything is drawn once more and placed
    EXPECT_EQ(device->GetTrianglesDrawn(), 4u);
    Tick();  // nothing changed: nothing is drawn again
    EXPECT_EQ(device->GetTrianglesDrawn(), 4u);
    // Moving the square must be noticed: its two triangles are drawn again, so the count goes from
    // 4 to 6.
    square->SetPosition(scene.get(), 1, 0, 0);
    Tick();
    EXPECT_EQ(device->GetTrianglesDrawn(), 6u);
    // The moved square no longer covers (6, 32), so that pixel was drawn again as background and
    // not left red.
    EXPECT_EQ(surface.At(6, 32), kBlue);
}

// A window that takes pieces of a frame from several threads at once.
struct ConcurrentSurface final : IWindowSurface {
    // These are the window's client size, also used as the row length of pixels and times.
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::vector<int> times;  // how often each pixel was presented
    // The mutex guards only the counters. Pixels and times are written without it, because pieces
    // of one frame do not overlap.
    std::mutex mutex;
    // On every piece, piecesAfterFrame adds the frames seen so far. It stays 0 only if every
    // Present came before FramePresented.
    int pieces = 0, frames = 0, piecesAfterFrame = 0;

    ConcurrentSurface(int w, int h)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0), times(static_cast<size_t>(w) * h, 0)
    {
    }
    // The piece is copied at the same coordinates in both images. Rows of src are stride pixels
    // long, and rows of pixels are width pixels long.
    void Present(const std::uint32_t* src, int stride, int, int, const SurfaceRect& r) override
    {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                pixels[static_cast<size_t>(y) * width + x] = src[static_cast<size_t>(y) * stride + x];
                ++times[static_cast<size_t>(y) * width + x];  // a piece's pixels are its own
            }
        // The lock is taken only after the copy, so pieces from different threads can copy at the
        // same time.
        std::lock_guard lock(mutex);
        ++pieces;
        piecesAfterFrame += frames;
    }
    void FramePresented() override { ++frames; }
    // Returning true tells the device it may call Present from the rasterizer's threads and not
    // only from the caller's.
    bool PresentsFromAnyThread() const override { return true; }
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
};

// A large frame goes to such a window in pieces from the rasterizer's threads: the same picture
// as a window that takes them one by one, every pixel once, and the frame's end after all of it.
TEST(DevicePresent, AWindowThatTakesPiecesFromAnyThreadGetsEachPixelOnceAndTheSamePicture)
{
    // The shared pool is changed for this test, so its thread count is saved and put back at the
    // end.
    raster::WorkerPool& pool = raster::WorkerPool::shared();
    const int threadsBefore = pool.threads();
    pool.setThreads(3);
    // 700 x 300 is large enough for the frame to be presented in more than two pieces.
    constexpr int kW = 700, kH = 300;
    MemorySurface oneByOne(kW, kH);
    ConcurrentSurface together(kW, kH);
    // The same scene is built once per window. Each pass has its own scope, so its objects are
    // released before the next pass starts.
    for (IWindowSurface* window : {static_cast<IWindowSurface*>(&oneByOne), static_cast<IWindowSurface*>(&together)}) {
        RefPtr<IDirect3DRM> rm;
        RefPtr<IDirectDraw> dd;
        RefPtr<IDirectDrawClipper> clipper;
        RefPtr<IDirect3DRMDevice> device;
        RefPtr<IDirect3DRMFrame> scene, camera;
        ASSERT_EQ(Direct3DRMCreate(rm.put()), S_OK);
        ASSERT_EQ(DirectDrawCreate(nullptr, dd.put(), nullptr), DD_OK);
        ASSERT_EQ(dd->CreateClipper(0, clipper.put(), nullptr), DD_OK);
        // The window object itself is handed to the clipper in place of a window handle.
        ASSERT_EQ(clipper->SetHWnd(0, window), DD_OK);
        ASSERT_EQ(rm->CreateDeviceFromClipper(clipper.get(), nullptr, kW, kH, device.put()), D3DRM_OK);
        ASSERT_EQ(rm->CreateFrame(nullptr, scene.put()), D3DRM_OK);
        ASSERT_EQ(rm->CreateFrame(scene.get(), camera.put()), D3DRM_OK);
        scene->SetSceneBackgroundRGB(0, 0, 1);
        RefPtr<IDirect3DRMMeshBuilder> triangle;
        ASSERT_EQ(rm->CreateMeshBuilder(triangle.put()), D3DRM_OK);
        std::vector<D3DVECTOR> corners{{-1, 1, 4}, {1, 1, 4}, {0, -1, 4}};
        std::vector<DWORD> face{3, 0, 1, 2, 0};
        ASSERT_EQ(triangle->AddFaces(3, corners.data(), 0, nullptr, face.data(), nullptr), D3DRM_OK);
        ASSERT_EQ(scene->AddVisual(triangle.get()), D3DRM_OK);
        // Two viewports apart: two areas, each presented in strips.
        RefPtr<IDirect3DRMViewport> left, right;
        // The left viewport covers columns 0 to 299 at full height. Columns 300 to 379 belong to
        // no viewport.
        ASSERT_EQ(rm->CreateViewport(device.get(), camera.get(), 0, 0, 300, kH, left.put()), D3DRM_OK);
        // The right viewport covers columns 380 to 699 and rows 20 to 269, leaving rows above and
        // below it that are never drawn.
        ASSERT_EQ(rm->CreateViewport(device.get(), camera.get(), 380, 20, 320, 250, right.put()), D3DRM_OK);
        // One Tick draws and presents a single frame into the current window.
        ASSERT_EQ(rm->Tick(0), D3DRM_OK);
    }
    // The pool is restored before any check, so a failed check cannot leave it at three threads.
    pool.setThreads(threadsBefore);

    EXPECT_EQ(together.pixels, oneByOne.pixels);
    EXPECT_EQ(together.frames, 1);
    // No piece arrived after the frame's end was reported.
    EXPECT_EQ(together.piecesAfterFrame, 0);
    // More than two pieces for two areas means at least one area was split into strips.
    EXPECT_GT(together.pieces, 2);
    // These are the pixels inside one of the two viewports. Each of them must be presented exactly
    // once, and every other pixel never.
    const auto shown = [&](int x, int y) { return (x < 300) || (x >= 380 && y >= 20 && y < 270); };
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            ASSERT_EQ(together.times[static_cast<size_t>(y) * kW + x], shown(x, y) ? 1 : 0) << x << ", " << y;
}

TEST_F(DeviceTest, AStillViewShowsARecolouredOrReplacedMesh)
{
    auto v = AddViewport();
    auto square = AddFacingSquare(5, 1, 1, 0, 0);
    Tick();
    // As in the other tests, a second Tick settles the still view before anything is changed.
    Tick();
    RefPtr<IDirect3DRMMeshBuilder> mesh = MeshOf(square.get());
    ASSERT_TRUE(mesh);
    // Only the colour changes; nothing moves. The device must still notice the change and redraw.
    ASSERT_EQ(mesh->SetColorRGB(0, 1, 0), D3DRM_OK);
    Tick();
    EXPECT_EQ(surface.At(32, 32), kGreen);
    // A new mesh in the old one's place (perhaps at its very address) with another colour.
    ASSERT_EQ(square->DeleteVisual(mesh.get()), D3DRM_OK);
    // With these references dropped, the old mesh can be freed, and the new one may take its
    // address. A redraw keyed to the address would keep showing green.
    mesh.reset();
    square.reset();
    auto other = AddFacingSquare(5, 1, 0, 0, 1);
    Tick();
    EXPECT_EQ(surface.At(32, 32), kBlue);
}

TEST_F(DeviceTest, RedrawingWhatChangedGivesTheSamePictureAsDrawingEverything)
{
    // Lit, shaded and dithered polygons at several depths; one turns a little every frame, in
    // front of some and behind others. After each heartbeat (which redraws only where the
    // turning one was and is) the window must hold exactly what a full render of the same
    // scene gives, and a still frame presents nothing.
    device->SetQuality(D3DRMRENDER_GOURAUD);
    // Sixteen shades with dithering gives patterned pixels, which a partial redraw must reproduce
    // exactly.
    device->SetShades(16);
    device->SetDither(TRUE);
    auto v = AddViewport();
    scene->SetSceneBackgroundRGB(0.1f, 0.1f, 0.3f);
    RefPtr<IDirect3DRMLight> light;
    ASSERT_EQ(rm->CreateLightRGB(D3DRMLIGHT_POINT, 1, 0.9f, 0.8f, light.put()), D3DRM_OK);
    ASSERT_EQ(camera->AddLight(light.get()), D3DRM_OK);
    auto back = AddFacingSquare(8, 2.5f, 0.2f, 0.8f, 0.3f);
    auto left = AddPolygon(scene.get(), {{-3, 2, 6}, {0.5f, 0.5f, 5}, {-2, -2, 6.5f}}, 0.9f, 0.9f, 0.2f);
    auto turning = AddPolygon(scene.get(), {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}, 0.9f, 0.2f, 0.2f);
    turning->SetPosition(scene.get(), 0.5f, 0, 7);
    auto front = AddFacingSquare(4, 0.4f, 0.2f, 0.3f, 0.9f);
    Tick();
    Tick();  // the first frame of an unchanged view works out where everything lies
    for (int frame = 0; frame < 9; ++frame) {
        // The SIMD cap cycles through SSE2, AVX2 and AVX-512, so partial redraws made at each
        // level are compared with the same full render.
        raster::capSimdLevel(frame % 3 == 0 ? raster::SimdLevel::Sse2
                                            : frame % 3 == 1 ? raster::SimdLevel::Avx2 : raster::SimdLevel::Avx512);
        // The angle runs from -0.75 at frame 0 to 1.25 at frame 8, in steps of 0.25.
        const float angle = 0.25f * static_cast<float>(frame + 1) - 1.0f;  // it keeps facing the camera
        // The polygon turns about the Y axis: its direction is (sin, 0, cos) and its up is +Y.
        ASSERT_EQ(turning->SetOrientation(scene.get(), std::sin(angle), 0, std::cos(angle), 0, 1, 0), D3DRM_OK);
        surface.presented.clear();
        Tick();
        int presented = 0;
        // The presented area is summed over the rectangles. It must be more than nothing and less
        // than the whole window.
        for (const SurfaceRect& r : surface.presented)
            presented += (r.right - r.left) * (r.bottom - r.top);
        EXPECT_GT(presented, 0);
        EXPECT_LT(presented, kWidth * kHeight) << "frame " << frame;
        const std::vector<std::uint32_t> partial = surface.pixels;
        // The window after the partial redraw must match WholeRedraw of the same viewport, pixel
        // for pixel.
        ASSERT_EQ(partial, WholeRedraw(v.get())) << "frame " << frame;
        // A Tick with no change comes before the next turn, like the two Ticks that start the
        // test.
        Tick();
    }
    // The cap is returned to its highest level so later tests run uncapped.
    raster::capSimdLevel(raster::SimdLevel::Avx512);
    surface.presented.clear();
    Tick();
    // With nothing changed since the last Tick, no rectangle is presented at all.
    EXPECT_TRUE(surface.presented.empty());
}

TEST_F(DeviceTest, AnObjectMovingOutOfSightRedrawsNothingAndShowsWhenItComesOut)
{
    auto v = AddViewport();
    auto wall = AddFacingSquare(5, 1.5f, 0, 1, 0);
    // The red square is smaller than the green wall and farther from the camera, so the wall hides
    // it.
    auto hidden = AddFacingSquare(9, 0.5f, 1, 0, 0);  // behind the wall
    Tick();
    Tick();
    surface.presented.clear();
    hidden->SetPosition(scene.get(), 0.5f, 0.3f, 0);
    // The square moves but stays hidden. Since no visible pixel changes, nothing is presented.
    Tick();
    EXPECT_TRUE(surface.presented.empty());
    EXPECT_EQ(surface.Count(kRed), 0);
    // Moved 3.5 to the right, the square clears the wall's right edge and can be seen.
    hidden->SetPosition(scene.get(), 3.5f, 0, 0);  // out from behind the wall, to the right
    Tick();
    EXPECT_GT(surface.Count(kRed), 20);
    const std::vector<std::uint32_t> partial = surface.pixels;
    // After the square comes out, the partial redraw must equal a full render of the viewport.
    EXPECT_EQ(partial, WholeRedraw(v.get()));
}

TEST_F(DeviceTest, MovingAnObjectLeavesNoTrailAndPresentsOnlyWhatChanged)
{
    // Column 32 lies between the two viewports and belongs to neither.
    auto left = AddViewport(0, 0, 32, 64);
    auto right = AddViewport(33, 0, 31, 64);
    scene->SetSceneBackgroundRGB(0, 0, 1);
    auto square = AddFacingSquare(10, 1, 1, 0, 0);
    Tick();
    int redBefore = surface.Count(kRed);
    ASSERT_GT(redBefore, 0);
    // Move the square up and left: its old places (one per viewport) must be background again.
    square->SetPosition(scene.get(), -3, 3, 0);
    surface.presented.clear();
    Tick();
    // The middles of both viewports, where the square used to be, are background again.
    EXPECT_EQ(surface.At(16, 32), kBlue);
    EXPECT_EQ(surface.At(48, 32), kBlue);
    // (6, 22) lies inside the square's new place, up and to the left.
    EXPECT_EQ(surface.At(6, 22), kRed);
    // The square keeps about its size: its red count stays within a quarter of the count before
    // the move.
    EXPECT_NEAR(surface.Count(kRed), redBefore, redBefore / 4);
    // Nothing was presented outside the two places the square was in.
    for (const SurfaceRect& r : surface.presented) {
        // Each rectangle is no wider than one viewport and no taller than 40 rows, so nothing
        // outside the square's places was presented.
        EXPECT_LE(r.right - r.left, 32);
        EXPECT_LE(r.bottom - r.top, 40);
    }
    // A still scene presents no more than the square's area.
    surface.presented.clear();
    Tick();
    int area = 0;
    for (const SurfaceRect& r : surface.presented)
        area += (r.right - r.left) * (r.bottom - r.top);
    // The still scene presents less than half of one viewport's 32 x 64 pixels.
    EXPECT_LT(area, 32 * 64 / 2);
    // HandlePaint presents everything again.
    RefPtr<IDirect3DRMWinDevice> win;
    ASSERT_EQ(device->QueryInterface(IID_IDirect3DRMWinDevice, reinterpret_cast<void**>(win.put())), S_OK);
    surface.presented.clear();
    EXPECT_EQ(win->HandlePaint(nullptr), D3DRM_OK);
    // HandlePaint presents everything in a single rectangle, which reaches the right edge of the
    // window.
    ASSERT_EQ(surface.presented.size(), 1u);
    EXPECT_EQ(surface.presented[0].right, kWidth);
    EXPECT_EQ(win->HandleActivate(1), D3DRM_OK);
}

TEST_F(DeviceTest, TexturedFaceShowsItsImageTopLeftAtUvZero)
{
    auto v = AddViewport();
    // The texels run row by row: red and green on top, blue and white below.
    std::uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};  // 2 x 2
    D3DRMIMAGE image;
    image.width = image.height = 2;
    // Each row is 8 bytes: two 4-byte texels.
    image.bytes_per_line = 8;
    image.buffer1 = texels;
    RefPtr<IDirect3DRMTexture> texture;
    ASSERT_EQ(rm->CreateTexture(&image, texture.put()), D3DRM_OK);
    auto square = AddFacingSquare(5, 2, 1, 1, 1);
    RefPtr<IDirect3DRMMeshBuilder> mesh = MeshOf(square.get());
    ASSERT_TRUE(mesh);
    const D3DVALUE uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // corners from the top left, clockwise
    for (DWORD i = 0; i < 4; ++i)
        ASSERT_EQ(mesh->SetTextureCoordinates(i, uv[i][0], uv[i][1]), D3DRM_OK);
    ASSERT_EQ(mesh->SetTexture(texture.get()), D3DRM_OK);
    Tick();
    // Each quarter of the square shows the texel for that corner. UV (0, 0) is the top-left texel,
    // red.
    EXPECT_EQ(surface.At(20, 20), kRed);
    EXPECT_EQ(surface.At(44, 20), kGreen);
    EXPECT_EQ(surface.At(20, 44), kBlue);
    EXPECT_EQ(surface.At(44, 44), 0xFFFFFFu);
}

TEST_F(DeviceTest, LightWithAnEnableFrameLightsOnlyThatSubtree)
{
    auto v = AddViewport();
    // Flat shading gives each polygon one colour, set only by the directional light.
    device->SetQuality(D3DRMRENDER_FLAT);
    auto left = AddPolygon(scene.get(), {{-2, 1, 5}, {-0.2f, 1, 5}, {-0.2f, -1, 5}, {-2, -1, 5}}, 1, 1, 1);
    auto right = AddPolygon(scene.get(), {{0.2f, 1, 5}, {2, 1, 5}, {2, -1, 5}, {0.2f, -1, 5}}, 1, 1, 1);
    RefPtr<IDirect3DRMLight> light;
    ASSERT_EQ(rm->CreateLightRGB(D3DRMLIGHT_DIRECTIONAL, 1, 1, 1, light.put()), D3DRM_OK);
    scene->AddLight(light.get());
    Tick();
    EXPECT_EQ(surface.At(12, 32), 0xFFFFFFu);
    EXPECT_EQ(surface.At(52, 32), 0xFFFFFFu);
    // The enable frame limits the light to the right polygon's subtree. With no other light, the
    // left polygon goes black.
    ASSERT_EQ(light->SetEnableFrame(right.get()), D3DRM_OK);
    Tick();
    EXPECT_EQ(surface.At(12, 32), kBlack);
    EXPECT_EQ(surface.At(52, 32), 0xFFFFFFu);
}

TEST_F(DeviceTest, QualitiesGiveDifferentPictures)
{
    auto v = AddViewport();
    RefPtr<IDirect3DRMFrame> light;
    ASSERT_EQ(rm->CreateFrame(scene.get(), light.put()), D3DRM_OK);
    RefPtr<IDirect3DRMLight> point;
    ASSERT_EQ(rm->CreateLightRGB(D3DRMLIGHT_POINT, 1, 1, 1, point.put()), D3DRM_OK);
    light->AddLight(point.get());
    light->SetPosition(scene.get(), -1, 1, 3);
    std::vector<D3DVECTOR> normals{{-0.5f, 0.5f, -1}, {0.5f, 0.5f, -1}, {0.5f, -0.5f, -1}, {-0.5f, -0.5f, -1}};
    auto square = AddPolygon(scene.get(), {{-1, 1, 5}, {1, 1, 5}, {1, -1, 5}, {-1, -1, 5}}, 1, 1, 1, normals);
    std::vector<std::vector<std::uint32_t>> pictures;
    // The last quality fills with points. Together with the five named qualities that makes six
    // settings.
    for (D3DRMRENDERQUALITY q : {D3DRMRENDER_WIREFRAME, D3DRMRENDER_UNLITFLAT, D3DRMRENDER_FLAT, D3DRMRENDER_GOURAUD,
                                 D3DRMRENDER_PHONG, D3DRMRENDERQUALITY(D3DRMSHADE_FLAT | D3DRMFILL_POINTS)}) {
        ASSERT_EQ(device->SetQuality(q), D3DRM_OK);
        Tick();
        // Each picture must differ from every one before it, not just from the one before.
        for (const auto& p : pictures)
            EXPECT_NE(p, surface.pixels) << "quality " << q;
        pictures.push_back(surface.pixels);
    }
}

TEST_F(DeviceTest, CornersOfAVertexShareOnlyWhenTheyComeOutTheSame)
{
    // Four quads of one mesh on a 3 x 3 grid of vertices with one normal each: the left column
    // red, the right one blue. Corners of the same colour share a drawn vertex; the middle
    // column's corners must not, or the colours would run into each other across the middle.
    auto v = AddViewport();
    scene->SetSceneBackgroundRGB(0, 0, 0);
    device->SetQuality(D3DRMRENDER_GOURAUD);
    RefPtr<IDirect3DRMLight> ambient;
    ASSERT_EQ(rm->CreateLightRGB(D3DRMLIGHT_AMBIENT, 1, 1, 1, ambient.put()), D3DRM_OK);
    scene->AddLight(ambient.get());
    std::vector<D3DVECTOR> positions, normals;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Vertex row * 3 + column sits at x = column - 1 and y = 1 - row, all at depth 5.
            positions.push_back({column - 1.0f, 1.0f - row, 5});
            normals.push_back({0, 0, -1});
        }
    std::vector<DWORD> data;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const DWORD a = static_cast<DWORD>(row * 3 + column);
            data.push_back(4);
            // The corners go clockwise from the top left; for example, the quad with a = 1 uses 1,
            // 2, 5 and 4. Each corner's normal index is the same as its position index.
            for (DWORD corner : {a, a + 1, a + 4, a + 3})
                data.insert(data.end(), {corner, corner});
        }
    // The trailing 0 ends the face list.
    data.push_back(0);
    RefPtr<IDirect3DRMMeshBuilder> mesh;
    RefPtr<IDirect3DRMFaceArray> faces;
    ASSERT_EQ(rm->CreateMeshBuilder(mesh.put()), D3DRM_OK);
    ASSERT_EQ(mesh->AddFaces(9, positions.data(), 9, normals.data(), data.data(), faces.put()), D3DRM_OK);
    for (DWORD i = 0; i < 4; ++i) {
        RefPtr<IDirect3DRMFace> face;
        ASSERT_EQ(faces->GetElement(i, face.put()), D3DRM_OK);
        // Faces 0 and 2 are the left column, coloured red; faces 1 and 3 are the right column,
        // coloured blue.
        i % 2 ? face->SetColorRGB(0, 0, 1) : face->SetColorRGB(1, 0, 0);
    }
    scene->AddVisual(mesh.get());
    Tick();
    EXPECT_GT(surface.Count(kRed), 100);
    // Equal red and blue counts mean the middle column split the square evenly.
    EXPECT_EQ(surface.Count(kRed), surface.Count(kBlue));
    // Only red, blue and the black background appear, so no colours blended across the middle.
    EXPECT_EQ(surface.Count(kRed) + surface.Count(kBlue) + surface.Count(kBlack), kWidth * kHeight);
}

TEST_F(DeviceTest, MonoDriverDrawsAGreyRampInAsManyStepsAsShades)
{
    RefPtr<IDirect3D> d3d;
    // The mono driver's GUID is looked up through IDirect3D::FindDevice by colour model.
    ASSERT_EQ(dd->QueryInterface(IID_IDirect3D, reinterpret_cast<void**>(d3d.put())), S_OK);
    D3DFINDDEVICESEARCH search;
    search.dwSize = sizeof search;
    search.dwFlags = D3DFDS_COLORMODEL;
    search.dcmColorModel = D3DCOLOR_MONO;
    D3DFINDDEVICERESULT found;
    found.dwSize = sizeof found;
    ASSERT_EQ(d3d->FindDevice(&search, &found), D3D_OK);
    // The fixture's device is released first, so the mono device takes its place.
    device.reset();
    MakeDevice(&found.guid, kWidth, kHeight);
    EXPECT_EQ(device->GetColorModel(), D3DCOLOR_MONO);
    auto v = AddViewport();
    // The plane is much wider than it is tall. With uniform scaling off, the wide, short square
    // fills the viewport.
    v->SetPlane(-0.5f, 0.5f, -0.1f, 0.1f);
    v->SetUniformScaling(FALSE);
    scene->SetSceneBackgroundRGB(0, 0, 1);
    RefPtr<IDirect3DRMLight> light;
    ASSERT_EQ(rm->CreateLightRGB(D3DRMLIGHT_DIRECTIONAL, 1.2f, 1.0f, 0.6f, light.put()), D3DRM_OK);
    scene->AddLight(light.get());  // the scene frame's +Z: straight at the square
    // Normals turn from edge-on at the left to facing the light at the right.
    std::vector<D3DVECTOR> normals{{-1, 0, 0}, {0, 0, -1}, {0, 0, -1}, {-1, 0, 0}};
    auto square = AddPolygon(scene.get(), {{-2.5f, 0.5f, 5}, {2.5f, 0.5f, 5}, {2.5f, -0.5f, 5}, {-2.5f, -0.5f, 5}},
                             1, 1, 1, normals);
    device->SetQuality(D3DRMRENDER_GOURAUD);
    for (DWORD shades : {4u, 8u}) {
        ASSERT_EQ(device->SetShades(shades), D3DRM_OK);
        Tick();
        std::set<std::uint32_t> greys;
        for (std::uint32_t p : surface.pixels) {
            // Alpha is masked off, so only the colour channels are compared.
            p &= 0xFFFFFF;
            if (p == kBlue)
                continue;
            // A grey pixel has equal red, green and blue channels.
            EXPECT_TRUE((p >> 16) == (p & 0xFF) && ((p >> 8) & 0xFF) == (p & 0xFF)) << std::hex << p;
            greys.insert(p);
        }
        // The ramp from edge-on to lit shows exactly as many distinct greys as there are shades.
        EXPECT_EQ(greys.size(), shades);
    }
}

}  // namespace
}  // namespace rm::testing
