/*
 * Material keeps its whole state in one MaterialParams value, which the setters in material.cpp
 * change and readers get by const reference through Params(). The destructor is private, so a
 * Material cannot be deleted from outside or live on the stack; it is reached only through
 * reference-counted pointers such as the RefPtr used in CloneObject.
 */
#pragma once
// Material: specular power and colour, emissive colour (components 0..1).

#include "platform/rm/interface/material.h"
#include "platform/rm/objects/object_impl.h"

namespace rm {

struct MaterialParams {
    D3DVALUE power = 0;  // 0: no specular highlight
    D3DVALUE specular[3] = {0, 0, 0};
    D3DVALUE emissive[3] = {0, 0, 0};
};

class Material final : public Object<IDirect3DRMMaterial> {
public:
    // The power passed here is stored unchecked; SetPower is the path that refuses negative or
    // non-finite values.
    explicit Material(D3DVALUE power = 0) { params_.power = power; }
    const MaterialParams& Params() const { return params_; }

    HRESULT SetPower(D3DVALUE power) override;
    HRESULT SetSpecular(D3DVALUE red, D3DVALUE green, D3DVALUE blue) override;
    HRESULT SetEmissive(D3DVALUE red, D3DVALUE green, D3DVALUE blue) override;
    D3DVALUE GetPower() override { return params_.power; }
    HRESULT GetSpecular(LPD3DVALUE red, LPD3DVALUE green, LPD3DVALUE blue) override;
    HRESULT GetEmissive(LPD3DVALUE red, LPD3DVALUE green, LPD3DVALUE blue) override;

    const char* ClassName() const override { return "Material"; }
    HRESULT CloneObject(REFIID iid, void** object) override;

protected:
    const IID& InterfaceId() const override { return IID_IDirect3DRMMaterial; }

private:
    ~Material() override = default;
    MaterialParams params_;
};

}  // namespace rm
