/*
 * A test window and fixture for retained-mode device tests. MemorySurface stands in for the
 * window: it records every presented rectangle and copies the pixels inside it into its own
 * buffer, so tests can read back what was drawn. DeviceTest::SetUp builds, in order, the
 * retained-mode object, a draw object, a clipper bound to that surface, a 64 x 64 device made from
 * the clipper, and a scene root with a camera child, then fixes flat unlit shading without dither.
 * The helpers that add viewports and polygons, run render states, tick and redraw all use these
 * members, so they need SetUp (or MakeDevice) to have run first.
 */
#pragma once
// A retained-mode object, a device bound to an in-memory window and helpers to build small
// scenes, for the device, viewport and immediate-mode tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/rm/interface/d3d_device.h"
#include "platform/rm/interface/ddraw.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

namespace rm::testing {

// A window that keeps what the device presents.
struct MemorySurface final : IWindowSurface {
    // Fixed at construction; pixels is row-major with width entries per row.
    int width, height;
    std::vector<std::uint32_t> pixels;
    std::vector<SurfaceRect> presented;  // every rectangle presented, in order
    int frames = 0;                      // FramePresented calls

    MemorySurface(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
    // The copy keeps to the rectangle, this window's size and the source's size, and clamps
    // negative left and top to 0. For example, a rectangle 0..100 wide from a 64-wide source into
    // a 64-wide window copies columns 0..63.
    void Present(const std::uint32_t* src, int stride, int srcWidth, int srcHeight, const SurfaceRect& r) override
    {
        presented.push_back(r);
        for (int y = std::max(0, r.top); y < std::min({r.bottom, height, srcHeight}); ++y)
            for (int x = std::max(0, r.left); x < std::min({r.right, width, srcWidth}); ++x)
                pixels[static_cast<size_t>(y) * width + x] = src[static_cast<size_t>(y) * stride + x];
    }
    void FramePresented() override { ++frames; }
    int ClientWidth() const override { return width; }
    int ClientHeight() const override { return height; }
    // Masks off the top byte so results compare directly with the 0xRRGGBB colours below, whatever
    // the device writes in its upper eight bits.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu; }
    int Count(std::uint32_t rgb) const
    {
        int n = 0;
        for (std::uint32_t p : pixels)
            n += (p & 0xFFFFFFu) == rgb;
        return n;
    }
};

// Written as 0xRRGGBB to match the masked values of At and Count.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0;

class DeviceTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 64;

    void SetUp() override { MakeDevice(nullptr, kWidth, kHeight); }

    void MakeDevice(const GUID* driver, int width, int height)
    {
        ASSERT_EQ(Direct3DRMCreate(rm.put()), S_OK);
        ASSERT_EQ(DirectDrawCreate(nullptr, dd.put(), nullptr), DD_OK);
        ASSERT_EQ(dd->CreateClipper(0, clipper.put(), nullptr), DD_OK);
        // Binding the clipper to the test window is what makes the device present into surface.
        ASSERT_EQ(clipper->SetHWnd(0, &surface), DD_OK);
        ASSERT_EQ(rm->CreateDeviceFromClipper(clipper.get(), const_cast<GUID*>(driver), width, height, device.put()),
                  D3DRM_OK);
        ASSERT_EQ(rm->CreateFrame(nullptr, scene.put()), D3DRM_OK);
        ASSERT_EQ(rm->CreateFrame(scene.get(), camera.put()), D3DRM_OK);
        // Flat unlit shading, 256 shades and no dither are set so that a polygon's pixels come out
        // as its exact colour, which At and Count can match.
        device->SetQuality(D3DRMRENDER_UNLITFLAT);
        device->SetShades(256);
        device->SetDither(FALSE);
    }

    // A viewport over the whole device, looking from the default camera.
    RefPtr<IDirect3DRMViewport> AddViewport(DWORD x = 0, DWORD y = 0, DWORD w = kWidth, DWORD h = kHeight)
    {
        RefPtr<IDirect3DRMViewport> v;
        EXPECT_EQ(rm->CreateViewport(device.get(), camera.get(), x, y, w, h, v.put()), D3DRM_OK);
        return v;
    }

    // A polygon (corners clockwise seen from its front) of one colour in a new child of parent.
    RefPtr<IDirect3DRMFrame> AddPolygon(IDirect3DRMFrame* parent, std::vector<D3DVECTOR> corners, D3DVALUE r,
                                        D3DVALUE g, D3DVALUE b, std::vector<D3DVECTOR> normals = {})
    {
        RefPtr<IDirect3DRMFrame> frame;
        EXPECT_EQ(rm->CreateFrame(parent, frame.put()), D3DRM_OK);
        RefPtr<IDirect3DRMMeshBuilder> mesh;
        EXPECT_EQ(rm->CreateMeshBuilder(mesh.put()), D3DRM_OK);
        // The face data holds the corner count, then each corner's vertex index (and its normal
        // index when normals are given), and ends with 0. For example, four corners without
        // normals give {4, 0, 1, 2, 3, 0}.
        std::vector<DWORD> data{static_cast<DWORD>(corners.size())};
        for (DWORD i = 0; i < corners.size(); ++i) {
            data.push_back(i);
            if (!normals.empty())
                data.push_back(i);
        }
        data.push_back(0);
        EXPECT_EQ(mesh->AddFaces(static_cast<DWORD>(corners.size()), corners.data(),
                                 static_cast<DWORD>(normals.size()), normals.empty() ? nullptr : normals.data(),
                                 data.data(), nullptr),
                  D3DRM_OK);
        EXPECT_EQ(mesh->SetColorRGB(r, g, b), D3DRM_OK);
        EXPECT_EQ(frame->AddVisual(mesh.get()), D3DRM_OK);
        return frame;
    }

    // The mesh builder that is the first visual of frame.
    RefPtr<IDirect3DRMMeshBuilder> MeshOf(IDirect3DRMFrame* frame)
    {
        RefPtr<IDirect3DRMVisualArray> visuals;
        RefPtr<IDirect3DRMVisual> visual;
        RefPtr<IDirect3DRMMeshBuilder> mesh;
        EXPECT_EQ(frame->GetVisuals(visuals.put()), D3DRM_OK);
        // Only element 0 is looked at; if the frame has no visual or it is not a mesh builder, the
        // null result fails the expectation below.
        if (visuals && SUCCEEDED(visuals->GetElement(0, visual.put())))
            visual->QueryInterface(IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(mesh.put()));
        EXPECT_TRUE(mesh);
        return mesh;
    }

    // A square of side 2 * half at depth z facing the default camera (its front towards -Z).
    RefPtr<IDirect3DRMFrame> AddFacingSquare(D3DVALUE z, D3DVALUE half, D3DVALUE r, D3DVALUE g, D3DVALUE b)
    {
        // The corner order (-h, h), (h, h), (h, -h), (-h, -h) runs clockwise when seen from -Z, so
        // the front faces the camera.
        return AddPolygon(scene.get(), {{-half, half, z}, {half, half, z}, {half, -half, z}, {-half, -half, z}}, r, g,
                          b);
    }

    // Executes render-state entries (state, value) on the device's immediate-mode device.
    HRESULT ExecuteStates(const std::vector<std::pair<DWORD, DWORD>>& entries)
    {
        RefPtr<IDirect3DDevice> d3d;
        if (HRESULT hr = device->GetDirect3DDevice(d3d.put()); FAILED(hr))
            return hr;
        RefPtr<IDirect3DViewport> vp;
        // Uses the viewport at the head of the device's list and returns the failure when there is
        // none.
        if (HRESULT hr = d3d->NextViewport(nullptr, vp.put(), D3DNEXT_HEAD); FAILED(hr))
            return hr;
        D3DEXECUTEBUFFERDESC desc;
        desc.dwSize = sizeof desc;
        desc.dwFlags = D3DDEB_BUFSIZE;
        // A 4-byte instruction header, 8 bytes per state entry and a 4-byte exit instruction make
        // 8 + 8n bytes; two entries need 24.
        desc.dwBufferSize = static_cast<DWORD>(8 + 8 * entries.size());
        RefPtr<IDirect3DExecuteBuffer> buffer;
        EXPECT_EQ(d3d->CreateExecuteBuffer(&desc, buffer.put(), nullptr), D3D_OK);
        EXPECT_EQ(buffer->Lock(&desc), D3D_OK);
        auto* bytes = static_cast<BYTE*>(desc.lpData);
        // One state-render instruction carries every entry, each of sizeof(D3DSTATE) bytes.
        D3DINSTRUCTION op{D3DOP_STATERENDER, sizeof(D3DSTATE), static_cast<WORD>(entries.size())};
        std::memcpy(bytes, &op, sizeof op);
        for (size_t i = 0; i < entries.size(); ++i) {
            D3DSTATE s{entries[i].first, entries[i].second};
            // Entries start right after the 4-byte header at 8-byte steps, which puts the exit at
            // 4 + 8n.
            std::memcpy(bytes + 4 + 8 * i, &s, sizeof s);
        }
        D3DINSTRUCTION exit{D3DOP_EXIT, 0, 0};
        std::memcpy(bytes + 4 + 8 * entries.size(), &exit, sizeof exit);
        EXPECT_EQ(buffer->Unlock(), D3D_OK);
        D3DEXECUTEDATA data;
        data.dwSize = sizeof data;
        // The whole buffer is given as instruction data, exit included.
        data.dwInstructionLength = desc.dwBufferSize;
        EXPECT_EQ(buffer->SetExecuteData(&data), D3D_OK);
        EXPECT_EQ(d3d->BeginScene(), D3D_OK);
        // Execute's own result is returned, so callers can check whether the device accepted or
        // refused the states; the scene is ended either way.
        HRESULT hr = d3d->Execute(buffer.get(), vp.get(), D3DEXECUTE_UNCLIPPED);
        EXPECT_EQ(d3d->EndScene(), D3D_OK);
        return hr;
    }

    void Tick() { ASSERT_EQ(rm->Tick(0), D3DRM_OK); }

    // The window after a heartbeat that draws the whole of v again: moving v away and back
    // makes it forget its last frame.
    std::vector<std::uint32_t> WholeRedraw(IDirect3DRMViewport* v)
    {
        const LONG x = v->GetX(), y = v->GetY();
        const DWORD w = v->GetWidth(), h = v->GetHeight();
        EXPECT_EQ(v->Configure(x, y, w - 1, h), D3DRM_OK);
        EXPECT_EQ(v->Configure(x, y, w, h), D3DRM_OK);
        Tick();
        // Returns a copy, so later ticks do not change what the caller holds.
        return surface.pixels;
    }

    // Declared before the interfaces, so it is destroyed after them and the window outlives the
    // device and clipper that point to it.
    MemorySurface surface{kWidth, kHeight};
    RefPtr<IDirect3DRM> rm;
    RefPtr<IDirectDraw> dd;
    RefPtr<IDirectDrawClipper> clipper;
    RefPtr<IDirect3DRMDevice> device;
    RefPtr<IDirect3DRMFrame> scene, camera;
};

}  // namespace rm::testing
