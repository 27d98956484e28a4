#include "app/sticker_pick.h"

#include "platform/rm/interface/rm.h"
#include "rmkit/face_pick.h"

#include <cmath>

namespace {

float Coordinate(const D3DVECTOR& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The sticker that `face` of `cubie` is, if it lies on the outside of the cube.
bool StickerOf(IDirect3DRMFrame* cubeCenter, IDirect3DRMFrame* cubie, IDirect3DRMFace* face,
               TSticker& sticker)
{
    // The face's centre in cube centre coordinates, and the cubie's place there.
    const int corners = face->GetVertexCount();
    if (corners <= 0) return false;
    D3DVECTOR centre{};
    for (int i = 0; i < corners; ++i) {
        D3DVECTOR corner{};
        face->GetVertex(static_cast<DWORD>(i), &corner, nullptr);
        centre.x += corner.x / corners;
        centre.y += corner.y / corners;
        centre.z += corner.z / corners;
    }
    D3DVECTOR world{};
    D3DVECTOR inCube{};
    D3DVECTOR place{};
    if (FAILED(cubie->Transform(&world, &centre)) || FAILED(cubeCenter->InverseTransform(&inCube, &world)) ||
        FAILED(cubie->GetPosition(cubeCenter, &place)))
        return false;

    // The face looks along the axis on which its centre lies farthest from the cubie's.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::abs(Coordinate(inCube, a) - Coordinate(place, a)) >
            std::abs(Coordinate(inCube, axis) - Coordinate(place, axis)))
            axis = a;
    const int sign = Coordinate(inCube, axis) > Coordinate(place, axis) ? 1 : -1;
    for (int a = 0; a < 3; ++a)
        sticker.Cubie[a] = static_cast<int>(std::lround(Coordinate(place, a) / 2)) * 2;
    sticker.Face = static_cast<TTurnAxis>(axis);
    sticker.FaceSign = sign;
    // Outside: the cubie lies in the outer layer on the side the face looks to.
    return sticker.Cubie[axis] == 2 * sign;
}

}  // namespace

bool PickSticker(IDirect3DRMViewport* viewport, IDirect3DRMFrame* cubeCenter,
                 IDirect3DRMFrame* const* holders, int holderCount, int x, int y, TSticker& sticker)
{
    if (!viewport || !cubeCenter || !holders) return false;
    // The cubie is the frame that shows the face found.
    TFacePick nearest;
    for (int h = 0; h < holderCount; ++h) {
        TFacePick pick = PickFaceInFrame(viewport, holders[h], x, y);
        if (pick.Face && pick.Depth < nearest.Depth) nearest = std::move(pick);
    }
    return nearest.Face && nearest.Frame &&
           StickerOf(cubeCenter, nearest.Frame.get(), nearest.Face.get(), sticker);
}
