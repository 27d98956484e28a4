#include "viewer/view_framing.h"

#include "platform/rm/interface/hierarchy_box.h"
#include "platform/rm/interface/ref_ptr.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Vectors in double: the arithmetic of scenes a million units across keeps its small parts.
struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
Vec operator-(Vec a, Vec b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
Vec operator*(Vec a, double f) { return { a.x * f, a.y * f, a.z * f }; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Vec a) { return std::sqrt(Dot(a, a)); }
Vec Unit(Vec a)
{
    const double l = Length(a);
    return l > 0 ? a * (1 / l) : Vec {};
}
// Left-handed: Cross(up, direction) is the screen's right.
Vec Cross(Vec a, Vec b) { return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x }; }
Vec FromD3D(const D3DVECTOR& v) { return { v.x, v.y, v.z }; }

std::array<Vec, 8> Corners(const D3DRMBOX& box)
{
    std::array<Vec, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = { (i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
            (i & 4) ? box.max.z : box.min.z };
    return corners;
}

// The box's length along a unit axis.
double ExtentAlong(Vec size, Vec axis)
{
    return std::fabs(size.x * axis.x) + std::fabs(size.y * axis.y) + std::fabs(size.z * axis.z);
}

// The viewing direction of a kind (that of the toolkit's table), the box's diagonal given.
Vec KindDirection(int kind, Vec diagonal)
{
    if (Length(diagonal) == 0) diagonal = { 1, 1, 1 };
    switch (kind) {
    case 1: return diagonal * -1;
    case 2: return { -1, 0, 0 };
    case 3: return { 0, -1, 0 };
    case 4: return { 0, 0, -1 };
    case 5: return diagonal;
    case 6: return { 1, 0, 0 };
    case 7: return { 0, 1, 0 };
    default: return { 0, 0, 1 };
    }
}

// The scene's up (+y) made square to direction; +z when the direction is (nearly) vertical.
Vec UpFor(Vec direction)
{
    for (Vec wanted : { Vec { 0, 1, 0 }, Vec { 0, 0, 1 } }) {
        const Vec up = wanted - direction * Dot(wanted, direction);
        if (Length(up) > 1e-3) return Unit(up);
    }
    return { 0, 1, 0 };
}

struct Pose {
    Vec Direction, Up;
};

// The kind's direction and up; a box seen edge-on from it (thin along the screen's up or right)
// is looked at from 45 degrees above or beside instead.
Pose KindPose(int kind, Vec size)
{
    Vec direction = Unit(KindDirection(kind, size));
    Vec up = UpFor(direction);
    const double largest = std::max({ size.x, size.y, size.z });
    constexpr double kThin = 1e-3;
    if (largest > 0) {
        const Vec right = Cross(up, direction);
        Vec tilted = direction;
        if (ExtentAlong(size, up) < kThin * largest) tilted = tilted - up; // from above
        if (ExtentAlong(size, right) < kThin * largest) tilted = tilted + right; // from beside
        if (Length(tilted - direction) > 0) {
            direction = Unit(tilted);
            up = UpFor(direction);
        }
    }
    return { direction, up };
}

bool CameraAndParent(
    IDirect3DRMViewport* viewport, rm::RefPtr<IDirect3DRMFrame>& camera, rm::RefPtr<IDirect3DRMFrame>& parent)
{
    return viewport && SUCCEEDED(viewport->GetCamera(camera.put())) && camera
        && SUCCEEDED(camera->GetParent(parent.put())) && parent;
}

// Sets both planes, in the order the viewport accepts (the front always before the back).
void SetPlanes(IDirect3DRMViewport* viewport, D3DVALUE front, D3DVALUE back)
{
    if (!(front > 0) || !(back > front) || !std::isfinite(back)) return;
    if (front < viewport->GetBack()) {
        viewport->SetFront(front);
        viewport->SetBack(back);
    } else {
        viewport->SetBack(back);
        viewport->SetFront(front);
    }
}

} // namespace

TSceneExtent MeasureScene(IDirect3DRMFrame* root)
{
    TSceneExtent extent;
    D3DRMBOX local {};
    if (!root || FAILED(rm::GetHierarchyBox(root, &local))) return extent;
    // The library gives an all-zero box to a scene without vertices.
    if (local.min.x == 0 && local.min.y == 0 && local.min.z == 0 && local.max.x == 0 && local.max.y == 0
        && local.max.z == 0)
        return extent;
    // Each corner to the parent's coordinates (the root may be moved or turned in it).
    rm::RefPtr<IDirect3DRMFrame> parent;
    bool first = true;
    for (const Vec& corner : Corners(local)) {
        D3DVECTOR in { static_cast<D3DVALUE>(corner.x), static_cast<D3DVALUE>(corner.y),
            static_cast<D3DVALUE>(corner.z) };
        D3DVECTOR out = in;
        if (SUCCEEDED(root->GetParent(parent.put())) && parent) root->Transform(&out, &in);
        if (first) {
            extent.Box.min = extent.Box.max = out;
            first = false;
        }
        extent.Box.min = { std::min(extent.Box.min.x, out.x), std::min(extent.Box.min.y, out.y),
            std::min(extent.Box.min.z, out.z) };
        extent.Box.max = { std::max(extent.Box.max.x, out.x), std::max(extent.Box.max.y, out.y),
            std::max(extent.Box.max.z, out.z) };
    }
    const Vec min = FromD3D(extent.Box.min), max = FromD3D(extent.Box.max);
    const Vec centre = (min + max) * 0.5;
    extent.Centre = { static_cast<D3DVALUE>(centre.x), static_cast<D3DVALUE>(centre.y),
        static_cast<D3DVALUE>(centre.z) };
    const double reach = 0.5 * Length(max - min);
    // A single point is given a size of its own, so the camera stands somewhere.
    extent.Reach = static_cast<D3DVALUE>(reach > 0 ? reach : std::max(1e-3, 1e-3 * Length(centre)));
    extent.Empty = false;
    return extent;
}

void FrameScene(IDirect3DRMViewport* viewport, const TSceneExtent& scene, int kind)
{
    rm::RefPtr<IDirect3DRMFrame> camera, parent;
    if (!CameraAndParent(viewport, camera, parent)) return;
    const Vec min = FromD3D(scene.Box.min), max = FromD3D(scene.Box.max);
    const Vec centre = FromD3D(scene.Centre);
    const Pose pose = KindPose(kind, max - min);
    const Vec right = Cross(pose.Up, pose.Direction);
    const double reach = scene.Reach;

    // The view's half-spans per unit of distance: the field spans half the shorter side at
    // the front plane; the longer side spans more in proportion.
    const double width = std::max<DWORD>(1, viewport->GetWidth());
    const double height = std::max<DWORD>(1, viewport->GetHeight());
    const double shorter = std::min(width, height);
    const bool orthographic = viewport->GetProjection() == D3DRMPROJECT_ORTHOGRAPHIC;
    const double front = viewport->GetFront(), field = viewport->GetField();
    const double spread = orthographic ? 1.0 : field / front;
    const double allowedX = kFramedFill * spread * width / shorter;
    const double allowedY = kFramedFill * spread * height / shorter;

    // The nearest distance at which every corner lies inside its allowed share.
    double distance = 0, orthoField = 0;
    for (const Vec& corner : Corners(scene.Box)) {
        const Vec p = corner - centre;
        const double x = std::fabs(Dot(p, right)), y = std::fabs(Dot(p, pose.Up)), z = Dot(p, pose.Direction);
        distance = std::max(distance, std::max(x / allowedX, y / allowedY) - z);
        orthoField = std::max(orthoField, std::max(x / allowedX, y / allowedY));
    }
    // The camera stays outside the box's bounding sphere.
    distance = std::max(distance, 1.05 * reach);
    if (orthographic) {
        distance = 2 * reach;
        viewport->SetField(static_cast<D3DVALUE>(std::max(orthoField, 1e-6 * reach)));
    }
    const Vec at = centre - pose.Direction * distance;
    camera->SetPosition(parent.get(), static_cast<D3DVALUE>(at.x), static_cast<D3DVALUE>(at.y),
        static_cast<D3DVALUE>(at.z));
    camera->SetOrientation(parent.get(), static_cast<D3DVALUE>(pose.Direction.x),
        static_cast<D3DVALUE>(pose.Direction.y), static_cast<D3DVALUE>(pose.Direction.z),
        static_cast<D3DVALUE>(pose.Up.x), static_cast<D3DVALUE>(pose.Up.y), static_cast<D3DVALUE>(pose.Up.z));
    FitDepthPlanes(viewport, scene);
}

void FitDepthPlanes(IDirect3DRMViewport* viewport, const TSceneExtent& scene)
{
    rm::RefPtr<IDirect3DRMFrame> camera, parent;
    if (!CameraAndParent(viewport, camera, parent)) return;
    D3DVECTOR position {};
    if (FAILED(camera->GetPosition(parent.get(), &position))) return;
    const double distance = Length(FromD3D(position) - FromD3D(scene.Centre));
    const double reach = scene.Reach;
    // A little room on both sides, so that rounding does not cut the nearest or farthest face.
    const double back = distance + 1.02 * reach + 1e-6 * distance;
    // Inside the sphere nothing limits the front plane but the depth's resolution: a share of
    // the back plane keeps near faces from cutting into each other.
    const double front = std::max(distance - 1.02 * reach, 1e-4 * back);
    const bool orthographic = viewport->GetProjection() == D3DRMPROJECT_ORTHOGRAPHIC;
    const double spread = viewport->GetField() / viewport->GetFront();
    SetPlanes(viewport, static_cast<D3DVALUE>(front), static_cast<D3DVALUE>(back));
    // The angle of view is the field over the front plane: the field moves with the plane.
    if (!orthographic) viewport->SetField(static_cast<D3DVALUE>(spread * viewport->GetFront()));
}
