#include "rmkit/camera_fit.h"

#include "platform/rm/interface/hierarchy_box.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using rm::RefPtr;

struct Orientation {
    D3DVECTOR direction, up;
};

// The camera's orientation for a view kind of the table, given the box's diagonal (largest
// corner minus smallest); none for kinds that keep it.
std::optional<Orientation> KindOrientation(const D3DVECTOR& diagonal, std::int8_t kind)
{
    const D3DVECTOR upZ{0, 0, 1};
    switch (kind) {
    case 1: return Orientation{{-diagonal.x, -diagonal.y, -diagonal.z}, upZ};
    case 2: return Orientation{{-1, 0, 0}, upZ};
    case 3: return Orientation{{0, -1, 0}, upZ};
    case 4: return Orientation{{0, 0, -1}, {0, -1, 0}};
    case 5: return Orientation{diagonal, upZ};
    case 6: return Orientation{{1, 0, 0}, upZ};
    case 7: return Orientation{{0, 1, 0}, upZ};
    case 8: return Orientation{{0, 0, 1}, {0, 1, 0}};
    default: return std::nullopt;
    }
}

// The common steps; orient turns the camera (given the box's diagonal and size) or leaves it.
template <class Orient>
void Fit(const D3DRMBOX* box, IDirect3DRMViewport* viewport, Orient orient)
{
    if (!box || !viewport)
        return;
    const D3DVECTOR diagonal{box->max.x - box->min.x, box->max.y - box->min.y, box->max.z - box->min.z};
    float size = std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y + diagonal.z * diagonal.z);
    const D3DVECTOR centre{(box->min.x + box->max.x) * 0.5f, (box->min.y + box->max.y) * 0.5f,
                           (box->min.z + box->max.z) * 0.5f};
    const float back = viewport->GetBack();
    const float front = viewport->GetFront();
    const float field = viewport->GetField();
    if (size == 0)
        size = 1;
    // At this distance a sphere of the box's size fills the field; a small box would come
    // nearer than the front plane and be cut, so the camera keeps at least that far away.
    const float distance = std::max(size * front / (2 * field), front);
    if (2 * size + distance > back)
        viewport->SetBack(2 * size + distance);
    if (viewport->GetProjection() == D3DRMPROJECT_ORTHOGRAPHIC)
        viewport->SetField(size * 0.5f);

    RefPtr<IDirect3DRMFrame> camera, parent;
    if (FAILED(viewport->GetCamera(camera.put())) || !camera)
        return;
    if (FAILED(camera->GetParent(parent.put())) || !parent)
        return;
    orient(camera.get(), parent.get(), diagonal, size);
    camera->SetPosition(parent.get(), centre.x, centre.y, centre.z);
    camera->AddTranslation(D3DRMCOMBINE_BEFORE, 0, 0, -(distance + size));
}

}  // namespace

HRESULT GetFrameBox(IDirect3DRMFrame* frame, D3DRMBOX* box)
{
    if (!frame || !box)
        return D3DRMERR_BADVALUE;
    // The box a builder given the whole hierarchy would have, read without copying the meshes.
    return rm::GetHierarchyBox(frame, box);
}

void FitCamera(const D3DRMBOX* box, IDirect3DRMViewport* viewport, std::int8_t kind)
{
    Fit(box, viewport,
        [&](IDirect3DRMFrame* camera, IDirect3DRMFrame* parent, const D3DVECTOR& diagonal, float) {
            if (const std::optional<Orientation> o = KindOrientation(diagonal, kind))
                camera->SetOrientation(parent, o->direction.x, o->direction.y, o->direction.z, o->up.x,
                                       o->up.y, o->up.z);
        });
}

void FitCameraAlong(const D3DRMBOX* box, IDirect3DRMViewport* viewport, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz,
                    D3DVALUE ux, D3DVALUE uy, D3DVALUE uz)
{
    Fit(box, viewport, [&](IDirect3DRMFrame* camera, IDirect3DRMFrame* parent, const D3DVECTOR&, float size) {
        camera->SetOrientation(parent, dx * -size, dy * -size, dz * -size, ux, uy, uz);
    });
}

void FitCameraToFrame(IDirect3DRMFrame* frame, IDirect3DRMViewport* viewport, std::int8_t kind)
{
    D3DRMBOX box;
    if (FAILED(GetFrameBox(frame, &box)))
        return;
    D3DRMBOX world;
    frame->Transform(&world.min, &box.min);
    frame->Transform(&world.max, &box.max);
    FitCamera(&world, viewport, kind);
}

void FitCameraToFrameAlong(IDirect3DRMFrame* frame, IDirect3DRMViewport* viewport, D3DVALUE dx, D3DVALUE dy,
                           D3DVALUE dz, D3DVALUE ux, D3DVALUE uy, D3DVALUE uz)
{
    D3DRMBOX box;
    if (FAILED(GetFrameBox(frame, &box)))
        return;
    FitCameraAlong(&box, viewport, dx, dy, dz, ux, uy, uz);
}

void FitCameraToBuilder(IDirect3DRMMeshBuilder* builder, IDirect3DRMViewport* viewport, std::int8_t kind)
{
    if (!builder)
        return;
    D3DRMBOX box;
    if (FAILED(builder->GetBox(&box)))
        return;
    FitCamera(&box, viewport, kind);
}
