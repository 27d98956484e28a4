/*
 * Holds an execute buffer's bytes and hands them out between Lock and Unlock. It keeps the
 * instruction range set by SetExecuteData inside the buffer. Run walks that range one header at a
 * time and feeds D3DOP_STATERENDER entries to a RenderStateTable.
 */
#include "platform/rm/immediate/execute_buffer.h"

#include <cstring>

#include "platform/rm/immediate/d3d_render_states.h"

namespace rm {

HRESULT ExecuteBuffer::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDirect3DExecuteBuffer)
        return HandOutAs<IDirect3DExecuteBuffer>(object);
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT ExecuteBuffer::Lock(D3DEXECUTEBUFFERDESC* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    if (locked_)
        return D3DERR_EXECUTE_LOCKED;
    locked_ = true;
    desc->dwBufferSize = static_cast<DWORD>(bytes_.size());
    desc->lpData = bytes_.data();
    // Flags the caller already set are kept; only the bits for the two filled fields are added.
    desc->dwFlags |= D3DDEB_BUFSIZE | D3DDEB_LPDATA;
    return D3D_OK;
}

HRESULT ExecuteBuffer::Unlock()
{
    if (!locked_)
        return D3DERR_EXECUTE_NOT_LOCKED;
    locked_ = false;
    return D3D_OK;
}

HRESULT ExecuteBuffer::SetExecuteData(D3DEXECUTEDATA* data)
{
    if (!data)
        return DDERR_INVALIDPARAMS;
    DWORD size = static_cast<DWORD>(bytes_.size());
    // The length is compared against the room left after the offset, so the sum cannot overflow.
    // With 100 bytes, offset 96 and length 8 fail because 8 > 4.
    if (data->dwInstructionOffset > size || data->dwInstructionLength > size - data->dwInstructionOffset)
        return DDERR_INVALIDPARAMS;
    data_ = *data;
    return D3D_OK;
}

HRESULT ExecuteBuffer::GetExecuteData(D3DEXECUTEDATA* data)
{
    if (!data)
        return DDERR_INVALIDPARAMS;
    *data = data_;
    return D3D_OK;
}

HRESULT ExecuteBuffer::Run(RenderStateTable& states) const
{
    const BYTE* at = bytes_.data() + data_.dwInstructionOffset;
    const BYTE* end = at + data_.dwInstructionLength;
    // Fewer than four bytes left cannot hold a header, so trailing bytes end the run without an
    // error.
    while (end - at >= static_cast<std::ptrdiff_t>(sizeof(D3DINSTRUCTION))) {
        D3DINSTRUCTION op;
        std::memcpy(&op, at, sizeof op);
        at += sizeof op;
        if (op.bOpcode == D3DOP_EXIT)
            return D3D_OK;
        // This is the space the entries take. bSize 8 and wCount 3 give 24 bytes to check and then
        // skip after the header.
        std::size_t payload = static_cast<std::size_t>(op.bSize) * op.wCount;
        if (payload > static_cast<std::size_t>(end - at))
            return D3DERR_EXECUTE_FAILED;
        // State entries smaller than D3DSTATE are stepped over like any other operation.
        if (op.bOpcode == D3DOP_STATERENDER && op.bSize >= sizeof(D3DSTATE)) {
            for (WORD i = 0; i < op.wCount; ++i) {
                D3DSTATE entry;
                // Entries lie bSize apart and only the first eight bytes of each are read; memcpy
                // reads them whatever their alignment in the byte buffer.
                std::memcpy(&entry, at + static_cast<std::size_t>(i) * op.bSize, sizeof entry);
                // An entry the table refuses is skipped, and the run goes on with the next one.
                states.Execute(entry.dwState, entry.dwArg);
            }
        }
        at += payload;
    }
    return D3D_OK;
}

}  // namespace rm
