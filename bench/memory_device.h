#pragma once
// A device of the project's renderer that presents to an in-memory window, and an empty scene
// frame: what every drawing benchmark starts from. ok turns false at the first failing call.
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
};
