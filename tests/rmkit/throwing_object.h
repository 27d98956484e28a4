#pragma once
// An object of no library whose queries (name, class name, interfaces) throw what Throw
// throws: what callers of the toolkit meet when an object runs out of memory mid-query.

#include "platform/rm/interface/object.h"
#include "tests/rmkit/object_stubs.h"

#include <functional>

namespace rmkit_test {

struct ThrowingObject final : ObjectStubs<IDirect3DRMObject> {
    explicit ThrowingObject(std::function<void()> thrower) : Throw(std::move(thrower)) {}

    HRESULT QueryInterface(REFIID, void**) override { return Thrown(); }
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
