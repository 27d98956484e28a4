// The viewer's whole way from a file to its first picture, beside the library's Load of the same
// file: the generated sphere (bench/generated_model.h) of 10^4, 10^5 and 10^6 triangles with
// normals, written as X-format text to a temporary file (10^4 only when ZTARN_BENCH_SMOKE is
// set). BM_ViewerOpenFile reads it as ztarn-view does (the library's Load, the custom-record
// passes, the counts), measures the scene's box, frames the camera and draws one frame into
// memory; BM_XLoadFile is the Load alone. Compare the two per size, in one run.

#include "bench/generated_model.h"
#include "bench/memory_device.h"
#include "viewer/scene_file.h"
#include "viewer/view_framing.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// The sphere of about `triangles` triangles as a file, written once per size.
std::string SphereFile(int triangles)
{
    static QTemporaryDir folder;
    static std::map<int, std::string> files;
    auto found = files.find(triangles);
    if (found != files.end())
        return found->second;
    const std::string path = folder.filePath(QStringLiteral("sphere%1.x").arg(triangles)).toStdString();
    const std::string text = bench::ModelXText(bench::MakeSphere(triangles));
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file)
        std::fclose(file);
    return files[triangles] = written ? path : std::string();
}

int Triangles(const benchmark::State& state)
{
    return std::getenv("ZTARN_BENCH_SMOKE") ? 10'000 : static_cast<int>(state.range(0));
}

void BM_ViewerOpenFile(benchmark::State& state)
{
    const std::string path = SphereFile(Triangles(state));
    MemoryDevice device(1280, 720);
    rm::RefPtr<IDirect3DRMFrame> camera;
    rm::RefPtr<IDirect3DRMViewport> viewport;
    device.Check(device.d3drm->CreateFrame(device.scene.get(), camera.put()));
    if (device.ok)
        device.Check(device.d3drm->CreateViewport(device.device.get(), camera.get(), 0, 0, 1280, 720, viewport.put()));
    if (path.empty() || !device.ok) {
        state.SkipWithError("no device or no sphere file");
        return;
    }
    for (auto _ : state) {
        TSceneFile scene;
        TSceneFileError error;
        if (FAILED(ReadSceneFile(device.d3drm.get(), QString::fromStdString(path), &scene, &error))) {
            state.SkipWithError("the sphere did not load");
            break;
        }
        device.scene->AddChild(scene.Root.get());
        FrameScene(viewport.get(), MeasureScene(scene.Root.get()), 8);
        if (FAILED(device.d3drm->Tick(0)))
            state.SkipWithError("the frame was not drawn");
        device.scene->DeleteChild(scene.Root.get());
    }
    state.counters["faces"] = Triangles(state);
}
BENCHMARK(BM_ViewerOpenFile)->ArgName("faces")->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

void BM_XLoadFile(benchmark::State& state)
{
    const std::string path = SphereFile(Triangles(state));
    rm::RefPtr<IDirect3DRM> d3drm;
    if (path.empty() || FAILED(Direct3DRMCreate(d3drm.put()))) {
        state.SkipWithError("no sphere file");
        return;
    }
    for (auto _ : state) {
        rm::RefPtr<IDirect3DRMFrame> frame;
        d3drm->CreateFrame(nullptr, frame.put());
        if (FAILED(frame->Load(const_cast<char*>(path.c_str()), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr)))
            state.SkipWithError("the sphere did not load");
    }
    state.counters["faces"] = Triangles(state);
}
BENCHMARK(BM_XLoadFile)->ArgName("faces")->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
