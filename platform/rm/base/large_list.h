#pragma once
// Room for lists of millions of items (a large mesh's vertices, faces, corners and normals).
// Filling such a list touches every page of its storage for the first time, and the kernel
// answers each first touch of a 4 KiB page with a fault of its own: for a mesh of a million
// faces that is most of the load's time. Over the list's storage the kernel is asked for huge
// pages instead (a few faults per 2 MiB). Only advice: where there are no huge pages, nothing
// changes but the speed.

#include <cstddef>

namespace rm {

// Advises the kernel to back the whole huge pages that lie inside [data, data + bytes) with
// huge pages on first touch. Does nothing for ranges that hold none.
void AdviseHugePages(void* data, std::size_t bytes) noexcept;

// Reserves room for count items in list (a std::vector or std::string), with huge pages advised
// over its storage. Throws std::bad_alloc as reserve does.
template <class List>
void ReserveLarge(List& list, std::size_t count)
{
    list.reserve(count);
    AdviseHugePages(list.data(), list.capacity() * sizeof(typename List::value_type));
}

// Resizes list to count items, of value where new, reserving first as ReserveLarge does.
template <class List>
void ResizeLarge(List& list, std::size_t count, const typename List::value_type& value = {})
{
    ReserveLarge(list, count);
    list.resize(count, value);
}

}  // namespace rm
