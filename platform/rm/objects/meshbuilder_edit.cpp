// Mesh builders: edits of what a builder holds (scaling, moving, normals, colours, textures,
// materials and single vertices).

#include "platform/rm/objects/meshbuilder_impl.h"

#include "platform/rm/objects/corner_normals.h"

#include <vector>

namespace rm {

HRESULT MeshBuilder::Scale(D3DVALUE sx, D3DVALUE sy, D3DVALUE sz)
{
    // The factors are checked before any position changes, so a refused call leaves the builder as
    // it was.
    if (!IsFinite(Vec(sx, sy, sz)))
        return D3DRMERR_BADVALUE;
    // Only positions change; normals_ and texture coordinates stay. Example: (1, 2, 3) scaled by
    // (2, 1, 0.5) becomes (2, 2, 1.5).
    for (D3DVECTOR& p : positions_)
        p = {p.x * sx, p.y * sy, p.z * sz};
    ++revision_;
    return S_OK;
}

HRESULT MeshBuilder::Translate(D3DVALUE tx, D3DVALUE ty, D3DVALUE tz)
{
    if (!IsFinite(Vec(tx, ty, tz)))
        return D3DRMERR_BADVALUE;
    for (D3DVECTOR& p : positions_)
        p = p + Vec(tx, ty, tz);
    ++revision_;
    return S_OK;
}

HRESULT MeshBuilder::GenerateNormals()
{
    return NoThrow([&] {
        // revision_ grows only when this returns without throwing; NoThrow turns the exception
        // into a failing HRESULT instead.
        GenerateCornerNormals(positions_, faces_, corners_, normals_);
        ++revision_;
        return S_OK;
    });
}

HRESULT MeshBuilder::SetColor(D3DCOLOR color)
{
    // Face colours and vertex colours are both set, so the mesh shows this colour under either
    // ColorSource().
    for (FaceRecord& f : faces_)
        f.color = color;
    for (D3DCOLOR& c : vertexColors_)
        c = color;
    ++revision_;
    return S_OK;
}

HRESULT MeshBuilder::SetColorRGB(D3DVALUE red, D3DVALUE green, D3DVALUE blue)
{
    // D3DRMCreateColorRGB packs the checked components into one D3DCOLOR, which SetColor then
    // spreads over faces and vertices.
    if (!IsFinite(Vec(red, green, blue)))
        return D3DRMERR_BADVALUE;
    return SetColor(D3DRMCreateColorRGB(red, green, blue));
}

HRESULT MeshBuilder::SetTexture(IDirect3DRMTexture* texture)
{
    Texture* t = As<Texture>(texture);
    // As gives null both for a null texture and for a foreign one; only the foreign case is
    // refused, so a null texture makes every face untextured.
    if (texture && !t)
        return D3DRMERR_BADOBJECT;
    for (FaceRecord& f : faces_)
        f.texture = t;
    ++revision_;
    return S_OK;
}

HRESULT MeshBuilder::SetMaterial(IDirect3DRMMaterial* material)
{
    Material* m = As<Material>(material);
    if (material && !m)
        return D3DRMERR_BADOBJECT;
    for (FaceRecord& f : faces_)
        f.material = m;
    ++revision_;
    return S_OK;
}

HRESULT MeshBuilder::SetColorSource(D3DRMCOLORSOURCE source)
{
    // Any other source is refused and colorSource_ keeps its value.
    if (source != D3DRMCOLOR_FROMFACE && source != D3DRMCOLOR_FROMVERTEX)
        return D3DRMERR_BADVALUE;
    colorSource_ = source;
    ++revision_;
    return S_OK;
}

HRESULT MeshBuilder::SetVertex(DWORD index, D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    if (index >= positions_.size() || !IsFinite(Vec(x, y, z)))
        return D3DRMERR_BADVALUE;
    SetPosition(index, Vec(x, y, z));
    return S_OK;
}

HRESULT MeshBuilder::SetNormal(DWORD index, D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    if (index >= normals_.size() || !IsFinite(Vec(x, y, z)))
        return D3DRMERR_BADVALUE;
    // The normal is stored normalized, so the caller's length does not matter.
    normals_[index] = Normalized(Vec(x, y, z));
    ++revision_;
    return S_OK;
}

HRESULT MeshBuilder::SetTextureCoordinates(DWORD index, D3DVALUE u, D3DVALUE v)
{
    // texCoords_ has one entry per vertex, so index is a vertex index here, not a corner index.
    if (index >= texCoords_.size() || !std::isfinite(u) || !std::isfinite(v))
        return D3DRMERR_BADVALUE;
    SetTexCoord(index, {u, v});
    return S_OK;
}

HRESULT MeshBuilder::SetVertexColor(DWORD index, D3DCOLOR color)
{
    if (index >= vertexColors_.size())
        return D3DRMERR_BADVALUE;
    SetVertexColorValue(index, color);
    return S_OK;
}

HRESULT MeshBuilder::SetVertexColorRGB(DWORD index, D3DVALUE red, D3DVALUE green, D3DVALUE blue)
{
    // The index itself is checked afterwards by SetVertexColor.
    if (!IsFinite(Vec(red, green, blue)))
        return D3DRMERR_BADVALUE;
    return SetVertexColor(index, D3DRMCreateColorRGB(red, green, blue));
}

}  // namespace rm
