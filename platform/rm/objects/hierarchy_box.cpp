// The box of a frame hierarchy's meshes, read without copying them (the order of the walk,
// the depth limit and the transform of each vertex are those of MeshBuilder::AddFrame).

#include "platform/rm/interface/hierarchy_box.h"

#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/meshbuilder_impl.h"

#include <cmath>

namespace rm {

namespace {

struct BoxGrowth {
    D3DRMBOX box{};
    bool any = false;

    void Take(D3DVECTOR p)
    {
        if (!any) {
            box.min = box.max = p;
            any = true;
            return;
        }
        box.min = {std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
        box.max = {std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
    }
};

void GrowByFrame(BoxGrowth& growth, const Frame& frame, const Matrix& toTop, int depth)
{
    if (depth > 1000)
        return;
    for (const auto& visual : frame.Visuals())
        if (const auto* builder = As<MeshBuilder>(visual.get()))
            for (const D3DVECTOR& p : builder->Positions())
                growth.Take(TransformPoint(p, toTop));
    for (const auto& child : frame.Children())
        GrowByFrame(growth, *child, child->Local() * toTop, depth + 1);
}

}  // namespace

HRESULT GetHierarchyBox(IDirect3DRMFrame* frame, D3DRMBOX* box)
{
    if (!frame || !box)
        return D3DRMERR_BADVALUE;
    const Frame* f = As<Frame>(frame);
    if (!f)
        return D3DRMERR_BADOBJECT;
    BoxGrowth growth;
    GrowByFrame(growth, *f, Matrix::Identity(), 0);
    *box = growth.box;
    return D3DRM_OK;
}

}  // namespace rm
