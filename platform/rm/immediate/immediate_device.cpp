// The immediate-mode device under a retained-mode device, and the immediate-mode viewports.
#include "platform/rm/immediate/immediate_device.h"

#include "platform/rm/base/no_throw.h"
#include "platform/rm/immediate/execute_buffer.h"
#include "platform/rm/interface/ref_ptr.h"

namespace rm {

namespace {
// The largest execute buffer CreateExecuteBuffer accepts: one mebibyte.
constexpr DWORD kMaxExecuteBufferSize = 1u << 20;  // bytes
}  // namespace

HRESULT ImmediateDevice::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDirect3DDevice) {
        // AddRef goes to the count of counted_, which this device shares, rather than to a count
        // of its own.
        AddRef();
        *object = static_cast<IDirect3DDevice*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ImmediateDevice::AddRef() { return counted_.AddRef(); }
ULONG ImmediateDevice::Release() { return counted_.Release(); }

HRESULT ImmediateDevice::GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* emulation)
{
    if (!hardware && !emulation)
        return DDERR_INVALIDPARAMS;
    if (hardware) {  // a software device: no hardware description (colour model 0)
        // The caller's dwSize survives the whole-record assignment: the record is zeroed, then the
        // size is put back.
        DWORD size = hardware->dwSize;
        *hardware = D3DDEVICEDESC{};
        hardware->dwSize = size;
    }
    if (emulation) {
        DWORD size = emulation->dwSize;
        *emulation = DriverDescription(owner_.Driver());
        emulation->dwSize = size;
    }
    return D3D_OK;
}

HRESULT ImmediateDevice::CreateExecuteBuffer(D3DEXECUTEBUFFERDESC* desc, IDirect3DExecuteBuffer** buffer,
                                             IUnknown* outer)
{
    return NoThrow([&] {
        if (!buffer)
            return DDERR_INVALIDPARAMS;
        *buffer = nullptr;
        // A non-null outer (aggregation) is refused. The size must be flagged with D3DDEB_BUFSIZE,
        // be non-zero and be at most kMaxExecuteBufferSize.
        if (!desc || outer || !(desc->dwFlags & D3DDEB_BUFSIZE) || desc->dwBufferSize == 0 ||
            desc->dwBufferSize > kMaxExecuteBufferSize)
            return DDERR_INVALIDPARAMS;
        *buffer = new ExecuteBuffer(desc->dwBufferSize);
        return D3D_OK;
    });
}

HRESULT ImmediateDevice::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails and leaves the first scene open.
    if (inScene_)
        return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return D3D_OK;
}

HRESULT ImmediateDevice::EndScene()
{
    if (!inScene_)
        return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return D3D_OK;
}

HRESULT ImmediateDevice::Execute(IDirect3DExecuteBuffer* buffer, IDirect3DViewport* viewport, DWORD)
{
    return NoThrow([&] {
        // dynamic_cast gives null for buffers and viewports of other implementations, which then
        // get DDERR_INVALIDPARAMS.
        auto* b = dynamic_cast<ExecuteBuffer*>(buffer);
        auto* v = dynamic_cast<ImmediateViewport*>(viewport);
        // The viewport must be one made for this device; its Device must be this object.
        if (!b || !v || &v->Device() != this)
            return DDERR_INVALIDPARAMS;
        if (!inScene_)
            return D3DERR_SCENE_NOT_IN_SCENE;
        // A locked buffer may still be being written, so it is refused.
        if (b->IsLocked())
            return D3DERR_EXECUTE_LOCKED;
        // States go into the owner's single table, shared by every viewport. The flags are not
        // read, and the viewport serves only the checks above.
        return b->Run(owner_.States());
    });
}

HRESULT ImmediateDevice::NextViewport(IDirect3DViewport* reference, IDirect3DViewport** viewport, DWORD flags)
{
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = nullptr;
    const std::size_t count = owner_.ViewportCount();
    ImmediateViewport* found = nullptr;
    // flags must be exactly one of the three values; a combination falls to the final else and
    // fails.
    if (flags == D3DNEXT_HEAD) {
        found = count == 0 ? nullptr : &owner_.ImmediateViewportAt(0);
    } else if (flags == D3DNEXT_TAIL) {
        found = count == 0 ? nullptr : &owner_.ImmediateViewportAt(count - 1);
    } else if (flags == D3DNEXT_NEXT) {
        auto* ref = dynamic_cast<ImmediateViewport*>(reference);
        if (!ref)
            return DDERR_INVALIDPARAMS;
        // The loop stops one short of the end. So the last viewport, or a reference not among this
        // device's viewports, finds nothing and gives DDERR_NOTFOUND.
        for (std::size_t i = 0; i + 1 < count; ++i)
            if (&owner_.ImmediateViewportAt(i) == ref) {
                found = &owner_.ImmediateViewportAt(i + 1);
                break;
            }
    } else {
        return DDERR_INVALIDPARAMS;
    }
    if (!found)
        return DDERR_NOTFOUND;
    HandOut(static_cast<IDirect3DViewport*>(found), viewport);
    return D3D_OK;
}

// ---- IDirect3DViewport -------------------------------------------------------------------

HRESULT ImmediateViewport::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDirect3DViewport) {
        // Like the device, the viewport counts through the shared counted_ object.
        AddRef();
        *object = static_cast<IDirect3DViewport*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ImmediateViewport::AddRef() { return counted_.AddRef(); }
ULONG ImmediateViewport::Release() { return counted_.Release(); }

HRESULT ImmediateViewport::GetRect(D3DRECT* rect)
{
    if (!rect)
        return DDERR_INVALIDPARAMS;
    *rect = owner_.ImmediateRect();
    return D3D_OK;
}

}  // namespace rm
