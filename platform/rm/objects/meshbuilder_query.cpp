// Mesh builders: what a builder tells of itself (its box, vertices, faces, texture coordinates
// and vertex colours).

#include "platform/rm/objects/meshbuilder_impl.h"

#include "platform/rm/base/snapshot_array.h"

#include <cmath>

namespace rm {

HRESULT MeshBuilder::GetBox(D3DRMBOX* box)
{
    if (!box)
        return D3DRMERR_BADVALUE;
    *box = D3DRMBOX{};
    // With no vertices the box stays as D3DRMBOX{} left it.
    if (positions_.empty())
        return S_OK;
    // Example: (1, 2, 3) and (-1, 5, 0) give min (-1, 2, 0) and max (1, 5, 3). std::fmin and
    // std::fmax pass over a NaN once that axis has a finite value.
    box->min = box->max = positions_[0];
    for (const D3DVECTOR& p : positions_) {
        box->min = {std::fmin(box->min.x, p.x), std::fmin(box->min.y, p.y), std::fmin(box->min.z, p.z)};
        box->max = {std::fmax(box->max.x, p.x), std::fmax(box->max.y, p.y), std::fmax(box->max.z, p.z)};
    }
    return S_OK;
}

HRESULT MeshBuilder::GetTextureCoordinates(DWORD index, LPD3DVALUE u, LPD3DVALUE v)
{
    // Both outputs are required here, unlike GetVertices, where each pointer is optional.
    if (index >= texCoords_.size() || !u || !v)
        return D3DRMERR_BADVALUE;
    *u = texCoords_[index].u;
    *v = texCoords_[index].v;
    return S_OK;
}

D3DCOLOR MeshBuilder::GetVertexColor(DWORD index)
{
    // An index out of range gives 0 rather than an error.
    return index < vertexColors_.size() ? vertexColors_[index] : 0;
}

HRESULT MeshBuilder::GetVertices(DWORD* vertexCount, D3DVECTOR* vertices, DWORD* normalCount, D3DVECTOR* normals,
                                 DWORD* faceDataSize, DWORD* faceData)
{
    // One DWORD for the closing 0, then per face its corner count plus a vertex index and a normal
    // index per corner. Example: two triangles need 1 + 2 * (1 + 3 * 2) = 15.
    DWORD faceDataNeeded = 1;
    for (const FaceRecord& f : faces_)
        faceDataNeeded += 1 + 2 * f.count;
    // Every buffer is checked before anything is written, so a refused call writes nothing; a
    // count pointer with a null array only asks for the size.
    if ((vertices && (!vertexCount || *vertexCount < positions_.size())) ||
        (normals && (!normalCount || *normalCount < normals_.size())) ||
        (faceData && (!faceDataSize || *faceDataSize < faceDataNeeded)))
        return D3DRMERR_BADVALUE;
    if (vertexCount) {
        *vertexCount = static_cast<DWORD>(positions_.size());
        if (vertices)
            std::copy(positions_.begin(), positions_.end(), vertices);
    }
    if (normalCount) {
        *normalCount = static_cast<DWORD>(normals_.size());
        if (normals)
            std::copy(normals_.begin(), normals_.end(), normals);
    }
    if (faceDataSize) {
        *faceDataSize = faceDataNeeded;
        if (faceData) {
            DWORD* out = faceData;
            for (const FaceRecord& f : faces_) {
                *out++ = f.count;
                for (DWORD i = 0; i < f.count; ++i) {
                    const FaceCorner& c = corners_[f.first + i];
                    *out++ = c.vertex;
                    *out++ = c.normal == FaceCorner::kNoNormal ? 0 : c.normal;
                }
            }
            *out = 0;
        }
    }
    return S_OK;
}

HRESULT MeshBuilder::GetFaces(IDirect3DRMFaceArray** faces)
{
    return NoThrow([&] {
        if (!faces)
            return D3DRMERR_BADVALUE;
        // Adopt takes over the new reference FaceObject returns, so none is added on top.
        std::vector<RefPtr<IDirect3DRMFace>> items;
        items.reserve(faces_.size());
        for (DWORD i = 0; i < faces_.size(); ++i)
            items.push_back(RefPtr<IDirect3DRMFace>::Adopt(FaceObject(i)));
        return HandOutArray(IID_IDirect3DRMFaceArray, std::move(items), faces);
    });
}

HRESULT MeshBuilder::GetFace(DWORD index, IDirect3DRMFace** face)
{
    if (!face || index >= faces_.size())
        return D3DRMERR_BADVALUE;
    *face = FaceObject(index);  // with the caller's reference
    return S_OK;
}

}  // namespace rm
