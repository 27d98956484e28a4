/*
 * Copies a builder's vertex positions, turns each copy about the axis and writes it back with
 * SetVertex, one vertex at a time.
 */
#include "rmkit/vertex_rotation.h"

#include "platform/rm/interface/vector_math.h"
#include "rmkit/invariant_trace.h"

#include <vector>

void RotateBuilderVertices(IDirect3DRMMeshBuilder* builder, D3DVALUE ax, D3DVALUE ay, D3DVALUE az, D3DVALUE theta)
{
    if (!builder)
        return;
    if (ax + ay + az == 0 && theta == 0)
        return;
    DWORD count = 0;
    // The first call only counts the vertices; the second fills a vector of that size.
    if (FAILED(builder->GetVertices(&count, nullptr, nullptr, nullptr, nullptr, nullptr)) || count == 0)
        return;
    std::vector<D3DVECTOR> vertices(count);
    if (FAILED(builder->GetVertices(&count, vertices.data(), nullptr, nullptr, nullptr, nullptr)))
        return;
    D3DVECTOR axis{ax, ay, az};
    for (DWORD i = 0; i < count; ++i) {
        D3DVECTOR& v = vertices[i];
        const D3DVALUE length = D3DRMVectorModulus(&v);
        if (length == 0)
            continue;  // the origin turns into itself
        D3DVECTOR turned;
        if (!D3DRMVectorRotate(&turned, &v, &axis, theta)) {
            TraceBrokenInvariant("_Rotate", 25, "lpr");
            continue;
        }
        // The turned vector is scaled by the length measured before the turn. For example, a
        // vertex at (0, 3, 0) ends 3 units from the origin.
        builder->SetVertex(i, turned.x * length, turned.y * length, turned.z * length);
    }
}
