#pragma once
// The calls every library object answers, stubbed for fake objects in tests: queries find no
// interface, reference counts stay put, the rest is not implemented. A fake derives from
// ObjectStubs<its interface> and overrides what its test needs.

#include "platform/rm/interface/object.h"

namespace rmkit_test {

template <class Interface>
struct ObjectStubs : Interface {
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Clone(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT AddDestroyCallback(D3DRMOBJECTCALLBACK, void*) override { return E_NOTIMPL; }
    HRESULT DeleteDestroyCallback(D3DRMOBJECTCALLBACK, void*) override { return E_NOTIMPL; }
    HRESULT SetAppData(DWORD_PTR) override { return E_NOTIMPL; }
    DWORD_PTR GetAppData() override { return 0; }
    HRESULT SetName(LPCSTR) override { return E_NOTIMPL; }
    HRESULT GetName(LPDWORD, LPSTR) override { return E_NOTIMPL; }
    HRESULT GetClassName(LPDWORD, LPSTR) override { return E_NOTIMPL; }
};

}  // namespace rmkit_test
