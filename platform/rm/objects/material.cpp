/*
 * Material's setters check their input before writing, so a refused call leaves params_ as it was,
 * and its getters copy values out through the caller's pointers. A clone copies params_ and the
 * object basics into a fresh Material and hands it out through QueryInterface.
 */
#include "platform/rm/objects/material_impl.h"

#include <cmath>

namespace rm {

namespace {

// Stores a colour of finite channels; anything else is refused and changes nothing.
HRESULT WriteRGB(D3DVALUE (&rgb)[3], D3DVALUE r, D3DVALUE g, D3DVALUE b)
{
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b))
        return D3DRMERR_BADVALUE;
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
    return S_OK;
}

// All three out pointers must be non-null; if any is null, none of them is written.
HRESULT ReadRGB(const D3DVALUE (&rgb)[3], LPD3DVALUE r, LPD3DVALUE g, LPD3DVALUE b)
{
    if (!r || !g || !b)
        return D3DRMERR_BADVALUE;
    *r = rgb[0];
    *g = rgb[1];
    *b = rgb[2];
    return S_OK;
}

}  // namespace

HRESULT Material::SetPower(D3DVALUE power)
{
    // NaN fails isfinite, so it is refused here instead of slipping past the negative test.
    if (!std::isfinite(power) || power < 0)
        return D3DRMERR_BADVALUE;
    params_.power = power;
    return S_OK;
}

HRESULT Material::SetSpecular(D3DVALUE red, D3DVALUE green, D3DVALUE blue)
{
    return WriteRGB(params_.specular, red, green, blue);
}

HRESULT Material::SetEmissive(D3DVALUE red, D3DVALUE green, D3DVALUE blue)
{
    return WriteRGB(params_.emissive, red, green, blue);
}

HRESULT Material::GetSpecular(LPD3DVALUE red, LPD3DVALUE green, LPD3DVALUE blue)
{
    return ReadRGB(params_.specular, red, green, blue);
}

HRESULT Material::GetEmissive(LPD3DVALUE red, LPD3DVALUE green, LPD3DVALUE blue)
{
    return ReadRGB(params_.emissive, red, green, blue);
}

HRESULT Material::CloneObject(REFIID iid, void** object)
{
    // Adopt takes over the new object's first reference; once the RefPtr goes out of scope, the
    // copy lives on only through the reference QueryInterface hands out, or is freed if that call
    // fails.
    RefPtr<Material> copy = RefPtr<Material>::Adopt(new Material);
    copy->params_ = params_;
    CopyBasicsTo(*copy);
    return copy->QueryInterface(iid, object);
}

}  // namespace rm
