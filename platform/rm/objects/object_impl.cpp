/*
 * Carries the bookkeeping shared by every library object: a registry list threaded through the
 * objects themselves, the reference count, destroy callbacks, weak anchors, names and application
 * data. An object joins the registry at the tail on construction and leaves it once through
 * Unregister. On the last release DoRelease unregisters, clears the anchor, runs the callbacks and
 * deletes the object.
 */
#include "platform/rm/objects/object_impl.h"

#include <algorithm>
#include <cstring>

namespace rm {

namespace {

// The registry: a doubly linked list through the objects, oldest first.
ObjectBase* gFirst = nullptr;
ObjectBase* gLast = nullptr;

}  // namespace

HRESULT CopyOut(std::string_view text, LPDWORD size, LPSTR buffer)
{
    // needed is the text size plus one for the terminator and must fit in a DWORD. Example:
    // "Builder" needs 8, and a buffer of 7 is refused with nothing copied.
    if (!size || text.size() >= 0xFFFFFFFFu)
        return D3DRMERR_BADVALUE;  // no size, or a text longer than a DWORD size can tell
    const DWORD needed = static_cast<DWORD>(text.size() + 1);
    if (!buffer) {
        *size = needed;
        return S_OK;
    }
    if (*size < needed)
        return D3DRMERR_BADVALUE;
    std::memcpy(buffer, text.data(), needed - 1);
    buffer[needed - 1] = '\0';
    *size = needed;
    return S_OK;
}

ObjectBase::ObjectBase()
{
    // Appending at the tail keeps the registry oldest first.
    prev_ = gLast;
    if (gLast)
        gLast->next_ = this;
    else
        gFirst = this;
    gLast = this;
    registered_ = true;
}

ObjectBase::~ObjectBase()
{
    // Unregister does nothing when DoRelease has already unlinked the object; clearing the anchor
    // makes every WeakRef::Get read null.
    Unregister();
    if (anchor_)
        anchor_->target = nullptr;
}

void ObjectBase::Unregister()
{
    // registered_ makes a second call harmless. With no prev_ the object was first, so gFirst
    // takes next_; likewise gLast takes prev_ when there is no next_.
    if (!registered_)
        return;
    (prev_ ? prev_->next_ : gFirst) = next_;
    (next_ ? next_->prev_ : gLast) = prev_;
    prev_ = next_ = nullptr;
    registered_ = false;
}

ObjectBase* ObjectBase::FirstLiving() { return gFirst; }

ObjectBase* ObjectBase::From(IUnknown* object) { return object ? dynamic_cast<ObjectBase*>(object) : nullptr; }

std::shared_ptr<WeakAnchor> ObjectBase::Anchor()
{
    if (!anchor_)
        anchor_ = std::make_shared<WeakAnchor>(WeakAnchor{this});
    return anchor_;
}

ULONG ObjectBase::DoAddRef() { return ++refs_; }

// The last release leaves the registry, runs the destroy callbacks (the object still answers
// its data calls then; references taken and dropped inside a callback do not destroy it a
// second time) and deletes the object.
ULONG ObjectBase::DoRelease()
{
    // A release with no references left does nothing.
    if (refs_ == 0)
        return 0;
    ULONG left = --refs_;
    if (left > 0 || destroying_)
        return left;
    destroying_ = true;
    Unregister();
    if (anchor_)
        anchor_->target = nullptr;
    // The callbacks are moved out first, so a callback that adds or deletes callbacks does not
    // change the list being walked; by now the object has left the registry and its WeakRefs read
    // null.
    auto callbacks = std::move(destroyCallbacks_);
    for (auto& [callback, arg] : callbacks)
        callback(AsObject(), arg);
    delete this;
    return 0;
}

HRESULT ObjectBase::DoQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    void* found = FindInterface(iid);
    if (!found) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // A reference is added only when an interface was found.
    DoAddRef();
    *object = found;
    return S_OK;
}

HRESULT ObjectBase::CloneObject(REFIID, void** object)
{
    *object = nullptr;
    return D3DRMERR_NOTDONEYET;
}

HRESULT ObjectBase::DoClone(IUnknown* outer, REFIID iid, void** object)
{
    if (!object)
        return D3DRMERR_BADVALUE;
    *object = nullptr;
    // An outer object is refused, with *object already null.
    if (outer)
        return D3DRMERR_BADVALUE;
    return NoThrow([&] { return CloneObject(iid, object); });
}

HRESULT ObjectBase::DoAddDestroyCallback(D3DRMOBJECTCALLBACK callback, void* arg)
{
    if (!callback)
        return D3DRMERR_BADVALUE;
    return NoThrow([&] {
        destroyCallbacks_.emplace_back(callback, arg);
        return S_OK;
    });
}

HRESULT ObjectBase::DoDeleteDestroyCallback(D3DRMOBJECTCALLBACK callback, void* arg)
{
    // The same callback and argument may be added more than once; each delete removes only the
    // first match.
    auto it = std::find(destroyCallbacks_.begin(), destroyCallbacks_.end(), std::make_pair(callback, arg));
    if (it == destroyCallbacks_.end())
        return D3DRMERR_NOTFOUND;
    destroyCallbacks_.erase(it);
    return S_OK;
}

HRESULT ObjectBase::DoSetAppData(DWORD_PTR data)
{
    appData_ = data;
    return S_OK;
}

HRESULT ObjectBase::DoSetName(LPCSTR name)
{
    return NoThrow([&] {
        name_ = name ? name : "";  // the old name stays when the copy cannot be made
        return S_OK;
    });
}

HRESULT ObjectBase::DoGetName(LPDWORD size, LPSTR buffer) { return CopyOut(name_, size, buffer); }

HRESULT ObjectBase::DoGetClassName(LPDWORD size, LPSTR buffer) { return CopyOut(ClassName(), size, buffer); }

void ObjectBase::CopyBasicsTo(ObjectBase& clone) const
{
    clone.name_ = name_;
}

}  // namespace rm
