/*
 * Moves a camera frame about a centre point. Each operation reads the camera's position and
 * orientation relative to its parent, changes them as plain vectors and writes them back, so the
 * frame itself is the only state and nothing is kept between calls. OrbitCamera turns about the
 * camera's up and right axes, DollyCamera scales the distance to the centre, PanCamera shifts
 * along the screen's axes, and UnitsPerPixel gives a pixel's size in scene units at the centre's
 * distance. A camera without a parent is left as it is.
 */
#include "viewer/orbit_camera.h"

#include "platform/rm/interface/ref_ptr.h"

#include <algorithm>
#include <cmath>

namespace {

struct Pose {
    D3DVECTOR position {}, direction {}, up {};
};

// The camera's pose in its parent's coordinates; false without a parent.
bool ReadPose(IDirect3DRMFrame* camera, rm::RefPtr<IDirect3DRMFrame>& parent, Pose& pose)
{
    // A null camera, a failed GetParent or a root frame all give false, and callers then change
    // nothing.
    if (!camera || FAILED(camera->GetParent(parent.put())) || !parent) return false;
    return SUCCEEDED(camera->GetPosition(parent.get(), &pose.position))
        && SUCCEEDED(camera->GetOrientation(parent.get(), &pose.direction, &pose.up));
}

void WritePose(IDirect3DRMFrame* camera, IDirect3DRMFrame* parent, const Pose& pose)
{
    camera->SetPosition(parent, pose.position.x, pose.position.y, pose.position.z);
    camera->SetOrientation(
        parent, pose.direction.x, pose.direction.y, pose.direction.z, pose.up.x, pose.up.y, pose.up.z);
}

D3DVECTOR Sub(D3DVECTOR a, D3DVECTOR b)
{
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}
D3DVECTOR Add(D3DVECTOR a, D3DVECTOR b)
{
    return { a.x + b.x, a.y + b.y, a.z + b.z };
}
D3DVECTOR Scaled(D3DVECTOR a, D3DVALUE f)
{
    return { a.x * f, a.y * f, a.z * f };
}
D3DVALUE Length(D3DVECTOR a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

// The camera's right axis: up x direction (screen x is the camera's +X).
D3DVECTOR RightAxis(Pose& pose)
{
    D3DVECTOR right;
    D3DRMVectorCrossProduct(&right, &pose.up, &pose.direction);
    D3DRMVectorNormalize(&right);
    return right;
}

// Turns v about axis; D3DRMVectorRotate gives a unit vector, so v's length is put back.
void Rotate(D3DVECTOR& v, D3DVECTOR axis, D3DVALUE angle)
{
    const D3DVALUE length = Length(v);
    D3DVECTOR turned;
    // A zero vector, or a failed rotation, leaves v as it was.
    if (length > 0 && D3DRMVectorRotate(&turned, &v, &axis, angle)) v = Scaled(turned, length);
}

} // namespace

void OrbitCamera(IDirect3DRMFrame* camera, const D3DVECTOR& centre, D3DVALUE yaw, D3DVALUE pitch)
{
    rm::RefPtr<IDirect3DRMFrame> parent;
    Pose pose;
    if (!ReadPose(camera, parent, pose)) return;
    D3DVECTOR offset = Sub(pose.position, centre);
    const D3DVECTOR up = pose.up;
    // Offset, direction and up turn together, so the camera keeps facing the same way relative to
    // the centre.
    for (D3DVECTOR* v : { &offset, &pose.direction, &pose.up })
        Rotate(*v, up, yaw);
    // Taken after the yaw, so the pitch tilts about the new heading's right axis.
    const D3DVECTOR right = RightAxis(pose);
    for (D3DVECTOR* v : { &offset, &pose.direction, &pose.up })
        Rotate(*v, right, pitch);
    pose.position = Add(centre, offset);
    WritePose(camera, parent.get(), pose);
}

void DollyCamera(IDirect3DRMFrame* camera, IDirect3DRMViewport* viewport, const D3DVECTOR& centre,
    D3DVALUE factor, D3DVALUE reach)
{
    rm::RefPtr<IDirect3DRMFrame> parent;
    Pose pose;
    // Also refuses NaN factors, as !(NaN > 0) is true.
    if (!ReadPose(camera, parent, pose) || !(factor > 0)) return;
    const D3DVECTOR offset = Sub(pose.position, centre);
    const D3DVALUE distance = Length(offset);
    // A camera exactly at the centre has no direction to move along.
    if (distance == 0) return;
    // Never closer than reach / 1000: with reach 10, distance 0.015 and factor 0.5, 0.0075 is
    // raised to 0.01.
    const D3DVALUE wanted = std::max(distance * factor, reach * 1e-3f);
    pose.position = Add(centre, Scaled(offset, wanted / distance));
    WritePose(camera, parent.get(), pose);
    // The back plane only moves out: wanted 50 and reach 10 give at least 70, keeping everything
    // within reach of the centre in view.
    if (viewport && wanted + 2 * reach > viewport->GetBack()) viewport->SetBack(wanted + 2 * reach);
}

void PanCamera(IDirect3DRMFrame* camera, D3DVALUE right, D3DVALUE up)
{
    rm::RefPtr<IDirect3DRMFrame> parent;
    Pose pose;
    if (!ReadPose(camera, parent, pose)) return;
    const D3DVECTOR across = RightAxis(pose);
    D3DVECTOR upward = pose.up;
    // Normalized so up is measured in scene units, as right is.
    D3DRMVectorNormalize(&upward);
    pose.position = Add(pose.position, Add(Scaled(across, right), Scaled(upward, up)));
    WritePose(camera, parent.get(), pose);
}

D3DVALUE UnitsPerPixel(IDirect3DRMFrame* camera, IDirect3DRMViewport* viewport, const D3DVECTOR& centre)
{
    rm::RefPtr<IDirect3DRMFrame> parent;
    Pose pose;
    // 0 means no scale could be found: no viewport, or no parent.
    if (!viewport || !ReadPose(camera, parent, pose)) return 0;
    const D3DVALUE pixels
        = static_cast<D3DVALUE>(std::max<DWORD>(1, std::min(viewport->GetWidth(), viewport->GetHeight())));
    // The field spans half the shorter side at the front plane (orthographic: at any distance).
    D3DVALUE halfSpan = viewport->GetField();
    // Perspective spans grow with distance: field 0.5, front 1 and distance 20 give a half span of
    // 10, so 400 pixels give 2 * 10 / 400 = 0.05 units each.
    if (viewport->GetProjection() != D3DRMPROJECT_ORTHOGRAPHIC && viewport->GetFront() > 0)
        halfSpan *= Length(Sub(pose.position, centre)) / viewport->GetFront();
    return 2 * halfSpan / pixels;
}
