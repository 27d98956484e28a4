#pragma once
// Calls of the library's interfaces never let an exception out: the body of every interface
// method that allocates (or calls something that may throw, such as a caller's callback) runs
// through NoThrow, which turns a failed allocation into E_OUTOFMEMORY and any other escaping
// exception into the given failure code (E_FAIL when none is given). Bodies allocate before
// they change the object, so a failed call leaves it as it was.

#include "platform/rm/interface/errors.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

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

template <class Body>
HRESULT NoThrow(Body&& body) noexcept
{
    return NoThrow(E_FAIL, static_cast<Body&&>(body));
}

// Makes room for `more` elements at the end of list (growing geometrically), so that the
// appends that follow cannot fail: the one allocation comes before any change.
template <class T>
void MakeRoom(std::vector<T>& list, std::size_t more)
{
    if (list.capacity() - list.size() < more)
        list.reserve(std::max(list.size() + more, 2 * list.capacity()));
}

}  // namespace rm
