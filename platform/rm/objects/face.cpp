// Faces: views on one face of a builder, or loose faces waiting to be added to one.

#include "platform/rm/objects/meshbuilder_impl.h"

#include <cmath>

namespace rm {

Face::Face() = default;

Face::Face(MeshBuilder* owner, DWORD index) : owner_(owner), index_(index) {}

// A face bound to a builder calls the builder's ForgetFaceObject for its index when it is
// destroyed; a loose face has no builder to call.
Face::~Face()
{
    if (owner_)
        owner_->ForgetFaceObject(index_);
}

// Clears the loose corners and record before binding, because once bound, every read and write
// goes to the builder's record at index instead.
void Face::BindTo(MeshBuilder* owner, DWORD index)
{
    loose_.clear();
    looseRecord_ = FaceRecord{};
    index_ = index;
    owner_ = owner;  // last: may release the old owner
}

// Bound faces read and write the builder's own record, so their changes show up in the builder;
// loose faces use their own looseRecord_.
FaceRecord& Face::Record() { return owner_ ? owner_->FaceAt(index_) : looseRecord_; }

// Shared by GetVertex, GetVertices and GetNormal. It returns false only for a corner past the end,
// and reports a default-constructed vector for a corner that has no normal.
bool Face::CornerPosition(DWORD corner, D3DVECTOR* position, D3DVECTOR* normal)
{
    if (corner >= static_cast<DWORD>(GetVertexCount()))
        return false;
    if (!owner_) {
        const LooseCorner& c = loose_[corner];
        if (position)
            *position = c.position;
        if (normal)
            *normal = c.hasNormal ? c.normal : D3DVECTOR{};
        return true;
    }
    const FaceRecord& f = Record();
    // A bound face's corners sit one after another in the builder's corner list, starting at
    // f.first; c.vertex indexes Positions() and c.normal indexes Normals().
    const FaceCorner& c = owner_->Corners()[f.first + corner];
    if (position)
        *position = owner_->Positions()[c.vertex];
    if (normal)
        *normal = c.normal == FaceCorner::kNoNormal ? D3DVECTOR{} : owner_->Normals()[c.normal];
    return true;
}

HRESULT Face::AddVertex(D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    // Rejects NaN and infinities before anything is stored.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return D3DRMERR_BADVALUE;
    // A loose face keeps the position in its own corner list, with no normal.
    if (!owner_) {
        LooseCorner c;
        c.position = Vec(x, y, z);
        return NoThrow([&] {
            loose_.push_back(c);
            return S_OK;
        });
    }
    // Every call appends a new builder vertex and a corner that points to it with kNoNormal, even
    // when an equal position already exists.
    return owner_->Grow([&] {
        owner_->AppendCorner(index_, {owner_->AppendVertex(Vec(x, y, z)), FaceCorner::kNoNormal});
        return S_OK;
    });
}

HRESULT Face::AddVertexAndNormalIndexed(DWORD vertex, DWORD normal)
{
    if (!owner_)
        return D3DRMERR_BADOBJECT;  // indexes mean nothing outside a builder
    // Both indexes must name entries that already exist in the builder, so a normal has to be
    // added before it can be referenced.
    if (vertex >= owner_->Positions().size() || normal >= owner_->Normals().size())
        return D3DRMERR_BADVALUE;
    return owner_->Grow([&] {
        owner_->AppendCorner(index_, {vertex, normal});
        return S_OK;
    });
}

HRESULT Face::SetColor(D3DCOLOR color)
{
    Record().color = color;
    // Only a bound face has a builder to Touch after the change.
    if (owner_)
        owner_->Touch();
    return S_OK;
}

HRESULT Face::SetColorRGB(D3DVALUE red, D3DVALUE green, D3DVALUE blue)
{
    if (!std::isfinite(red) || !std::isfinite(green) || !std::isfinite(blue))
        return D3DRMERR_BADVALUE;
    return SetColor(D3DRMCreateColorRGB(red, green, blue));
}

D3DCOLOR Face::GetColor() { return Record().color; }

HRESULT Face::SetTexture(IDirect3DRMTexture* texture)
{
    // A non-null interface that As<Texture> does not accept is refused; a null texture clears the
    // face's texture.
    Texture* t = As<Texture>(texture);
    if (texture && !t)
        return D3DRMERR_BADOBJECT;
    Record().texture = t;
    if (owner_)
        owner_->Touch();
    return S_OK;
}

HRESULT Face::GetTexture(IDirect3DRMTexture** texture)
{
    if (!texture)
        return D3DRMERR_BADVALUE;
    HandOut(static_cast<IDirect3DRMTexture*>(Record().texture.get()), texture);
    return S_OK;
}

HRESULT Face::SetMaterial(IDirect3DRMMaterial* material)
{
    Material* m = As<Material>(material);
    if (material && !m)
        return D3DRMERR_BADOBJECT;
    Record().material = m;
    if (owner_)
        owner_->Touch();
    return S_OK;
}

HRESULT Face::GetMaterial(IDirect3DRMMaterial** material)
{
    if (!material)
        return D3DRMERR_BADVALUE;
    HandOut(static_cast<IDirect3DRMMaterial*>(Record().material.get()), material);
    return S_OK;
}

HRESULT Face::SetTextureCoordinates(DWORD corner, D3DVALUE u, D3DVALUE v)
{
    if (corner >= static_cast<DWORD>(GetVertexCount()) || !std::isfinite(u) || !std::isfinite(v))
        return D3DRMERR_BADVALUE;
    // On a bound face, texture coordinates are stored per vertex, so setting them for one corner
    // also changes them for every face that shares that vertex.
    if (!owner_)
        loose_[corner].texCoord = {u, v};
    else
        owner_->SetTexCoord(owner_->Corners()[Record().first + corner].vertex, {u, v});
    return S_OK;
}

HRESULT Face::GetTextureCoordinates(DWORD corner, LPD3DVALUE u, LPD3DVALUE v)
{
    if (corner >= static_cast<DWORD>(GetVertexCount()) || !u || !v)
        return D3DRMERR_BADVALUE;
    // Reads the same per-vertex coordinates that SetTextureCoordinates writes for bound faces.
    TexCoord tc = owner_ ? owner_->TexCoords()[owner_->Corners()[Record().first + corner].vertex]
                         : loose_[corner].texCoord;
    *u = tc.u;
    *v = tc.v;
    return S_OK;
}

HRESULT Face::GetVertex(DWORD corner, LPD3DVECTOR position, LPD3DVECTOR normal)
{
    return CornerPosition(corner, position, normal) ? S_OK : D3DRMERR_BADVALUE;
}

HRESULT Face::GetVertices(LPDWORD count, LPD3DVECTOR positions, LPD3DVECTOR normals)
{
    if (!count)
        return D3DRMERR_BADVALUE;
    const DWORD n = static_cast<DWORD>(GetVertexCount());
    // With neither array given, the call only reports the corner count. With either array, *count
    // must hold at least that many: a 4-corner face with *count 3 fails before anything is
    // written.
    if ((positions || normals) && *count < n)
        return D3DRMERR_BADVALUE;
    // CornerPosition cannot fail here because i stays below the corner count.
    for (DWORD i = 0; i < n; ++i)
        CornerPosition(i, positions ? positions + i : nullptr, normals ? normals + i : nullptr);
    *count = n;
    return S_OK;
}

HRESULT Face::GetNormal(LPD3DVECTOR normal)
{
    if (!normal)
        return D3DRMERR_BADVALUE;
    // Sums the cross products over a fan of triangles from corner 0. For example, corners (0,0,0),
    // (1,0,0), (0,1,0) give (0,0,1). With fewer than three corners the sum stays default before it
    // is normalised.
    const DWORD n = static_cast<DWORD>(GetVertexCount());
    D3DVECTOR sum, p0, a, b;
    if (n >= 3) {
        CornerPosition(0, &p0, nullptr);
        for (DWORD i = 1; i + 1 < n; ++i) {
            CornerPosition(i, &a, nullptr);
            CornerPosition(i + 1, &b, nullptr);
            sum = sum + Cross(a - p0, b - p0);
        }
    }
    *normal = Normalized(sum);
    return S_OK;
}

int Face::GetVertexCount()
{
    if (!owner_)
        return static_cast<int>(loose_.size());
    return static_cast<int>(Record().count);
}

int Face::GetVertexIndex(DWORD corner)
{
    // Returns -1 for loose faces, which have no builder indexes, and for corners past the end.
    if (!owner_ || corner >= Record().count)
        return -1;
    return static_cast<int>(owner_->Corners()[Record().first + corner].vertex);
}

// Texture coordinates are kept per vertex, so the vertex index also serves as the texture
// coordinate index.
int Face::GetTextureCoordinateIndex(DWORD corner) { return GetVertexIndex(corner); }

}  // namespace rm
