/*
 * Finds the face of a mesh that lies under a point of a viewport. Each face's corners go from the
 * frame's coordinates to world and then screen coordinates. The point is tested against the
 * projected polygon by winding number, and the depth of that face's plane at the point picks the
 * nearest hit. The face is returned with one reference of its own, which the caller releases; null
 * when no face covers the point.
 */
#include "app/face_pick.h"

#include "platform/rm/rm.h"

#include <limits>
#include <vector>

namespace {

struct TScreenPoint {
    double X = 0, Y = 0, Z = 0;
};

// Whether (x, y) lies inside the polygon, by its winding number.
bool Inside(const std::vector<TScreenPoint>& polygon, double x, double y)
{
    // Half-open comparisons count a corner lying exactly on the line through y for only one of its
    // two edges.
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TScreenPoint& a = polygon[i];
        const TScreenPoint& b = polygon[(i + 1) % polygon.size()];
        const double side = (b.X - a.X) * (y - a.Y) - (x - a.X) * (b.Y - a.Y);
        if (a.Y <= y && b.Y > y && side > 0) ++winding;
        if (a.Y > y && b.Y <= y && side < 0) --winding;
    }
    // Nonzero either way round, so the corners' order does not matter; for the square
    // (0,0),(2,0),(2,2),(0,2) at (1,1), only edge (2,0)-(2,2) counts, giving +1.
    return winding != 0;
}

// Depth at (x, y) of the plane through the polygon's first three points.
double PlaneDepth(const std::vector<TScreenPoint>& p, double x, double y)
{
    const double ux = p[1].X - p[0].X, uy = p[1].Y - p[0].Y, uz = p[1].Z - p[0].Z;
    const double vx = p[2].X - p[0].X, vy = p[2].Y - p[0].Y, vz = p[2].Z - p[0].Z;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (nz == 0) return p[0].Z;  // the plane is seen edge-on
    // Solves n·(P−p0)=0 for z.
    return p[0].Z - (nx * (x - p[0].X) + ny * (y - p[0].Y)) / nz;
}

}  // namespace

IDirect3DRMFace* PickCubieFace(IDirect3DRMViewport* viewport, IDirect3DRMFrame* frame, IDirect3DRMFaceArray* faces,
                               int x, int y)
{
    if (!viewport || !frame || !faces) return nullptr;
    IDirect3DRMFace* best = nullptr;
    double bestDepth = std::numeric_limits<double>::max();
    std::vector<TScreenPoint> polygon;
    for (DWORD i = 0; i < faces->GetSize(); ++i) {
        IDirect3DRMFace* face = nullptr;
        if (FAILED(faces->GetElement(i, &face)) || !face) continue;
        const int corners = face->GetVertexCount();
        polygon.clear();
        for (int c = 0; c < corners; ++c) {
            D3DVECTOR local{};
            D3DVECTOR world{};
            D3DRMVECTOR4D screen{};
            face->GetVertex(static_cast<DWORD>(c), &local, nullptr);
            frame->Transform(&world, &local);
            viewport->Transform(&screen, &world);
            // A corner with w zero is placed at the origin instead of being divided by zero.
            if (screen.w == 0)
                polygon.push_back({});
            else
                polygon.push_back({screen.x / screen.w, screen.y / screen.w, screen.z / screen.w});
        }
        if (corners > 2 && Inside(polygon, x, y)) {
            const double depth = PlaneDepth(polygon, x, y);
            if (depth < bestDepth) {
                bestDepth = depth;
                // The previous best's reference is dropped, and the new best takes its own before
                // the Release below.
                if (best) best->Release();
                best = face;
                best->AddRef();
            }
        }
        face->Release();
    }
    return best;
}
