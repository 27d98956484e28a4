// Library calls while memory runs out: for n = 0, 1, 2 ... every allocation from the n-th on
// fails, until the call makes no more than n. Each call answers E_OUTOFMEMORY (or copes and
// succeeds), a failed call leaves the objects as they were, and no exception gets out. The
// replaced operator new below serves the whole test program and only fails while a call is
// being tried here.

#include "device_fixture.h"
#include "tests/platform/rm/raster_canvas.h"

#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/meshbuilder_impl.h"

#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Counts down with each allocation made while a limit is set; at 0 every further allocation fails.
long gAllocationsLeft = -1;  // allocations that still succeed; -1: no limit
// Set when an allocation was refused under the current limit; cleared when a limit is set. The
// test loop reads it after each call to learn whether n was already enough.
bool gRanOut = false;

// Refuses once the count is 0 and counts down only while a limit is set. A size of 0 becomes 1
// because malloc(0) may return null, while operator new must return a usable pointer.
void* Allocate(std::size_t size)
{
    if (gAllocationsLeft == 0) {
        gRanOut = true;
        throw std::bad_alloc();
    }
    if (gAllocationsLeft > 0)
        --gAllocationsLeft;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    // Real exhaustion throws as well, as operator new must.
    throw std::bad_alloc();
}

// Lets n more allocations succeed and fails all others while it lives.
struct AllocationLimit {
    // gRanOut is cleared before the count is set, so it only reports refusals under this limit.
    // The destructor lifts the limit even when the guarded call throws, so the code after it
    // allocates normally.
    explicit AllocationLimit(long n)
    {
        gRanOut = false;
        gAllocationsLeft = n;
    }
    ~AllocationLimit() { gAllocationsLeft = -1; }
};

// The nothrow forms of new must give null instead of throwing, so the refusal is caught here.
void* AllocateOrNull(std::size_t size) noexcept
{
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

// These replace the global forms for the whole program, the library and gtest included; all of
// them go through Allocate, and every delete form frees with free to match malloc.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace rm::testing {
namespace {

// One frame holding a one-triangle mesh, the text both Load calls below read.
constexpr char kSmallScene[] = R"(xof 0302txt 0064
Frame Loaded { Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; } }
)";

// Objects of every kind the calls below touch: a scene with a shown quad, a second tree B with
// a child C, a builder with one face, a loose face, a light and a wrap, a device and viewport.
struct World {
    // A 32 by 32 surface, given to the clipper in place of a window handle.
    MemorySurface surface{32, 32};
    RefPtr<IDirect3DRM> rm;
    RefPtr<IDirectDraw> dd;
    RefPtr<IDirectDrawClipper> clipper;
    RefPtr<IDirect3DRMDevice> device;
    RefPtr<IDirect3DRMViewport> viewport;
    RefPtr<IDirect3DRMFrame> scene, camera, a, b, c;
    RefPtr<IDirect3DRMMeshBuilder> builder;
    RefPtr<IDirect3DRMFace> face, looseFace;
    RefPtr<IDirect3DRMLight> light;
    RefPtr<IDirect3DRMWrap> wrap;

    // Checks here are EXPECT because fatal assertions cannot be used in a constructor. Each
    // attempt builds a fresh World before any limit is set, so its own allocations never count
    // against n.
    World()
    {
        EXPECT_EQ(Direct3DRMCreate(rm.put()), S_OK);
        EXPECT_EQ(DirectDrawCreate(nullptr, dd.put(), nullptr), DD_OK);
        EXPECT_EQ(dd->CreateClipper(0, clipper.put(), nullptr), DD_OK);
        EXPECT_EQ(clipper->SetHWnd(0, &surface), DD_OK);
        EXPECT_EQ(rm->CreateDeviceFromClipper(clipper.get(), nullptr, 32, 32, device.put()), S_OK);
        EXPECT_EQ(rm->CreateFrame(nullptr, scene.put()), S_OK);
        // B is a second root with child C, so moving C under the scene changes two trees at once.
        EXPECT_EQ(rm->CreateFrame(nullptr, b.put()), S_OK);
        EXPECT_EQ(rm->CreateFrame(scene.get(), camera.put()), S_OK);
        EXPECT_EQ(rm->CreateFrame(scene.get(), a.put()), S_OK);
        EXPECT_EQ(rm->CreateFrame(b.get(), c.put()), S_OK);
        EXPECT_EQ(rm->CreateViewport(device.get(), camera.get(), 0, 0, 32, 32, viewport.put()), S_OK);
        EXPECT_EQ(a->SetPosition(nullptr, 0, 0, 5), S_OK);
        EXPECT_EQ(rm->CreateMeshBuilder(builder.put()), S_OK);
        D3DVECTOR quad[] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        DWORD data[] = {4, 0, 1, 2, 3, 0};
        EXPECT_EQ(builder->AddFaces(4, quad, 0, nullptr, data, nullptr), S_OK);
        EXPECT_EQ(a->AddVisual(builder.get()), S_OK);
        RefPtr<IDirect3DRMFaceArray> faces;
        EXPECT_EQ(builder->GetFaces(faces.put()), S_OK);
        EXPECT_EQ(faces->GetElement(0, face.put()), S_OK);
        EXPECT_EQ(rm->CreateFace(looseFace.put()), S_OK);
        for (int i = 0; i < 4; ++i)  // a full list: one more vertex allocates
            EXPECT_EQ(looseFace->AddVertex(static_cast<D3DVALUE>(i), static_cast<D3DVALUE>(i * i), 1), S_OK);
        EXPECT_EQ(rm->CreateLightRGB(D3DRMLIGHT_POINT, 1, 1, 1, light.put()), S_OK);
        EXPECT_EQ(rm->CreateWrap(D3DRMWRAP_CHROME, nullptr, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, wrap.put()), S_OK);
    }

    // What a failed call must not change.
    std::string State()
    {
        std::ostringstream out;
        for (IDirect3DRMFrame* f : {scene.get(), a.get(), b.get(), c.get()}) {
            const Frame* impl = As<Frame>(f);
            // Zero-filled, so a frame without a name prints as empty.
            char name[64] = {};
            DWORD size = sizeof name;
            f->GetName(&size, name);
            out << name << ' ' << impl->Parent() << ' ' << impl->Children().size() << ' ' << impl->Visuals().size()
                << ' ' << impl->Lights().size() << " | ";
        }
        const MeshBuilder* mb = As<MeshBuilder>(builder.get());
        out << mb->Positions().size() << ' ' << mb->Normals().size() << ' ' << mb->Faces().size() << ' '
            << mb->Corners().size() << ' ' << face->GetVertexCount() << ' ' << looseFace->GetVertexCount();
        return out.str();
    }
};

// One library call to try: a name for failure messages and a function run against a fresh World
// that returns the call's HRESULT.
struct Call {
    const char* name;
    std::function<HRESULT(World&)> run;
};

// Each entry must return S_OK when memory is plentiful. AddVertex returns an index rather than an
// HRESULT, so its entry maps a negative result to E_OUTOFMEMORY.
const Call kCalls[] = {
    {"Frame::AddChild takes C from B", [](World& w) { return w.scene->AddChild(w.c.get()); }},
    {"Frame::AddVisual", [](World& w) { return w.b->AddVisual(w.builder.get()); }},
    {"Frame::AddLight", [](World& w) { return w.b->AddLight(w.light.get()); }},
    {"Object::SetName",
     [](World& w) { return w.a->SetName("a name far too long for the string's own small buffer"); }},
    {"Object::AddDestroyCallback",
     [](World& w) { return w.a->AddDestroyCallback([](IDirect3DRMObject*, void*) {}, nullptr); }},
    {"Frame::GetChildren",
     [](World& w) {
         RefPtr<IDirect3DRMFrameArray> out;
         return w.scene->GetChildren(out.put());
     }},
    {"Frame::GetVisuals",
     [](World& w) {
         RefPtr<IDirect3DRMVisualArray> out;
         return w.a->GetVisuals(out.put());
     }},
    {"Object::Clone a builder",
     [](World& w) {
         RefPtr<IDirect3DRMMeshBuilder> out;
         return w.builder->Clone(nullptr, IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(out.put()));
     }},
    {"MeshBuilder::AddFaces with a face array",
     [](World& w) {
         D3DVECTOR v[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
         D3DVECTOR n[] = {{0, 0, 1}};
         // With one normal supplied, each corner is a vertex index and a normal index: 3 corners
         // (0,0), (1,0), (2,0), then the closing 0.
         DWORD data[] = {3, 0, 0, 1, 0, 2, 0, 0};
         RefPtr<IDirect3DRMFaceArray> out;
         return w.builder->AddFaces(3, v, 1, n, data, out.put());
     }},
    {"MeshBuilder::AddVertex", [](World& w) { return w.builder->AddVertex(1, 2, 3) >= 0 ? S_OK : E_OUTOFMEMORY; }},
    {"MeshBuilder::AddMeshBuilder of itself", [](World& w) { return w.builder->AddMeshBuilder(w.builder.get()); }},
    {"MeshBuilder::AddFrame", [](World& w) { return w.builder->AddFrame(w.scene.get()); }},
    {"MeshBuilder::AddFace of a loose face", [](World& w) { return w.builder->AddFace(w.looseFace.get()); }},
    {"MeshBuilder::GenerateNormals", [](World& w) { return w.builder->GenerateNormals(); }},
    {"MeshBuilder::SaveToMemory",
     [](World& w) {
         DWORD size = 0;
         // A size-only query: the text is measured but no buffer is given.
         return w.builder->SaveToMemory(D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL, &size, nullptr);
     }},
    {"MeshBuilder::Load", [](World& w) {
         // The size leaves out the string literal's terminating NUL.
         D3DRMLOADMEMORY memory{const_cast<char*>(kSmallScene), sizeof kSmallScene - 1};
         return w.builder->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr);
     }},
    {"Face::AddVertex of a face in a builder", [](World& w) { return w.face->AddVertex(5, 5, 5); }},
    {"Face::AddVertex of a loose face", [](World& w) { return w.looseFace->AddVertex(5, 5, 5); }},
    {"Wrap::Apply", [](World& w) { return w.wrap->Apply(w.builder.get()); }},
    {"Frame::Load", [](World& w) {
         D3DRMLOADMEMORY memory{const_cast<char*>(kSmallScene), sizeof kSmallScene - 1};
         return w.b->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr);
     }},
    {"IDirect3DRM::CreateFrame under B",
     [](World& w) {
         RefPtr<IDirect3DRMFrame> out;
         return w.rm->CreateFrame(w.b.get(), out.put());
     }},
    {"IDirect3DRM::EnumerateObjects",
     [](World& w) { return w.rm->EnumerateObjects([](IDirect3DRMObject*, void*) {}, nullptr); }},
    {"IDirect3DRM::SetSearchPath and GetSearchPath",
     [](World& w) {
         const HRESULT hr = w.rm->SetSearchPath("/a/search/path/longer/than/a/small/string");
         DWORD size = 0;
         // GetSearchPath runs only if SetSearchPath succeeded, so a failure from the set is the
         // one reported.
         return FAILED(hr) ? hr : w.rm->GetSearchPath(&size, nullptr);
     }},
    {"IDirect3DRM::Tick draws and presents", [](World& w) { return w.rm->Tick(1); }},
    {"Viewport::Clear, Render and Device::Update",
     [](World& w) {
         // Each step runs only after the one before succeeded, and the first failure is returned.
         HRESULT hr = w.viewport->Clear();
         if (SUCCEEDED(hr))
             hr = w.viewport->Render(w.scene.get());
         return SUCCEEDED(hr) ? w.device->Update() : hr;
     }},
    {"Viewport::Configure", [](World& w) { return w.viewport->Configure(4, 4, 20, 20); }},
    {"Viewport::ForceUpdate", [](World& w) { return w.viewport->ForceUpdate(0, 0, 9, 9); }},
    {"IDirect3DRMWinDevice::HandlePaint",
     [](World& w) {
         RefPtr<IDirect3DRMWinDevice> win;
         const HRESULT hr = w.device->QueryInterface(IID_IDirect3DRMWinDevice, reinterpret_cast<void**>(win.put()));
         return FAILED(hr) ? hr : win->HandlePaint(nullptr);
     }},
    {"Light::SetEnableFrame", [](World& w) { return w.light->SetEnableFrame(w.b.get()); }},
    {"IDirect3D::EnumDevices",
     [](World& w) {
         RefPtr<IDirect3D> d3d;
         const HRESULT hr = w.dd->QueryInterface(IID_IDirect3D, reinterpret_cast<void**>(d3d.put()));
         // Answers that enumeration should go on, so every device is visited.
         auto each = [](GUID*, LPSTR, LPSTR, D3DDEVICEDESC*, D3DDEVICEDESC*, LPVOID) -> HRESULT {
             return D3DENUMRET_OK;
         };
         return FAILED(hr) ? hr : d3d->EnumDevices(each, nullptr);
     }},
    {"IDirect3DRM::CreateViewport",
     [](World& w) {
         RefPtr<IDirect3DRMViewport> out;
         return w.rm->CreateViewport(w.device.get(), w.camera.get(), 0, 0, 8, 8, out.put());
     }},
    {"IDirect3DRM::CreateDeviceFromClipper",
     [](World& w) {
         RefPtr<IDirect3DRMDevice> out;
         return w.rm->CreateDeviceFromClipper(w.clipper.get(), nullptr, 16, 16, out.put());
     }},
    {"IDirect3DDevice::CreateExecuteBuffer",
     [](World& w) {
         RefPtr<IDirect3DDevice> d3d;
         const HRESULT hr = w.device->GetDirect3DDevice(d3d.put());
         D3DEXECUTEBUFFERDESC desc{};
         desc.dwSize = sizeof desc;
         desc.dwFlags = D3DDEB_BUFSIZE;
         desc.dwBufferSize = 4096;
         RefPtr<IDirect3DExecuteBuffer> out;
         // The result of GetDirect3DDevice is checked only here; the descriptor is filled either
         // way.
         return FAILED(hr) ? hr : d3d->CreateExecuteBuffer(&desc, out.put(), nullptr);
     }},
    {"Direct3DRMCreate",
     [](World&) {
         RefPtr<IDirect3DRM> out;
         return Direct3DRMCreate(out.put());
     }},
};

TEST(OutOfMemory, EveryCallFailsCleanlyAtEveryAllocation)
{
    // For each call, n rises from 0. Once the call makes no refused allocation it must succeed,
    // and the next call is tried. Otherwise any result other than S_OK must be E_OUTOFMEMORY with
    // the World unchanged; S_OK means the call coped with the refusal and is accepted.
    for (const Call& call : kCalls) {
        for (long n = 0;; ++n) {
            // Stops a call whose refusals never end from looping without bound.
            ASSERT_LT(n, 100000) << call.name;
            World world;
            // The state is read before the limit is set, so reading it allocates freely.
            const std::string before = world.State();
            HRESULT hr;
            try {
                // The limit lives inside the try, so it is lifted before the catch handler builds
                // its message.
                AllocationLimit limit(n);
                hr = call.run(world);
            } catch (const std::exception& e) {
                ADD_FAILURE() << call.name << " let out " << e.what() << ", allocation " << n << " failing";
                // hr is unset when an exception got out, so the attempt ends here without reading
                // it.
                break;
            }
            if (!gRanOut) {
                EXPECT_EQ(hr, S_OK) << call.name << " with memory enough";
                break;
            }
            if (hr != S_OK) {
                EXPECT_EQ(hr, E_OUTOFMEMORY) << call.name << ", allocation " << n << " failing";
                EXPECT_EQ(world.State(), before) << call.name << ", allocation " << n << " failing";
            }
        }
    }
    World().rm->SetSearchPath(nullptr);
}

// A probe that runs out of memory leaves the renderer drawing, not probing: the next batch is
// filled, not added to the probe's region (gone by then), and the triangle count is the same.
TEST(OutOfMemory, AProbeThatFailsLeavesTheRendererDrawingItsNextBatch)
{
    using namespace raster;
    using namespace raster::testing;
    const Quad quad(0, 0, 3, 0.5f, {1, 0, 0});
    RasterOptions unlit;
    unlit.lighting = false;
    // Here the probe itself may throw bad_alloc; what counts is what happens afterwards. n rises
    // until the probe finishes without a refusal.
    for (long n = 0;; ++n) {
        ASSERT_LT(n, 10000);
        Canvas canvas(64, 64);
        Renderer renderer;
        renderer.begin(canvas.target(), perspectiveView(64, 64), Mat4{}, unlit, {}, {});
        bool failed = false;
        {
            // The region is made before the limit is set, so only the probe's own allocations can
            // be refused.
            auto passed = std::make_unique<BandRegion>();
            try {
                AllocationLimit limit(n);
                renderer.probe(quad.batch(), *passed);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
        }
        // Drawn with no limit, whether or not the probe failed: two triangles and more than 100
        // red pixels are expected every time.
        renderer.draw(quad.batch());
        renderer.finish();
        EXPECT_EQ(renderer.trianglesDrawn(), 2u) << "allocation " << n << " failing";
        EXPECT_GT(canvas.count(kRed), 100) << "allocation " << n << " failing";
        if (!failed)
            break;
    }
}

// A caller's callback that throws gets a failure back, not its exception.
TEST(NoExceptionOut, ACallbacksOwnExceptionComesBackAsAFailure)
{
    // Built with no limit active; only the callback's throw is under test.
    World w;
    auto throwing = [](IDirect3DRMObject*, void*) { throw std::runtime_error("from the callback"); };
    EXPECT_EQ(w.rm->EnumerateObjects(throwing, nullptr), E_FAIL);
}

}  // namespace
}  // namespace rm::testing
