/*
 * Stores a texture's pixels and exposes them through a D3DRMIMAGE whose buffer points into the
 * pixel vector. Changed only advances the revision, and clones copy the pixels, colours, shades
 * and file name.
 */
#include "platform/rm/objects/texture_impl.h"

namespace rm {

Texture::Texture(int width, int height, std::vector<std::uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels))
{
    image_.width = width_;
    image_.height = height_;
    // Four bytes per 0xAARRGGBB pixel, with rows packed and no padding.
    image_.bytes_per_line = width_ * 4;
    // image_ points into pixels_, so pixels_ must not be reallocated after construction.
    image_.buffer1 = pixels_.data();
}

void* Texture::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMVisual)
        return static_cast<IDirect3DRMVisual*>(this);
    return Object::FindInterface(iid);
}

HRESULT Texture::Changed(BOOL, BOOL)
{
    ++revision_;
    return S_OK;
}

HRESULT Texture::SetColors(DWORD colors)
{
    if (colors == 0)
        return D3DRMERR_BADVALUE;
    colors_ = colors;
    return S_OK;
}

HRESULT Texture::SetShades(DWORD shades)
{
    // Shades must be a nonzero power of two: 16 & 15 is 0 and passes, while 12 & 11 is 8 and is
    // refused.
    if (shades == 0 || (shades & (shades - 1)) != 0)
        return D3DRMERR_BADVALUE;
    shades_ = shades;
    return S_OK;
}

HRESULT Texture::CloneObject(REFIID iid, void** object)
{
    // The constructor gives the copy its own image_, pointing at its own pixel vector.
    RefPtr<Texture> copy = RefPtr<Texture>::Adopt(new Texture(width_, height_, pixels_));
    copy->colors_ = colors_;
    copy->shades_ = shades_;
    copy->fileName_ = fileName_;
    CopyBasicsTo(*copy);
    return copy->QueryInterface(iid, object);
}

}  // namespace rm
