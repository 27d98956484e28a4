// Skinning on the processor: a generated sphere of 10^5 vertices on 50 bones, 4 weights a
// vertex, loaded from X-format text (SkinWeights and an AnimationSet that turns every bone),
// drawn whole at 1280 x 720 with Gouraud shading. Both draw the same mesh in the same pose (the
// animation at 0.5 s): "Still" poses it once and then only draws, "Skinned" poses it again
// before every frame (every vertex and normal blended from its four bones, the renderer's
// vertices refreshed). The counters give frames per second; the ratio of the two frame times is
// what skinning adds. "PoseOnly" is the blending alone.
//
//   ./make.sh bench --benchmark_filter=Skinning
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "bench/generated_model.h"
#include "bench/memory_device.h"
#include "platform/rm/interface/animation.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

namespace {

constexpr int kBones = 50;
constexpr int kWeights = 4;

void Append(std::string& out, float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    out += buf;
}

// The sphere as one skinned mesh (ModelXText's, its frame "Model"), bones B0 .. B49 beside it,
// and a set that turns each bone a little about its own axis over 100 ticks.
std::string SkinnedSphereText(const bench::GeneratedModel& model)
{
    std::string t = bench::ModelXText(model);
    const std::string closing = " }\n}\n";  // the mesh's and the frame's
    t.resize(t.size() - closing.size());
    t += "XSkinMeshHeader { 4; 12; " + std::to_string(kBones) + "; }\n";
    // Vertex v hangs on bones v, v+1, v+2, v+3 (mod 50) with weights 0.4, 0.3, 0.2, 0.1.
    const std::size_t vertices = model.positions.size();
    for (int b = 0; b < kBones; ++b) {
        std::string indexes, weights;
        std::size_t count = 0;
        for (std::size_t v = 0; v < vertices; ++v) {
            const int k = static_cast<int>((b - static_cast<int>(v % kBones) + kBones) % kBones);
            if (k >= kWeights)
                continue;
            indexes += std::to_string(v) + ",";
            weights += std::to_string(0.4 - 0.1 * k) + ",";
            ++count;
        }
        indexes.back() = ';';
        weights.back() = ';';
        t += "SkinWeights { \"B" + std::to_string(b) + "\"; " + std::to_string(count) + ";\n" + indexes + "\n" +
             weights + "\n1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
    }
    t += closing;
    for (int b = 0; b < kBones; ++b)
        t += "Frame B" + std::to_string(b) + " { }\n";
    t += "AnimationSet Wobble {\n";
    for (int b = 0; b < kBones; ++b) {
        const float a = 0.1f * static_cast<float>(b % 7 - 3);
        t += "Animation { {B" + std::to_string(b) + "} AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 100; 4; ";
        Append(t, std::cos(a)), t += ",", Append(t, std::sin(a) * 0.6f), t += ",", Append(t, std::sin(a) * 0.8f);
        t += ",0;;; } }\n";
    }
    return t + "}\n";
}

struct SkinnedScene : MemoryDevice {
    bench::SceneLook look;
    rm::RefPtr<IDirect3DRMFrame> camera, body;
    rm::RefPtr<IDirect3DRMViewport> viewport;

    SkinnedScene() : MemoryDevice(bench::SceneLook::kWidth, bench::SceneLook::kHeight)
    {
        if (!ok)
            return;
        Check(device->SetQuality(D3DRMRENDER_GOURAUD));
        Check(scene->SetSceneBackground(look.background));
        rm::RefPtr<IDirect3DRMLight> ambient, directional;
        Check(d3drm->CreateLightRGB(D3DRMLIGHT_AMBIENT, look.ambient, look.ambient, look.ambient, ambient.put()));
        Check(scene->AddLight(ambient.get()));
        Check(d3drm->CreateLightRGB(D3DRMLIGHT_DIRECTIONAL, look.directional, look.directional, look.directional,
                                    directional.put()));
        Check(d3drm->CreateFrame(scene.get(), body.put()));
        const int triangles = std::getenv("ZTARN_BENCH_SMOKE") ? 2'000 : 200'000;  // about 10^5 vertices
        const std::string text = SkinnedSphereText(bench::MakeSphere(triangles));
        D3DRMLOADMEMORY memory{const_cast<char*>(text.data()), static_cast<DWORD>(text.size())};
        Check(body->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr));
        Check(d3drm->CreateFrame(scene.get(), camera.put()));
        if (!ok)
            return;
        Check(camera->AddLight(directional.get()));
        const bench::Eye e = bench::OrbitEye(0);
        Check(camera->SetPosition(scene.get(), e.position.x, e.position.y, e.position.z));
        Check(camera->SetOrientation(scene.get(), e.forward.x, e.forward.y, e.forward.z, e.up.x, e.up.y, e.up.z));
        MakeViewport(camera.get(), look, &viewport);
    }

    // A whole frame: the background changes every frame, so nothing of the last one is kept.
    bool DrawFrame(bool odd)
    {
        scene->SetSceneBackground(odd ? look.background ^ 1u : look.background);
        return SUCCEEDED(d3drm->Tick(0));
    }
};

SkinnedScene& Scene()
{
    static SkinnedScene made;
    return made;
}

void Frames(benchmark::State& state, bool skinned)
{
    SkinnedScene& s = Scene();
    if (!s.ok) {
        state.SkipWithError("the skinned scene could not be made");
        return;
    }
    constexpr double kTime = 0.5;
    if (FAILED(rm::PoseFirstAnimationSet(s.body.get(), kTime))) {
        state.SkipWithError("pose failed");
        return;
    }
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (skinned && FAILED(rm::PoseFirstAnimationSet(s.body.get(), kTime))) {
            state.SkipWithError("pose failed");
            return;
        }
        if (!s.DrawFrame(++frame % 2 != 0)) {
            state.SkipWithError("draw failed");
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Skinning_Still(benchmark::State& state) { Frames(state, false); }
void BM_Skinning_Skinned(benchmark::State& state) { Frames(state, true); }
// Posing alone: the frames set and every vertex and normal blended.
void BM_Skinning_PoseOnly(benchmark::State& state)
{
    SkinnedScene& s = Scene();
    std::int64_t frame = 0;
    for (auto _ : state)
        rm::PoseFirstAnimationSet(s.body.get(), 0.01 * static_cast<double>(++frame % 300));
}

BENCHMARK(BM_Skinning_Still)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Skinning_Skinned)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Skinning_PoseOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
