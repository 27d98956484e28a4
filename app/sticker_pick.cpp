#include "app/sticker_pick.h"

#include "app/face_pick.h"
#include "platform/rm/rm.h"
#include "scene/rm_ref.h"

#include <cmath>
#include <limits>

namespace {

// Makes `ref` hold one more reference to `object`.
template <class T>
void Hold(TRmRef<T>& ref, T* object)
{
    object->AddRef();
    *ref.Put() = object;
}

// The nearest face of `cubie`'s meshes under the point, with one reference; null if none.
IDirect3DRMFace* CubieFaceAt(IDirect3DRMViewport* viewport, IDirect3DRMFrame* cubie, int x, int y)
{
    TRmRef<IDirect3DRMVisualArray> visuals;
    if (FAILED(cubie->GetVisuals(visuals.Put())) || !visuals) return nullptr;
    for (DWORD i = 0; i < visuals.Get()->GetSize(); ++i) {
        TRmRef<IDirect3DRMVisual> visual;
        if (FAILED(visuals.Get()->GetElement(i, visual.Put())) || !visual) continue;
        TRmRef<IDirect3DRMMeshBuilder> mesh;
        if (FAILED(visual.Get()->QueryInterface(IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(mesh.Put()))) ||
            !mesh)
            continue;
        TRmRef<IDirect3DRMFaceArray> faces;
        if (FAILED(mesh.Get()->GetFaces(faces.Put())) || !faces) continue;
        // A cubie carries one mesh; a face of a second one would be as near as the first.
        if (IDirect3DRMFace* face = PickCubieFace(viewport, cubie, faces.Get(), x, y)) return face;
    }
    return nullptr;
}

// The depth of the frame's origin in the viewport, 0 at the front plane; infinite when it
// cannot be told.
float Depth(IDirect3DRMViewport* viewport, IDirect3DRMFrame* frame)
{
    D3DVECTOR origin{};
    D3DVECTOR world{};
    D3DRMVECTOR4D screen{};
    if (FAILED(frame->Transform(&world, &origin)) || FAILED(viewport->Transform(&screen, &world)) || screen.w == 0)
        return std::numeric_limits<float>::infinity();
    return screen.z / screen.w;
}

float Coordinate(const D3DVECTOR& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The sticker that `face` of `cubie` is, if it lies on the outside of the cube.
bool StickerOf(IDirect3DRMFrame* cubeCenter, IDirect3DRMFrame* cubie, IDirect3DRMFace* face, TSticker& sticker)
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

    // The face points along the axis on which its centre lies farthest from the cubie's.
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (std::abs(Coordinate(inCube, a) - Coordinate(place, a)) >
            std::abs(Coordinate(inCube, axis) - Coordinate(place, axis)))
            axis = a;
    const int sign = Coordinate(inCube, axis) > Coordinate(place, axis) ? 1 : -1;
    for (int a = 0; a < 3; ++a) sticker.Cubie[a] = static_cast<int>(std::lround(Coordinate(place, a) / 2)) * 2;
    sticker.Face = static_cast<TTurnAxis>(axis);
    sticker.FaceSign = sign;
    // Outside: the cubie lies in the outer layer on the side the face looks to.
    return sticker.Cubie[axis] == 2 * sign;
}

}  // namespace

bool PickSticker(IDirect3DRMViewport* viewport, IDirect3DRMFrame* cubeCenter, IDirect3DRMFrame* const* holders,
                 int holderCount, int x, int y, TSticker& sticker)
{
    if (!viewport || !cubeCenter || !holders) return false;
    // The nearest cubie with a face under the point. Cubies at rest are boxes on a grid whose
    // spacing exceeds their size, so on every axis two of them either share their place or are
    // apart; a line of sight that meets both goes forward along each axis on which they are
    // apart, so it meets first the one whose origin lies nearer to the viewer.
    TRmRef<IDirect3DRMFrame> nearest;
    TRmRef<IDirect3DRMFace> nearestFace;
    float nearestDepth = std::numeric_limits<float>::infinity();
    for (int h = 0; h < holderCount; ++h) {
        TRmRef<IDirect3DRMFrameArray> cubies;
        if (!holders[h] || FAILED(holders[h]->GetChildren(cubies.Put())) || !cubies) continue;
        for (DWORD i = 0; i < cubies.Get()->GetSize(); ++i) {
            TRmRef<IDirect3DRMFrame> cubie;
            if (FAILED(cubies.Get()->GetElement(i, cubie.Put())) || !cubie) continue;
            TRmRef<IDirect3DRMFace> face;
            *face.Put() = CubieFaceAt(viewport, cubie.Get(), x, y);
            if (!face) continue;
            const float depth = Depth(viewport, cubie.Get());
            if (!(depth < nearestDepth)) continue;
            nearestDepth = depth;
            Hold(nearest, cubie.Get());
            Hold(nearestFace, face.Get());
        }
    }
    return nearest && StickerOf(cubeCenter, nearest.Get(), nearestFace.Get(), sticker);
}
