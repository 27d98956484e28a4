#pragma once
// A device of the project's renderer that presents to an in-memory window, and an empty scene
// frame: what every drawing benchmark starts from. ok turns false at the first failing call.
#include "bench/generated_model.h"
#include "bench/memory_window.h"
#include "platform/rm/interface/ddraw.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

struct MemoryDevice {
    MemoryWindow window;
    rm::RefPtr<IDirect3DRM> d3drm;
    rm::RefPtr<IDirectDraw> dd;
    rm::RefPtr<IDirectDrawClipper> clipper;
    rm::RefPtr<IDirect3DRMDevice> device;
    rm::RefPtr<IDirect3DRMFrame> scene;
    bool ok = true;

    void Check(HRESULT hr) { ok = ok && SUCCEEDED(hr); }

    MemoryDevice(int width, int height) : window(width, height)
    {
        Check(Direct3DRMCreate(d3drm.put()));
        Check(DirectDrawCreate(nullptr, dd.put(), nullptr));
        if (!ok)
            return;
        Check(dd->CreateClipper(0, clipper.put(), nullptr));
        Check(clipper->SetHWnd(0, &window));
        Check(d3drm->CreateDeviceFromClipper(clipper.get(), nullptr, width, height, device.put()));
        Check(d3drm->CreateFrame(nullptr, scene.put()));
    }

    // A viewport over the whole device for the camera, with the look's planes and view plane.
    void MakeViewport(IDirect3DRMFrame* camera, const bench::SceneLook& look, rm::RefPtr<IDirect3DRMViewport>* viewport)
    {
        Check(d3drm->CreateViewport(device.get(), camera, 0, 0, look.kWidth, look.kHeight, viewport->put()));
        if (!*viewport)
            return;
        Check((*viewport)->SetBack(look.kBack));
        Check((*viewport)->SetFront(look.kFront));
        Check((*viewport)->SetPlane(-look.kHalfWidth, look.kHalfWidth, -look.kHalfHeight, look.kHalfHeight));
    }
};
