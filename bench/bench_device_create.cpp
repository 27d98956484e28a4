// Making and releasing a screen-sized device with one small viewport drawn once: the cost
// follows what is drawn, not the screen's size (the argument is the screen's width; 16:9).
//
//   ./make.sh bench --benchmark_filter=DeviceCreate
#include <benchmark/benchmark.h>

#include "platform/rm/interface/ddraw.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

namespace {

using rm::RefPtr;

void BM_DeviceCreate(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = width * 9 / 16;
    RefPtr<IDirect3DRM> d3drm;
    RefPtr<IDirectDraw> dd;
    RefPtr<IDirectDrawClipper> clipper;
    RefPtr<IDirect3DRMFrame> scene, camera;
    if (FAILED(Direct3DRMCreate(d3drm.put())) || FAILED(DirectDrawCreate(nullptr, dd.put(), nullptr)) ||
        FAILED(dd->CreateClipper(0, clipper.put(), nullptr)) || FAILED(d3drm->CreateFrame(nullptr, scene.put())) ||
        FAILED(d3drm->CreateFrame(scene.get(), camera.put()))) {
        state.SkipWithError("no retained-mode object");
        return;
    }
    for (auto _ : state) {
        RefPtr<IDirect3DRMDevice> device;
        RefPtr<IDirect3DRMViewport> viewport;
        if (FAILED(d3drm->CreateDeviceFromClipper(clipper.get(), nullptr, width, height, device.put())) ||
            FAILED(d3drm->CreateViewport(device.get(), camera.get(), 0, 0, 433, 290, viewport.put()))) {
            state.SkipWithError("no device");
            break;
        }
        viewport->Clear();
        viewport->Render(scene.get());
        device->Update();
    }
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height));
}
BENCHMARK(BM_DeviceCreate)->Arg(640)->Arg(1920)->Arg(3840)->Unit(benchmark::kMicrosecond);

}  // namespace
