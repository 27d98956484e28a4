// Mesh builders: construction (the building blocks, adding vertices, faces, builders and
// frames, loading) and copies. Edits: meshbuilder_edit.cpp; queries: meshbuilder_query.cpp.

#include "platform/rm/objects/meshbuilder_impl.h"

#include "platform/rm/base/large_list.h"
#include "platform/rm/base/snapshot_array.h"
#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/scene_loader.h"

#include <vector>

namespace rm {

MeshBuilder::MeshBuilder() = default;

MeshBuilder::~MeshBuilder() = default;

// Answering IDirect3DRMVisual lets a builder be handed over as a visual; every other interface ID
// goes to the base lookup.
void* MeshBuilder::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMVisual)
        return static_cast<IDirect3DRMVisual*>(this);
    return Object::FindInterface(iid);
}

// positions_, texCoords_ and vertexColors_ stay the same length: each new vertex gets a default
// texture coordinate and the colour 0xFFFFFFFF.
DWORD MeshBuilder::AppendVertex(D3DVECTOR position)
{
    positions_.push_back(position);
    texCoords_.push_back({});
    vertexColors_.push_back(0xFFFFFFFFu);
    ++revision_;
    // The returned index is that of the new last vertex; for example, the third vertex gets 2.
    return static_cast<DWORD>(positions_.size() - 1);
}

DWORD MeshBuilder::AppendNormal(D3DVECTOR normal)
{
    normals_.push_back(normal);
    ++revision_;
    return static_cast<DWORD>(normals_.size() - 1);
}

// The corners are copied to the end of corners_, and a zero count inserts nothing, which is what
// lets CreateFace pass nullptr. Each new face starts without a face object.
DWORD MeshBuilder::AppendFace(const FaceCorner* corners, DWORD count, D3DCOLOR color)
{
    FaceRecord record;
    record.first = static_cast<DWORD>(corners_.size());
    record.count = count;
    record.color = color;
    corners_.insert(corners_.end(), corners, corners + count);
    faces_.push_back(std::move(record));
    faceObjects_.push_back(nullptr);
    ++revision_;
    return static_cast<DWORD>(faces_.size() - 1);
}

// Corners of a face stay together: a face that is not the last one to have grown moves its
// corners to the end of the list first.
void MeshBuilder::AppendCorner(DWORD face, FaceCorner corner)
{
    // This reference stays valid while only corners_ grows.
    FaceRecord& f = faces_[face];
    MakeRoom(corners_, f.count + 1);  // before the face's corners move
    // Example: face 0 has first 0 and count 3, and corners_ holds 7 entries. Since 0 + 3 is not 7,
    // corners 0 to 2 are copied to 7 to 9, first becomes 7 and the new corner lands at 10. The old
    // slots 0 to 2 stay in the list unused.
    if (f.first + f.count != corners_.size()) {
        const DWORD first = static_cast<DWORD>(corners_.size());
        for (DWORD i = 0; i < f.count; ++i) {
            // The corner is copied out before push_back, so a reallocation cannot leave it
            // dangling.
            const FaceCorner moved = corners_[f.first + i];
            corners_.push_back(moved);
        }
        f.first = first;
    }
    corners_.push_back(corner);
    ++f.count;
    ++revision_;
}

void MeshBuilder::AppendTransformed(const MeshBuilder& other, const Matrix& m)
{
    // Appending a builder to itself would read lists that are growing, so the content is first
    // copied into a separate builder and appended from there.
    if (&other == this) {
        RefPtr<MeshBuilder> copy = RefPtr<MeshBuilder>::Adopt(new MeshBuilder);
        copy->AppendTransformed(other, Matrix::Identity());
        AppendTransformed(*copy, m);
        return;
    }
    // The other builder's corner indexes are moved up by these bases; for example, with 4 vertices
    // already here, its vertex 1 becomes vertex 5.
    const DWORD vertexBase = static_cast<DWORD>(positions_.size());
    const DWORD normalBase = static_cast<DWORD>(normals_.size());
    for (D3DVECTOR p : other.positions_)
        positions_.push_back(TransformPoint(p, m));
    for (D3DVECTOR n : other.normals_)
        normals_.push_back(Normalized(TransformDirection(n, m)));
    texCoords_.insert(texCoords_.end(), other.texCoords_.begin(), other.texCoords_.end());
    vertexColors_.insert(vertexColors_.end(), other.vertexColors_.begin(), other.vertexColors_.end());
    for (const FaceRecord& f : other.faces_) {
        FaceRecord copy = f;
        copy.first = static_cast<DWORD>(corners_.size());
        for (DWORD i = 0; i < f.count; ++i) {
            FaceCorner c = other.corners_[f.first + i];
            c.vertex += vertexBase;
            // The kNoNormal marker is kept as it is rather than moved up, so a corner without a
            // normal keeps meaning that.
            if (c.normal != FaceCorner::kNoNormal)
                c.normal += normalBase;
            corners_.push_back(c);
        }
        faces_.push_back(std::move(copy));
        // Copied faces get no face objects of their own, even when the source faces have them.
        faceObjects_.push_back(nullptr);
    }
    ++revision_;
}

void MeshBuilder::TakeContentOf(MeshBuilder& other) noexcept
{
    // Face objects still alive keep indexes that no longer exist; they answer with errors.
    for (Face* f : faceObjects_)
        if (f)
            f->BindTo(nullptr, 0);
    // These moves take over the other builder's vectors and leave its lists moved-from.
    positions_ = std::move(other.positions_);
    normals_ = std::move(other.normals_);
    texCoords_ = std::move(other.texCoords_);
    vertexColors_ = std::move(other.vertexColors_);
    faces_ = std::move(other.faces_);
    corners_ = std::move(other.corners_);
    faceObjects_ = std::move(other.faceObjects_);  // all null: other has no face objects
    ++revision_;
}

void MeshBuilder::TakeGeometry(std::vector<D3DVECTOR>&& positions, std::vector<D3DVECTOR>&& normals,
                               std::vector<TexCoord>&& texCoords, std::vector<FaceRecord>&& faces,
                               std::vector<FaceCorner>&& corners)
{
    // Every allocation that could throw happens before any member is replaced, so a failure leaves
    // the builder as it was; the moves that follow do not allocate.
    std::vector<D3DCOLOR> vertexColors;
    ResizeLarge(vertexColors, positions.size(), 0xFFFFFFFFu);
    std::vector<Face*> faceObjects;
    ResizeLarge(faceObjects, faces.size(), nullptr);
    ResizeLarge(texCoords, positions.size());  // the last allocation
    positions_ = std::move(positions);
    normals_ = std::move(normals);
    texCoords_ = std::move(texCoords);
    vertexColors_ = std::move(vertexColors);
    faces_ = std::move(faces);
    corners_ = std::move(corners);
    faceObjects_ = std::move(faceObjects);
    ++revision_;
}

// This records the list lengths that CutBackTo later shrinks back to.
MeshBuilder::Lengths MeshBuilder::CurrentLengths() const
{
    return {positions_.size(), normals_.size(), faces_.size(), corners_.size()};
}

// Shrinking allocates nothing; the face objects of cut faces were released by the failed call.
void MeshBuilder::CutBackTo(const Lengths& lengths) noexcept
{
    // Each length must not be larger than its list's current size. texCoords_ and vertexColors_
    // are cut with the position count so they stay parallel to positions_.
    auto cut = [](auto& list, std::size_t length) { list.erase(list.begin() + length, list.end()); };
    cut(positions_, lengths.positions);
    cut(texCoords_, lengths.positions);
    cut(vertexColors_, lengths.positions);
    cut(normals_, lengths.normals);
    cut(faces_, lengths.faces);
    cut(faceObjects_, lengths.faces);
    cut(corners_, lengths.corners);
    ++revision_;
}

void MeshBuilder::ForgetFaceObject(DWORD index)
{
    // An index out of range is ignored.
    if (index < faceObjects_.size())
        faceObjects_[index] = nullptr;
}

// The caller always gets one reference: an existing face object is AddRef'd, and a new one passes
// its first reference to the caller. faceObjects_ keeps only a raw pointer, which ForgetFaceObject
// clears. An index out of range gives nullptr.
Face* MeshBuilder::FaceObject(DWORD index)
{
    if (index >= faces_.size())
        return nullptr;
    if (Face* existing = faceObjects_[index]) {
        existing->AddRef();
        return existing;
    }
    Face* f = new Face(this, index);
    faceObjects_[index] = f;
    return f;
}

// ---- Loading and adding -------------------------------------------------------------------

HRESULT MeshBuilder::Load(LPVOID source, LPVOID objectId, D3DRMLOADOPTIONS options,
                          D3DRMLOADTEXTURECALLBACK textureCallback, LPVOID textureArg)
{
    // The load arguments are bundled into one request, and LoadMesh fills *this from it.
    const LoadRequest request{source, objectId, options, textureCallback, textureArg};
    return LoadMesh(request, *this);
}

namespace {

// toTop maps this frame's coordinates into the top frame's. A child uses Local() * toTop because,
// with row vectors, the child's own transform acts first. The top frame's own Local() is never
// applied, so the result is in the top frame's coordinates. Recursion stops after depth 1000, so
// deeper frames, including those of a cyclic hierarchy, add nothing.
void AddFrameMeshes(MeshBuilder& into, const Frame& frame, const Matrix& toTop, int depth)
{
    if (depth > 1000)
        return;
    for (const auto& visual : frame.Visuals())
        if (auto* mb = As<MeshBuilder>(visual.get()))
            into.AppendTransformed(*mb, toTop);
    for (const auto& child : frame.Children())
        AddFrameMeshes(into, *child, child->Local() * toTop, depth + 1);
}

}  // namespace

HRESULT MeshBuilder::AddFrame(IDirect3DRMFrame* frame)
{
    return Grow([&] {
        Frame* f = As<Frame>(frame);
        if (!f)
            return D3DRMERR_BADOBJECT;
        AddFrameMeshes(*this, *f, Matrix::Identity(), 0);
        return S_OK;
    });
}

HRESULT MeshBuilder::AddMeshBuilder(IDirect3DRMMeshBuilder* builder)
{
    return Grow([&] {
        MeshBuilder* b = As<MeshBuilder>(builder);
        if (!b)
            return D3DRMERR_BADOBJECT;
        AppendTransformed(*b, Matrix::Identity());
        return S_OK;
    });
}

HRESULT MeshBuilder::AddFace(IDirect3DRMFace* face)
{
    return Grow([&] {
        Face* f = As<Face>(face);
        if (!f)
            return D3DRMERR_BADOBJECT;
        // A face that already belongs to a builder is refused.
        if (f->Owner())
            return D3DRMERR_FACEUSED;
        std::vector<FaceCorner> corners;
        // Each loose corner gets a new vertex and, if it has one, a new normal; nothing is shared
        // with existing vertices.
        for (const Face::LooseCorner& c : f->LooseCorners()) {
            FaceCorner corner;
            corner.vertex = AppendVertex(c.position);
            texCoords_[corner.vertex] = c.texCoord;
            if (c.hasNormal)
                corner.normal = AppendNormal(c.normal);
            corners.push_back(corner);
        }
        const FaceRecord& loose = f->LooseRecord();
        DWORD index = AppendFace(corners.data(), static_cast<DWORD>(corners.size()), loose.color);
        faces_[index].material = loose.material;
        faces_[index].texture = loose.texture;
        // The builder stores the caller's face object as a raw pointer and binds it to the new
        // index, so that object now stands for this face.
        faceObjects_[index] = f;
        f->BindTo(this, index);
        return S_OK;
    });
}

HRESULT MeshBuilder::AddFaces(DWORD vertexCount, D3DVECTOR* vertices, DWORD normalCount, D3DVECTOR* normals,
                              DWORD* faceData, IDirect3DRMFaceArray** faces)
{
    return Grow([&] {
        // faceData is a list of face records ended by 0: each record is a corner count followed by
        // that many vertex indexes, or by vertex and normal index pairs when normalCount is
        // non-zero. For example, {3, 0, 1, 2, 0} is one triangle without normals.
        if (!faceData || (vertexCount && !vertices) || (normalCount && !normals))
            return D3DRMERR_BADVALUE;
        for (DWORD i = 0; i < vertexCount; ++i)
            if (!IsFinite(vertices[i]))
                return D3DRMERR_BADVALUE;
        // Check the whole list before changing anything.
        const DWORD step = normalCount ? 2 : 1;
        // This first pass only reads the list. A bad count or index is refused before any vertex
        // is appended, and the indexes are checked against the arrays passed in, not against the
        // builder.
        for (const DWORD* p = faceData; *p;) {
            const DWORD n = *p++;
            // A face with more than 0x10000 corners is refused.
            if (n > 0x10000)
                return D3DRMERR_BADVALUE;
            for (DWORD i = 0; i < n; ++i, p += step)
                if (p[0] >= vertexCount || (normalCount && p[1] >= normalCount))
                    return D3DRMERR_BADVALUE;
        }
        const DWORD vertexBase = static_cast<DWORD>(positions_.size());
        const DWORD normalBase = static_cast<DWORD>(normals_.size());
        for (DWORD i = 0; i < vertexCount; ++i)
            AppendVertex(vertices[i]);
        for (DWORD i = 0; i < normalCount; ++i)
            AppendNormal(Normalized(normals[i]));
        std::vector<RefPtr<IDirect3DRMFace>> made;
        std::vector<FaceCorner> corners;
        for (const DWORD* p = faceData; *p;) {
            const DWORD n = *p++;
            corners.clear();
            for (DWORD i = 0; i < n; ++i, p += step)
                corners.push_back({vertexBase + p[0], normalCount ? normalBase + p[1] : FaceCorner::kNoNormal});
            DWORD index = AppendFace(corners.data(), n, 0xFFFFFFFFu);
            // The reference that FaceObject hands back is adopted here and passed on in the array.
            if (faces)
                made.push_back(RefPtr<IDirect3DRMFace>::Adopt(FaceObject(index)));
        }
        if (faces)
            return HandOutArray(IID_IDirect3DRMFaceArray, std::move(made), faces);
        return S_OK;
    });
}

// This returns -1 for a non-finite position or a failed Grow, and otherwise the new vertex's
// index.
int MeshBuilder::AddVertex(D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    const D3DVECTOR position = Vec(x, y, z);
    DWORD index = 0;
    if (!IsFinite(position) || FAILED(Grow([&] { index = AppendVertex(position); return S_OK; })))
        return -1;
    return static_cast<int>(index);
}

int MeshBuilder::AddNormal(D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    const D3DVECTOR normal = Vec(x, y, z);
    DWORD index = 0;
    // The normal is stored normalised, so a zero normal is stored as (0, 0, 0).
    if (!IsFinite(normal) || FAILED(Grow([&] { index = AppendNormal(Normalized(normal)); return S_OK; })))
        return -1;
    return static_cast<int>(index);
}

// The new face has no corners and a white colour; the caller gets the face object's reference, and
// AppendCorner adds its corners later.
HRESULT MeshBuilder::CreateFace(IDirect3DRMFace** face)
{
    return Grow([&] {
        if (!face)
            return D3DRMERR_BADVALUE;
        *face = FaceObject(AppendFace(nullptr, 0, 0xFFFFFFFFu));
        return S_OK;
    });
}

// The clone copies geometry and face records through AppendTransformed, but not face objects, then
// copies colorSource_ and the object basics.
HRESULT MeshBuilder::CloneObject(REFIID iid, void** object)
{
    return NoThrow([&] {
        RefPtr<MeshBuilder> copy = RefPtr<MeshBuilder>::Adopt(new MeshBuilder);
        copy->AppendTransformed(*this, Matrix::Identity());
        copy->colorSource_ = colorSource_;
        CopyBasicsTo(*copy);
        return copy->QueryInterface(iid, object);
    });
}

}  // namespace rm
