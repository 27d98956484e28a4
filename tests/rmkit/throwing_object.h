#pragma once
// An object of no library whose queries (name, class name, interfaces) throw what Throw
// throws: what callers of the toolkit meet when an object runs out of memory mid-query.

#include "platform/rm/interface/object.h"

#include <functional>

namespace rmkit_test {

struct ThrowingObject final : IDirect3DRMObject {
    explicit ThrowingObject(std::function<void()> thrower) : Throw(std::move(thrower)) {}

    HRESULT QueryInterface(REFIID, void**) override { return Thrown(); }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Clone(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
    HRESULT AddDestroyCallback(D3DRMOBJECTCALLBACK, void*) override { return E_NOTIMPL; }
    HRESULT DeleteDestroyCallback(D3DRMOBJECTCALLBACK, void*) override { return E_NOTIMPL; }
    HRESULT SetAppData(DWORD_PTR) override { return E_NOTIMPL; }
    DWORD_PTR GetAppData() override { return 0; }
    HRESULT SetName(LPCSTR) override { return E_NOTIMPL; }
    HRESULT GetName(LPDWORD, LPSTR) override { return Thrown(); }
    HRESULT GetClassName(LPDWORD, LPSTR) override { return Thrown(); }

    std::function<void()> Throw;

private:
    HRESULT Thrown()
    {
        Throw();
        return E_FAIL;
    }
};

}  // namespace rmkit_test
