// Render states set through an execute buffer on the immediate-mode device.
#include "rmkit/render_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/rm/interface/ddraw.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

namespace {

// An immediate-mode device that records calls and the bytes executed.
struct FakeBuffer final : IDirect3DExecuteBuffer {
    // Holds the memory Lock handed out, so after the call the test reads exactly the bytes
    // ExecuteRenderState wrote there.
    std::vector<BYTE> bytes;
    // A copy of the last SetExecuteData argument, from which the test checks the instruction
    // offset and length.
    D3DEXECUTEDATA data;
    // Starts at 1 for the object's own share; each AddRef the device makes must be matched by a
    // Release from the code under test, so the first test expects 1 again at the end.
    int refs = 1;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT Lock(D3DEXECUTEBUFFERDESC* d) override
    {
        // The buffer has no padding, so a byte the code leaves unwritten would keep this fill and
        // fail the opcode and entry checks.
        bytes.assign(d->dwBufferSize, 0xCD);  // garbage the caller must clear
        d->lpData = bytes.data();
        return D3D_OK;
    }
    HRESULT Unlock() override { return D3D_OK; }
    HRESULT SetExecuteData(D3DEXECUTEDATA* d) override
    {
        data = *d;
        return D3D_OK;
    }
    HRESULT GetExecuteData(D3DEXECUTEDATA*) override { return D3D_OK; }
};

// Only its address matters: Execute compares the viewport it is given with the one NextViewport
// handed out.
struct FakeViewport final : IDirect3DViewport {
    int refs = 1;
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetRect(D3DRECT*) override { return D3D_OK; }
};

// Records the name of each call in order; viewportResult and executeResult let a test make
// NextViewport or Execute fail.
struct FakeDevice final : IDirect3DDevice {
    HRESULT viewportResult = D3D_OK;
    HRESULT executeResult = D3D_OK;
    FakeViewport viewport;
    FakeBuffer buffer;
    std::vector<std::string> calls;
    DWORD requestedSize = 0, requestedFlags = 0, executeFlags = 0;

    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Fixed counts, since the device lives on the test's stack and is never freed through Release.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT GetCaps(D3DDEVICEDESC*, D3DDEVICEDESC*) override { return D3D_OK; }
    HRESULT CreateExecuteBuffer(D3DEXECUTEBUFFERDESC* d, IDirect3DExecuteBuffer** out, IUnknown*) override
    {
        calls.push_back("create");
        requestedSize = d->dwBufferSize;
        requestedFlags = d->dwFlags;
        // The out-pointer carries a reference the caller must release, which brings refs back to
        // 1.
        buffer.AddRef();
        *out = &buffer;
        return D3D_OK;
    }
    HRESULT BeginScene() override
    {
        calls.push_back("begin");
        return D3D_OK;
    }
    HRESULT EndScene() override
    {
        calls.push_back("end");
        return D3D_OK;
    }
    HRESULT Execute(IDirect3DExecuteBuffer* b, IDirect3DViewport* v, DWORD flags) override
    {
        // A call with any other buffer or viewport is recorded differently, so the sequence check
        // catches executing something the device did not hand out.
        calls.push_back(b == &buffer && v == &viewport ? "execute" : "execute elsewhere");
        executeFlags = flags;
        return executeResult;
    }
    HRESULT NextViewport(IDirect3DViewport*, IDirect3DViewport** out, DWORD flags) override
    {
        // Only a request for the first viewport is expected; any other flag breaks the recorded
        // sequence.
        calls.push_back(flags == D3DNEXT_HEAD ? "head" : "next?");
        if (FAILED(viewportResult)) {
            *out = nullptr;
            return viewportResult;
        }
        // Counted like the buffer: the caller's Release must return refs to 1.
        viewport.AddRef();
        *out = &viewport;
        return D3D_OK;
    }
};

TEST(RenderState, ExecuteWritesUnlockSetLockAndExit)
{
    FakeDevice device;
    ASSERT_EQ(ExecuteRenderState(&device, D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"head", "create", "begin", "execute", "end"}));
    // 32 bytes = 4-byte instruction header + 3 state entries of 8 bytes + 4-byte exit instruction.
    EXPECT_EQ(device.requestedSize, 32u);
    EXPECT_EQ(device.requestedFlags, D3DDEB_BUFSIZE);
    EXPECT_EQ(device.executeFlags, D3DEXECUTE_UNCLIPPED);
    EXPECT_EQ(device.buffer.data.dwInstructionOffset, 0u);
    EXPECT_EQ(device.buffer.data.dwInstructionLength, 32u);

    const std::vector<BYTE>& b = device.buffer.bytes;
    ASSERT_EQ(b.size(), 32u);
    D3DINSTRUCTION op;
    std::memcpy(&op, b.data(), 4);
    EXPECT_EQ(op.bOpcode, D3DOP_STATERENDER);
    EXPECT_EQ(op.bSize, 8);
    EXPECT_EQ(op.wCount, 3);
    DWORD entries[6];
    std::memcpy(entries, b.data() + 4, sizeof entries);
    // Pairs of state and value: the requested cull mode (22) set to none (1) sits between two
    // settings of state 278, first to 0 and then to 1.
    EXPECT_EQ(std::vector<DWORD>(entries, entries + 6), (std::vector<DWORD>{278, 0, 22, 1, 278, 1}));
    // The exit instruction starts at 4 + 24 = 28, right after the three entries.
    std::memcpy(&op, b.data() + 28, 4);
    EXPECT_EQ(op.bOpcode, D3DOP_EXIT);
    EXPECT_EQ(op.bSize, 0);
    EXPECT_EQ(op.wCount, 0);
    EXPECT_EQ(device.buffer.refs, 1) << "the buffer is released";
    EXPECT_EQ(device.viewport.refs, 1) << "the viewport is released";
}

TEST(RenderState, FailuresEndTheChain)
{
    FakeDevice noViewport;
    noViewport.viewportResult = DDERR_NOTFOUND;
    // The lookup's failure comes back unchanged and nothing after it is called.
    EXPECT_EQ(ExecuteRenderState(&noViewport, D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS), DDERR_NOTFOUND);
    EXPECT_EQ(noViewport.calls, std::vector<std::string>{"head"}) << "no execute buffer is made";

    FakeDevice failing;
    failing.executeResult = D3DERR_EXECUTE_FAILED;
    // The execute's failure is returned, yet the scene begun before it is still ended.
    EXPECT_EQ(ExecuteRenderState(&failing, D3DRENDERSTATE_ZENABLE, 0), D3DERR_EXECUTE_FAILED);
    EXPECT_EQ(failing.calls.back(), "end") << "the scene is still ended";

    // A null device is refused by both entry points before anything else happens.
    EXPECT_EQ(ExecuteRenderState(nullptr, D3DRENDERSTATE_ZENABLE, 0), E_INVALIDARG);
    EXPECT_EQ(SetDeviceRenderState(nullptr, D3DRENDERSTATE_ZENABLE, 0), E_INVALIDARG);
}

// On a real device: culling switched off survives the library's own settings at every render.
TEST(RenderState, SetDeviceRenderStateLocksTheStateOnTheDevice)
{
    // Copies each presented rectangle into a 16×16 array, dropping the top byte so pixels compare
    // as plain RGB.
    struct Window final : rm::IWindowSurface {
        std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(16 * 16, 0);
        void Present(const std::uint32_t* src, int stride, int, int, const rm::SurfaceRect& r) override
        {
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    pixels[y * 16 + x] = src[y * stride + x] & 0xFFFFFF;
        }
        int ClientWidth() const override { return 16; }
        int ClientHeight() const override { return 16; }
    } window;
    rm::RefPtr<IDirect3DRM> d3drm;
    rm::RefPtr<IDirectDraw> dd;
    rm::RefPtr<IDirectDrawClipper> clipper;
    rm::RefPtr<IDirect3DRMDevice> device;
    rm::RefPtr<IDirect3DRMFrame> scene, camera, frame;
    rm::RefPtr<IDirect3DRMMeshBuilder> mesh;
    rm::RefPtr<IDirect3DRMViewport> viewport;
    ASSERT_EQ(Direct3DRMCreate(d3drm.put()), S_OK);
    ASSERT_EQ(DirectDrawCreate(nullptr, dd.put(), nullptr), DD_OK);
    ASSERT_EQ(dd->CreateClipper(0, clipper.put(), nullptr), DD_OK);
    ASSERT_EQ(clipper->SetHWnd(0, &window), DD_OK);
    ASSERT_EQ(d3drm->CreateDeviceFromClipper(clipper.get(), nullptr, 16, 16, device.put()), D3DRM_OK);
    // The same failure the fake device gives when no head viewport is found.
    EXPECT_EQ(SetDeviceRenderState(device.get(), D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), DDERR_NOTFOUND)
        << "no viewport yet";
    ASSERT_EQ(d3drm->CreateFrame(nullptr, scene.put()), D3DRM_OK);
    ASSERT_EQ(d3drm->CreateFrame(scene.get(), camera.put()), D3DRM_OK);
    ASSERT_EQ(d3drm->CreateFrame(scene.get(), frame.put()), D3DRM_OK);
    ASSERT_EQ(d3drm->CreateMeshBuilder(mesh.put()), D3DRM_OK);
    D3DVECTOR corners[4] = {{-1, 1, 5}, {-1, -1, 5}, {1, -1, 5}, {1, 1, 5}};  // its back to the camera
    // One face of four vertices, 0 to 3; the trailing 0 ends the face list.
    DWORD faces[] = {4, 0, 1, 2, 3, 0};
    ASSERT_EQ(mesh->AddFaces(4, corners, 0, nullptr, faces, nullptr), D3DRM_OK);
    mesh->SetColorRGB(1, 1, 1);
    frame->AddVisual(mesh.get());
    ASSERT_EQ(d3drm->CreateViewport(device.get(), camera.get(), 0, 0, 16, 16, viewport.put()), D3DRM_OK);
    device->SetQuality(D3DRMRENDER_UNLITFLAT);
    d3drm->Tick(0);
    // With the library's culling, the back-facing quad is not drawn and the centre pixel stays 0.
    EXPECT_EQ(window.pixels[8 * 16 + 8], 0u);
    ASSERT_EQ(SetDeviceRenderState(device.get(), D3DRENDERSTATE_CULLMODE, D3DCULL_NONE), D3D_OK);
    // Two renders show the setting holds beyond the first frame after the call.
    d3drm->Tick(0);
    d3drm->Tick(0);
    // With culling off, the white quad now covers the centre.
    EXPECT_EQ(window.pixels[8 * 16 + 8], 0xFFFFFFu);
}

}  // namespace
