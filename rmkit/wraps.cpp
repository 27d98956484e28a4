/*
 * Makes and applies a texture wrap from TWrap's fields, and frees a visual's TAppData on
 * destruction. Each Apply drops the previous wrap object, makes a fresh library instance to build
 * the new wrap, then applies it to IObject.
 */
#include "rmkit/wraps.h"

#include "platform/rm/interface/rm.h"
#include "rmkit/error_report.h"

TWrap::~TWrap()
{
    if (IWrap)
        IWrap->Release();
}

void TWrap::Apply()
{
    if (!IObject)
        return;
    // Releasing first keeps IWrap holding at most one wrap object across repeated Apply calls.
    if (IWrap) {
        IWrap->Release();
        IWrap = nullptr;
    }
    IDirect3DRM* IRM = nullptr;
    Direct3DRMCreate(&IRM);
    if (IRM) {
        HRESULT hr = IRM->CreateWrap(static_cast<D3DRMWRAPTYPE>(type), IFrameRef, ox, oy, oz, dx, dy, dz, ux, uy, uz,
                                     ou, ov, su, sv, &IWrap);
        // The retained-mode object is released on failure too, where a report alone would leave it.
        IRM->Release();
        if (FAILED(hr)) {
            IWrap = nullptr;
            ReportHResult("_Wraps", 20, hr,
                          "IRM->CreateWrap(type, IFrameRef, ox, oy, oz, dx, dy, dz, ux, uy, uz, ou, ov, su, sv, &IWrap)");
            return;
        }
    }
    // Reached with IWrap null when no library instance could be made; then nothing is applied.
    if (!IWrap)
        return;
    if (IFrameRef) {
        HRESULT hr = IWrap->ApplyRelative(IFrameRef, IObject);
        if (FAILED(hr))
            ReportHResult("_Wraps", 25, hr, "IWrap->ApplyRelative(IFrameRef, IObject)");
    } else {
        HRESULT hr = IWrap->Apply(IObject);
        if (FAILED(hr))
            ReportHResult("_Wraps", 27, hr, "IWrap->Apply(IObject)");
    }
}

void DestroyAppData(IDirect3DRMObject* object, void*)
{
    if (!object)
        return;
    DWORD_PTR data = object->GetAppData();
    if (!data)
        return;
    delete reinterpret_cast<TAppData*>(data);
    // Clearing the data after the delete keeps a second call from deleting the same TAppData
    // again.
    object->SetAppData(0);
}
