#pragma once
// The immediate-mode device under each retained-mode device and the immediate-mode viewport
// under each retained-mode viewport. Each is counted with its owner (it shares the owner's
// reference count) and reaches the rest of its owner through the owner interface declared
// here, which the devices and viewports implement.

#include <cstddef>

#include "platform/rm/immediate/d3d_drivers.h"
#include "platform/rm/interface/d3d_device.h"

namespace rm {

class ImmediateViewport;
class RenderStateTable;

// What an immediate-mode device needs of the device it stands under.
class ImmediateDeviceOwner {
public:
    virtual const DriverInfo& Driver() const = 0;
    // Where executed render states go.
    virtual RenderStateTable& States() = 0;
    // The immediate-mode viewports of the device's viewports, oldest first.
    virtual std::size_t ViewportCount() const = 0;
    virtual ImmediateViewport& ImmediateViewportAt(std::size_t index) = 0;

protected:
    ~ImmediateDeviceOwner() = default;
};

// What an immediate-mode viewport needs of the viewport it stands under.
class ImmediateViewportOwner {
public:
    // Position and size on the device, in pixels.
    virtual D3DRECT ImmediateRect() const = 0;

protected:
    ~ImmediateViewportOwner() = default;
};

class ImmediateDevice final : public IDirect3DDevice {
public:
    // counted: the object whose reference count this device shares.
    ImmediateDevice(IUnknown& counted, ImmediateDeviceOwner& owner) : counted_(counted), owner_(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* emulation) override;
    HRESULT CreateExecuteBuffer(D3DEXECUTEBUFFERDESC* desc, IDirect3DExecuteBuffer** buffer, IUnknown* outer) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Execute(IDirect3DExecuteBuffer* buffer, IDirect3DViewport* viewport, DWORD flags) override;
    HRESULT NextViewport(IDirect3DViewport* reference, IDirect3DViewport** viewport, DWORD flags) override;

private:
    IUnknown& counted_;
    ImmediateDeviceOwner& owner_;
    bool inScene_ = false;
};

class ImmediateViewport final : public IDirect3DViewport {
public:
    // counted: the object whose reference count this viewport shares; device: the
    // immediate-mode device of the device the viewport lies on.
    ImmediateViewport(IUnknown& counted, ImmediateViewportOwner& owner, const ImmediateDevice& device)
        : counted_(counted), owner_(owner), device_(device)
    {
    }
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetRect(D3DRECT* rect) override;
    const ImmediateDevice& Device() const { return device_; }

private:
    IUnknown& counted_;
    ImmediateViewportOwner& owner_;
    const ImmediateDevice& device_;
};

}  // namespace rm
