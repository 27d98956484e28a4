#pragma once
// Calls of the library's interfaces never let an exception out: a body that allocates runs
// through NoThrow, which turns a failed allocation into E_OUTOFMEMORY and any other escaping
// exception into the given failure code.

#include "platform/rm/errors.h"

#include <new>

namespace rm {

template <class Body>
HRESULT NoThrow(HRESULT otherFailure, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return otherFailure;
    }
}

}  // namespace rm
