// Drawing large scenes: a generated sphere of 10^4, 10^5 and 10^6 triangles filling most of a
// 1280 x 720 device, whole frames (clear, draw, present), by the project's renderer and by
// Mesa's off-screen software renderer (llvmpipe) with the same model, camera and lighting:
// Gouraud shading, one directional and one ambient light, depth test, back faces culled. Both
// are timed in wall-clock time; both draw with several threads (the counter "threads").
// A third benchmark draws with both by turns, so that both are timed under the same conditions.
// An orbit keeps moving the camera around the 10^5-triangle sphere; a pick finds the face under
// the middle of the view, as a click in the viewer does.
//
//   ./make.sh bench --benchmark_filter=LargeScene
//
// With ZTARN_BENCH_PICTURES=<folder> the first frame of each renderer is written there as a
// PPM picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/generated_model.h"
#include "bench/memory_device.h"
#include "bench/osmesa_renderer.h"
#include "platform/rm/interface/ddraw.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"
#include "platform/rm/raster/worker_pool.h"
#include "rmkit/face_pick.h"

namespace {

using bench::Eye;
using bench::GeneratedModel;
using bench::SceneLook;
using rm::RefPtr;

// The model on a device of the project's renderer.
struct RmScene : MemoryDevice {
    SceneLook look;
    RefPtr<IDirect3DRMFrame> camera;
    RefPtr<IDirect3DRMViewport> viewport;

    explicit RmScene(const GeneratedModel& model) : MemoryDevice(SceneLook::kWidth, SceneLook::kHeight)
    {
        if (!ok)
            return;
        // Full colour, as OpenGL draws: no reduction to fewer shades, no dithering.
        Check(device->SetQuality(D3DRMRENDER_GOURAUD));
        Check(device->SetShades(256));
        Check(device->SetDither(FALSE));
        Check(scene->SetSceneBackground(look.background));

        RefPtr<IDirect3DRMLight> ambient, directional;
        Check(d3drm->CreateLightRGB(D3DRMLIGHT_AMBIENT, look.ambient, look.ambient, look.ambient, ambient.put()));
        Check(scene->AddLight(ambient.get()));
        RefPtr<IDirect3DRMFrame> lightFrame;
        Check(d3drm->CreateFrame(scene.get(), lightFrame.put()));
        Check(d3drm->CreateLightRGB(D3DRMLIGHT_DIRECTIONAL, look.directional, look.directional, look.directional,
                                    directional.put()));
        const bench::Vec3f d = look.lightDirection;
        const bool vertical = std::fabs(d.y) > 0.99f;
        Check(lightFrame->SetOrientation(scene.get(), d.x, d.y, d.z, 0, vertical ? 0 : 1, vertical ? 1 : 0));
        Check(lightFrame->AddLight(directional.get()));

        std::vector<D3DVECTOR> positions, normals;
        for (const bench::Vec3f& p : model.positions)
            positions.push_back({p.x, p.y, p.z});
        for (const bench::Vec3f& n : model.normals)
            normals.push_back({n.x, n.y, n.z});
        std::vector<DWORD> faces;
        faces.reserve(model.triangles.size() * 2 + model.TriangleCount() + 1);
        for (std::size_t t = 0; t < model.triangles.size(); t += 3) {
            faces.push_back(3);
            for (int k = 0; k < 3; ++k)
                faces.insert(faces.end(), {model.triangles[t + k], model.triangles[t + k]});
        }
        faces.push_back(0);
        RefPtr<IDirect3DRMMeshBuilder> mesh;
        Check(d3drm->CreateMeshBuilder(mesh.put()));
        if (!mesh)
            return;
        Check(mesh->AddFaces(static_cast<DWORD>(positions.size()), positions.data(),
                             static_cast<DWORD>(normals.size()), normals.data(), faces.data(), nullptr));
        Check(mesh->SetColorRGB(look.color.x, look.color.y, look.color.z));
        Check(scene->AddVisual(mesh.get()));

        Check(d3drm->CreateFrame(scene.get(), camera.put()));
        if (!ok)
            return;
        Place(bench::OrbitEye(0));
        MakeViewport(camera.get(), look, &viewport);
    }

    void Place(const Eye& e)
    {
        Check(camera->SetPosition(scene.get(), e.position.x, e.position.y, e.position.z));
        Check(camera->SetOrientation(scene.get(), e.forward.x, e.forward.y, e.forward.z, e.up.x, e.up.y, e.up.z));
    }

    // A whole frame: with a background that differs from the last frame's nothing is kept, so
    // the viewport is cleared, drawn and presented whole, as a renderer without change tracking
    // does.
    bool DrawFrame(bool odd)
    {
        scene->SetSceneBackground(odd ? look.background ^ 1u : look.background);
        return SUCCEEDED(d3drm->Tick(0));
    }
};

// Processor time of the whole process, every thread included (llvmpipe's rasterizer threads).
double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Counters every large-scene benchmark gives: frames per second of wall-clock time and the
// processor time per frame of all threads together.
void CountFrames(benchmark::State& state, const GeneratedModel& model, double processSeconds)
{
    state.counters["triangles"] = static_cast<double>(model.TriangleCount());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu ms/frame, all threads"] =
        state.iterations() ? processSeconds * 1e3 / static_cast<double>(state.iterations()) : 0;
}

const GeneratedModel& ModelOf(int triangles)
{
    static std::map<int, GeneratedModel> made;  // a map: what it returned stays where it is
    auto it = made.find(triangles);
    if (it == made.end())
        it = made.emplace(triangles, bench::MakeSphere(triangles)).first;
    return it->second;
}

int SizeOf(const benchmark::State& state)
{
    const int asked = static_cast<int>(state.range(0));
    return std::getenv("ZTARN_BENCH_SMOKE") ? std::min(asked, 10'000) : asked;
}

void WritePicture(const char* name, int triangles, const std::vector<std::uint32_t>& pixels)
{
    const char* folder = std::getenv("ZTARN_BENCH_PICTURES");
    if (!folder)
        return;
    const std::string path = std::string(folder) + "/" + name + "_" + std::to_string(triangles) + ".ppm";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", SceneLook::kWidth, SceneLook::kHeight);
        for (std::uint32_t p : pixels) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
}

// How far two pictures of the same scene agree: the share of pixels covered by the model in
// either that both cover, and the largest difference of the mean colour over the pixels both
// cover, per channel in 0..255.
struct Agreement {
    double coverage = 0;
    double meanColorDifference = 0;
};

Agreement Compare(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b, std::uint32_t background)
{
    std::size_t both = 0, either = 0;
    double sumA[3] = {}, sumB[3] = {};
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const bool inA = (a[i] & 0xFFFFFFu) != (background & 0xFFFFFFu);
        const bool inB = (b[i] & 0xFFFFFFu) != (background & 0xFFFFFFu);
        either += inA || inB;
        if (!(inA && inB))
            continue;
        ++both;
        for (int c = 0; c < 3; ++c) {
            sumA[c] += (a[i] >> (16 - 8 * c)) & 255;
            sumB[c] += (b[i] >> (16 - 8 * c)) & 255;
        }
    }
    Agreement result;
    result.coverage = either ? static_cast<double>(both) / either : 1;
    for (int c = 0; c < 3 && both; ++c)
        result.meanColorDifference = std::max(result.meanColorDifference, std::fabs(sumA[c] - sumB[c]) / both);
    return result;
}

// Pictures this close are the same picture drawn by two rasterizers: edges may differ by a
// pixel, colours by rounding and by where lighting is interpolated.
constexpr double kMinCoverage = 0.99, kMaxMeanColorDifference = 2.0;

void BM_LargeScene(benchmark::State& state)
{
    const GeneratedModel& model = ModelOf(SizeOf(state));
    RmScene scene(model);
    if (!scene.ok) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    // The first frame also prepares the mesh for drawing, once: not timed.
    bool odd = false;
    scene.DrawFrame(odd);
    const double start = ProcessSeconds();
    for (auto _ : state) {
        if (!scene.DrawFrame(odd = !odd)) {
            state.SkipWithError("Tick failed");
            return;
        }
        benchmark::DoNotOptimize(scene.window.pixels.data());
    }
    CountFrames(state, model, ProcessSeconds() - start);
    state.counters["threads"] = rm::raster::WorkerPool::shared().threads();
    scene.DrawFrame(false);
    WritePicture("rm", static_cast<int>(model.TriangleCount()), scene.window.pixels);
}

// Starts llvmpipe on the model; where it is missing or fails, skips the benchmark with the reason
// and gives false.
bool StartOsMesa(benchmark::State& state, const GeneratedModel& model, bench::OsMesaRenderer& gl)
{
    std::string why;
    if (bench::OsMesaRenderer::Available(&why) && gl.Start(model, SceneLook{}, &why))
        return true;
    state.SkipWithError(why.c_str());
    return false;
}

void BM_LargeSceneOsMesa(benchmark::State& state)
{
    const GeneratedModel& model = ModelOf(SizeOf(state));
    bench::OsMesaRenderer gl;
    if (!StartOsMesa(state, model, gl))
        return;
    const Eye eye = bench::OrbitEye(0);
    gl.DrawFrame(eye);  // as for the project's renderer, the first frame is not timed
    const double start = ProcessSeconds();
    for (auto _ : state) {
        gl.DrawFrame(eye);
        benchmark::DoNotOptimize(gl.Picture().data());
    }
    CountFrames(state, model, ProcessSeconds() - start);
    state.SetLabel(gl.RendererName());
    state.counters["threads"] = bench::OsMesaRenderer::RasterThreads();
    WritePicture("osmesa", static_cast<int>(model.TriangleCount()), gl.Picture());

    // The project's picture of the same scene must broadly agree with this one.
    RmScene scene(model);
    if (!scene.ok || !scene.DrawFrame(false)) {
        state.SkipWithError("the project's scene could not be drawn");
        return;
    }
    const Agreement agreement = Compare(scene.window.pixels, gl.Picture(), SceneLook{}.background);
    state.counters["coverage agreement"] = agreement.coverage;
    state.counters["mean colour difference"] = agreement.meanColorDifference;
    if (agreement.coverage < kMinCoverage || agreement.meanColorDifference > kMaxMeanColorDifference)
        state.SkipWithError("the two renderers' pictures differ");
}

// Processor time the host of a virtual machine took from it (the "steal" of /proc/stat) and all
// processor time, in clock ticks, since boot; zero where the file is missing.
struct ProcessorTicks {
    unsigned long long stolen = 0, total = 0;
};
ProcessorTicks ReadProcessorTicks()
{
    ProcessorTicks ticks;
    if (FILE* f = std::fopen("/proc/stat", "r")) {
        unsigned long long v[8] = {};
        if (std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                        &v[6], &v[7]) == 8) {
            ticks.stolen = v[7];
            for (unsigned long long x : v)
                ticks.total += x;
        }
        std::fclose(f);
    }
    return ticks;
}

// Both renderers drawing the same scene by turns, a block of frames each, so that both are timed
// under the same conditions: on a shared machine the speed can change between two benchmarks
// run one after the other. Counters give each renderer's wall-clock time per frame over the
// whole run, how many times faster the project's renderer is, and the share of the machine's
// processor time that its host took meanwhile ("stolen %"): runs where that is high say little.
void BM_LargeSceneVersusOsMesa(benchmark::State& state)
{
    const GeneratedModel& model = ModelOf(SizeOf(state));
    bench::OsMesaRenderer gl;
    if (!StartOsMesa(state, model, gl))
        return;
    RmScene scene(model);
    if (!scene.ok) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    const Eye eye = bench::OrbitEye(0);
    bool odd = false;
    scene.DrawFrame(odd);
    gl.DrawFrame(eye);
    // Blocks of some 30-100 ms, each after a frame that is not timed, so that either renderer's
    // turn finds its data in the caches as in its own benchmark; short enough that both see the
    // same machine.
    const int frames = std::max(2, 1'000'000 / static_cast<int>(model.TriangleCount()));
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    const ProcessorTicks before = ReadProcessorTicks();
    for (auto _ : state) {
        scene.DrawFrame(odd = !odd);
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < frames; ++i)
            if (!scene.DrawFrame(odd = !odd)) {
                state.SkipWithError("Tick failed");
                return;
            }
        ours += Clock::now() - start;
        gl.DrawFrame(eye);
        const Clock::time_point second = Clock::now();
        for (int i = 0; i < frames; ++i)
            gl.DrawFrame(eye);
        theirs += Clock::now() - second;
    }
    const double drawn = static_cast<double>(state.iterations()) * frames;
    const double oursMs = std::chrono::duration<double, std::milli>(ours).count() / drawn;
    const double theirsMs = std::chrono::duration<double, std::milli>(theirs).count() / drawn;
    state.counters["triangles"] = static_cast<double>(model.TriangleCount());
    state.counters["ms/frame"] = oursMs;
    state.counters["llvmpipe ms/frame"] = theirsMs;
    state.counters["times faster"] = oursMs > 0 ? theirsMs / oursMs : 0;
    const ProcessorTicks after = ReadProcessorTicks();
    if (after.total > before.total)
        state.counters["stolen %"] =
            100.0 * static_cast<double>(after.stolen - before.stolen) / static_cast<double>(after.total - before.total);
}

// The 10^5-triangle sphere seen from a camera circling it, two degrees per frame.
void BM_LargeSceneOrbit(benchmark::State& state)
{
    const GeneratedModel& model = ModelOf(SizeOf(state));
    RmScene scene(model);
    if (!scene.ok) {
        state.SkipWithError("the scene could not be built");
        return;
    }
    int frame = 0;
    scene.DrawFrame(false);  // prepares the mesh for drawing, once: not timed
    const double start = ProcessSeconds();
    for (auto _ : state) {
        scene.Place(bench::OrbitEye(++frame));
        if (FAILED(scene.d3drm->Tick(0))) {
            state.SkipWithError("Tick failed");
            return;
        }
        benchmark::DoNotOptimize(scene.window.pixels.data());
    }
    CountFrames(state, model, ProcessSeconds() - start);
    state.counters["threads"] = rm::raster::WorkerPool::shared().threads();
}

// A click on the model: the face under the middle of the viewport, searched through every face
// of the scene as the viewer does.
void BM_LargeScenePick(benchmark::State& state)
{
    const GeneratedModel& model = ModelOf(SizeOf(state));
    RmScene scene(model);
    if (!scene.ok || !scene.DrawFrame(false)) {
        state.SkipWithError("the scene could not be drawn");
        return;
    }
    for (auto _ : state) {
        const TFacePick pick = PickFaceInFrame(scene.viewport.get(), scene.scene.get(), SceneLook::kWidth / 2,
                                               SceneLook::kHeight / 2);
        if (!pick.Face) {
            state.SkipWithError("no face under the middle of the view");
            return;
        }
    }
    state.counters["triangles"] = static_cast<double>(model.TriangleCount());
}

}  // namespace

BENCHMARK(BM_LargeScene)->ArgName("triangles")->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeSceneOsMesa)->ArgName("triangles")->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeSceneVersusOsMesa)->ArgName("triangles")->Arg(10'000)->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_LargeSceneOrbit)->ArgName("triangles")->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeScenePick)->ArgName("triangles")->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
