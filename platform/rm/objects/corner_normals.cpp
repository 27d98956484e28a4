#include "platform/rm/objects/corner_normals.h"

#include <cstdint>

namespace rm {

namespace {

// Normals are shared by faces that meet at a vertex at less than this angle (cos 60 degrees).
constexpr D3DVALUE kCreaseCos = 0.5f;
// Vertices shared by more faces than this get the plain average of all of them: keeps the work
// linear in the corners.
constexpr std::uint32_t kMaxCreaseFaces = 32;

// Sum of the fan triangles' normals: points to the front of a face whose corners run
// clockwise seen from the front (left-handed).
D3DVECTOR PolygonNormal(const std::vector<D3DVECTOR>& positions, const FaceCorner* corners, DWORD count)
{
    D3DVECTOR sum;
    if (count < 3)
        return sum;
    const D3DVECTOR p0 = positions[corners[0].vertex];
    for (DWORD i = 1; i + 1 < count; ++i)
        sum = sum + Cross(positions[corners[i].vertex] - p0, positions[corners[i + 1].vertex] - p0);
    return Normalized(sum);
}

}  // namespace

void GenerateCornerNormals(const std::vector<D3DVECTOR>& positions, const std::vector<FaceRecord>& faces,
                           std::vector<FaceCorner>& corners, std::vector<D3DVECTOR>& normals)
{
    // The faces around each vertex, in face order, as one list: those of vertex v are
    // around[start[v] .. start[v + 1]).
    std::vector<std::uint32_t> start(positions.size() + 1, 0);
    std::vector<D3DVECTOR> faceNormals(faces.size());
    std::vector<D3DVECTOR> vertexSums(positions.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const FaceRecord& face = faces[f];
        faceNormals[f] = PolygonNormal(positions, corners.data() + face.first, face.count);
        for (DWORD i = 0; i < face.count; ++i) {
            const DWORD v = corners[face.first + i].vertex;
            ++start[v + 1];
            vertexSums[v] = vertexSums[v] + faceNormals[f];
        }
    }
    for (std::size_t v = 0; v < positions.size(); ++v)
        start[v + 1] += start[v];
    std::vector<std::uint32_t> around(start.back());
    std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (DWORD i = 0; i < faces[f].count; ++i)
            around[filled[corners[faces[f].first + i].vertex]++] = static_cast<std::uint32_t>(f);

    std::vector<D3DVECTOR> result;
    result.reserve(corners.size());  // the last allocation: nothing below throws
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const D3DVECTOR own = faceNormals[f];
        for (DWORD i = 0; i < faces[f].count; ++i) {
            FaceCorner& corner = corners[faces[f].first + i];
            const std::uint32_t first = start[corner.vertex], end = start[corner.vertex + 1];
            D3DVECTOR sum;
            if (end - first > kMaxCreaseFaces) {
                sum = vertexSums[corner.vertex];
            } else {
                for (std::uint32_t k = first; k < end; ++k)
                    if (Dot(faceNormals[around[k]], own) >= kCreaseCos)
                        sum = sum + faceNormals[around[k]];
            }
            const D3DVECTOR n = Normalized(sum);
            corner.normal = static_cast<DWORD>(result.size());
            result.push_back(Dot(n, n) > 0 ? n : own);
        }
    }
    normals.swap(result);
}

}  // namespace rm
