// Frames: transforms relative to any frame, and motion (velocity, rotation, Move).

#include "platform/rm/objects/frame_impl.h"

#include <cmath>
#include <vector>

namespace rm {

namespace {

// The unused arguments default to 0, so one helper checks from one to four values.
bool Finite(D3DVALUE a, D3DVALUE b = 0, D3DVALUE c = 0, D3DVALUE d = 0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// AddTransform checks the combine type up front so that a bad type fails before the matrix is
// read; the other Add methods rely on Combine's own fallback.
bool ValidCombine(D3DRMCOMBINETYPE c)
{
    return c == D3DRMCOMBINE_REPLACE || c == D3DRMCOMBINE_BEFORE || c == D3DRMCOMBINE_AFTER;
}

// The world transform of a reference frame; null means the world itself. False for an
// object that is not a frame of this library.
bool ReferenceWorld(IDirect3DRMFrame* reference, Matrix* world)
{
    // A null reference stands for the world, so the identity matrix is used.
    if (!reference) {
        *world = Matrix::Identity();
        return true;
    }
    Frame* f = As<Frame>(reference);
    if (!f)
        return false;
    *world = f->World();
    return true;
}

// A direction given in `from` space expressed in `to` space (both as world transforms).
D3DVECTOR ConvertDirection(D3DVECTOR v, const Matrix& from, const Matrix& to)
{
    // Passes through world space: out of from, then into to by way of to's inverse.
    return TransformDirection(TransformDirection(v, from), Inverse(to));
}

}  // namespace

// ---- Transform ---------------------------------------------------------------------------

namespace {

// Rows are axes and row 3 is the origin, so points are row vectors. BEFORE puts m first, applying
// it in the frame's own space ahead of local. AFTER applies m in the parent's space after local.
HRESULT Combine(Matrix& local, D3DRMCOMBINETYPE combine, const Matrix& m)
{
    switch (combine) {
    case D3DRMCOMBINE_REPLACE:
        local = m;
        return S_OK;
    case D3DRMCOMBINE_BEFORE:
        local = m * local;
        return S_OK;
    case D3DRMCOMBINE_AFTER:
        local = local * m;
        return S_OK;
    }
    // Any other combine value leaves local unchanged and fails.
    return D3DRMERR_BADVALUE;
}

}  // namespace

HRESULT Frame::AddTransform(D3DRMCOMBINETYPE combine, D3DRMMATRIX4D matrix)
{
    if (!matrix || !ValidCombine(combine))
        return D3DRMERR_BADVALUE;
    // Every entry is checked before Combine, so a matrix holding NaN or infinity leaves local_
    // untouched.
    Matrix m = Matrix::From(matrix);
    for (auto& row : m.m)
        if (!Finite(row[0], row[1], row[2], row[3]))
            return D3DRMERR_BADVALUE;
    return Combine(local_, combine, m);
}

HRESULT Frame::GetTransform(D3DRMMATRIX4D matrix)
{
    if (!matrix)
        return D3DRMERR_BADVALUE;
    local_.CopyTo(matrix);
    return S_OK;
}

HRESULT Frame::AddTranslation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    if (!Finite(x, y, z))
        return D3DRMERR_BADVALUE;
    return Combine(local_, combine, Matrix::Translation(x, y, z));
}

HRESULT Frame::AddScale(D3DRMCOMBINETYPE combine, D3DVALUE sx, D3DVALUE sy, D3DVALUE sz)
{
    if (!Finite(sx, sy, sz))
        return D3DRMERR_BADVALUE;
    return Combine(local_, combine, Matrix::Scaling(sx, sy, sz));
}

HRESULT Frame::AddRotation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z, D3DVALUE theta)
{
    // An axis that normalises to zero length is refused, just like non-finite input.
    D3DVECTOR axis = Normalized(Vec(x, y, z));
    if (!Finite(x, y, z, theta) || Dot(axis, axis) == 0)
        return D3DRMERR_BADVALUE;
    return Combine(local_, combine, Matrix::Rotation(axis, theta));
}

HRESULT Frame::SetPosition(IDirect3DRMFrame* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!Finite(x, y, z))
        return D3DRMERR_BADVALUE;
    // The point goes from reference space to world space, then into the parent's space. Only row 3
    // is replaced, so orientation and scale stay as they were.
    D3DVECTOR inParent = TransformPoint(TransformPoint(Vec(x, y, z), ref), Inverse(ParentWorld()));
    local_.SetRow(3, inParent);
    return S_OK;
}

HRESULT Frame::GetPosition(IDirect3DRMFrame* reference, LPD3DVECTOR position)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!position)
        return D3DRMERR_BADVALUE;
    *position = TransformPoint(World().Row(3), Inverse(ref));
    return S_OK;
}

HRESULT Frame::SetOrientation(IDirect3DRMFrame* reference, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz, D3DVALUE ux,
                              D3DVALUE uy, D3DVALUE uz)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!Finite(dx, dy, dz) || !Finite(ux, uy, uz))
        return D3DRMERR_BADVALUE;
    const Matrix parent = ParentWorld();
    // The direction becomes the z axis, and up loses its z component to become y. For example,
    // direction (0,0,1) and up (0,1,1) give y (0,1,0), and Cross(y, z) then gives x (1,0,0).
    D3DVECTOR z = Normalized(ConvertDirection(Vec(dx, dy, dz), ref, parent));
    D3DVECTOR up = ConvertDirection(Vec(ux, uy, uz), ref, parent);
    D3DVECTOR y = Normalized(up - z * Dot(up, z));
    // A zero direction, or an up parallel to it, fails before local_ changes.
    if (Dot(z, z) == 0 || Dot(y, y) == 0)
        return D3DRMERR_BADVALUE;
    D3DVECTOR x = Cross(y, z);
    // Keep the frame's own scale along each axis.
    local_.SetRow(0, x * Length(local_.Row(0)));
    local_.SetRow(1, y * Length(local_.Row(1)));
    local_.SetRow(2, z * Length(local_.Row(2)));
    return S_OK;
}

HRESULT Frame::GetOrientation(IDirect3DRMFrame* reference, LPD3DVECTOR direction, LPD3DVECTOR up)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!direction || !up)
        return D3DRMERR_BADVALUE;
    const Matrix world = World();
    // Row 2 of the world transform is the facing direction and row 1 is up.
    const Matrix toRef = Inverse(ref);
    *direction = Normalized(TransformDirection(world.Row(2), toRef));
    *up = Normalized(TransformDirection(world.Row(1), toRef));
    return S_OK;
}

HRESULT Frame::LookAt(IDirect3DRMFrame* target, IDirect3DRMFrame* reference)
{
    Frame* t = As<Frame>(target);
    Matrix ref;
    if (!t || !ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    // The direction runs between the two world origins. Up is the reference's y axis in world
    // space, or (0,1,0) when the reference is null. A target at the same origin makes
    // SetOrientation fail.
    D3DVECTOR dir = t->World().Row(3) - World().Row(3);
    D3DVECTOR up = ref.Row(1);
    // A null reference makes SetOrientation read these world-space vectors as given.
    return SetOrientation(nullptr, dir.x, dir.y, dir.z, up.x, up.y, up.z);
}

HRESULT Frame::Transform(LPD3DVECTOR destination, LPD3DVECTOR source)
{
    if (!destination || !source)
        return D3DRMERR_BADVALUE;
    *destination = TransformPoint(*source, World());
    return S_OK;
}

HRESULT Frame::InverseTransform(LPD3DVECTOR destination, LPD3DVECTOR source)
{
    if (!destination || !source)
        return D3DRMERR_BADVALUE;
    *destination = TransformPoint(*source, Inverse(World()));
    return S_OK;
}

// ---- Motion ------------------------------------------------------------------------------

HRESULT Frame::SetVelocity(IDirect3DRMFrame* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z, BOOL withRotation)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!Finite(x, y, z))
        return D3DRMERR_BADVALUE;
    // Velocity is stored in the parent's coordinates, so Move can add it to row 3 directly.
    velocity_ = ConvertDirection(Vec(x, y, z), ref, ParentWorld());
    velocityWithRotation_ = withRotation;
    return S_OK;
}

HRESULT Frame::GetVelocity(IDirect3DRMFrame* reference, LPD3DVECTOR velocity, BOOL)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!velocity)
        return D3DRMERR_BADVALUE;
    *velocity = ConvertDirection(velocity_, ParentWorld(), ref);
    return S_OK;
}

HRESULT Frame::SetRotation(IDirect3DRMFrame* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z, D3DVALUE theta)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!Finite(x, y, z, theta))
        return D3DRMERR_BADVALUE;
    D3DVECTOR axis = Normalized(ConvertDirection(Vec(x, y, z), ref, ParentWorld()));
    // A zero axis is accepted only together with theta 0. That stops the rotation while keeping
    // the previous axis, so rotationAxis_ always stays unit length.
    if (Dot(axis, axis) == 0) {
        if (theta != 0)
            return D3DRMERR_BADVALUE;
        axis = rotationAxis_;
    }
    rotationAxis_ = axis;
    rotationRate_ = theta;
    return S_OK;
}

HRESULT Frame::GetRotation(IDirect3DRMFrame* reference, LPD3DVECTOR axis, LPD3DVALUE theta)
{
    Matrix ref;
    if (!ReferenceWorld(reference, &ref))
        return D3DRMERR_BADOBJECT;
    if (!axis || !theta)
        return D3DRMERR_BADVALUE;
    *axis = Normalized(ConvertDirection(rotationAxis_, ParentWorld(), ref));
    *theta = rotationRate_;
    return S_OK;
}

// Turns the axes (rows 0..2) about the frame's own origin, then moves the origin.
HRESULT Frame::Move(D3DVALUE delta)
{
    if (!std::isfinite(delta))
        return D3DRMERR_BADVALUE;
    // Each axis row is turned about rotationAxis_ while the origin stays put. For example, rate
    // 0.5 with delta 2 turns the frame by 1 radian.
    if (rotationRate_ != 0 && delta != 0) {
        const Matrix r = Matrix::Rotation(rotationAxis_, rotationRate_ * delta);
        for (int row = 0; row < 3; ++row)
            local_.SetRow(row, TransformDirection(local_.Row(row), r));
    }
    if (delta != 0)
        local_.SetRow(3, local_.Row(3) + velocity_ * delta);
    return S_OK;
}

void MoveAllFrames(D3DVALUE delta)
{
    // All moving frames are collected first, each with a reference held, so the walk over living
    // objects ends before any frame moves, and each frame stays alive through its Move.
    std::vector<RefPtr<Frame>> moving;
    // dynamic_cast picks out frames from every living object.
    for (ObjectBase* o = ObjectBase::FirstLiving(); o; o = o->NextLiving())
        if (auto* f = dynamic_cast<Frame*>(o); f && f->IsMoving())
            moving.emplace_back(f);
    for (auto& f : moving)
        f->Move(delta);
}

}  // namespace rm
