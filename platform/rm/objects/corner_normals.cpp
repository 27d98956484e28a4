#include "platform/rm/objects/corner_normals.h"

#include "platform/rm/base/large_list.h"

#include <cstdint>
#include <unordered_map>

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

std::vector<D3DVECTOR> FaceNormals(const std::vector<D3DVECTOR>& positions, const std::vector<FaceRecord>& faces,
                                   const std::vector<FaceCorner>& corners)
{
    std::vector<D3DVECTOR> normals;
    ReserveLarge(normals, faces.size());
    for (const FaceRecord& face : faces)
        normals.push_back(PolygonNormal(positions, corners.data() + face.first, face.count));
    return normals;
}

// The faces around each vertex, in face order, as one list: those of vertex v are
// faces[start[v] .. start[v + 1]), a face once for each of its corners at v.
struct FacesAround {
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> faces;

    std::uint32_t Count(DWORD vertex) const { return start[vertex + 1] - start[vertex]; }
};

FacesAround FindFacesAround(std::size_t vertexCount, const std::vector<FaceRecord>& faces,
                            const std::vector<FaceCorner>& corners)
{
    FacesAround around;
    // Counted in start[v + 2] and summed, start[v + 1] is where the faces of v go; filling moves
    // it on to where they end, which is where those of v + 1 begin.
    ResizeLarge(around.start, vertexCount + 2, 0);
    for (const FaceCorner& corner : corners)
        ++around.start[corner.vertex + 2];
    for (std::size_t v = 2; v < around.start.size(); ++v)
        around.start[v] += around.start[v - 1];
    ResizeLarge(around.faces, corners.size());
    for (std::size_t f = 0; f < faces.size(); ++f)
        for (DWORD i = 0; i < faces[f].count; ++i)
            around.faces[around.start[corners[faces[f].first + i].vertex + 1]++] = static_cast<std::uint32_t>(f);
    around.start.pop_back();
    return around;
}

// The sums of all face normals around the vertices with more than kMaxCreaseFaces faces.
std::unordered_map<DWORD, D3DVECTOR> CrowdedVertexSums(const FacesAround& around,
                                                       const std::vector<D3DVECTOR>& faceNormals)
{
    std::unordered_map<DWORD, D3DVECTOR> sums;
    for (DWORD v = 0; v + 1 < around.start.size(); ++v) {
        if (around.Count(v) <= kMaxCreaseFaces)
            continue;
        D3DVECTOR sum;
        for (std::uint32_t k = around.start[v]; k < around.start[v + 1]; ++k)
            sum = sum + faceNormals[around.faces[k]];
        sums.emplace(v, sum);
    }
    return sums;
}

// The sum of the normals of the faces around vertex that meet a face of normal own at less than
// the crease angle (own's face among them).
D3DVECTOR CreaseSum(const FacesAround& around, const std::vector<D3DVECTOR>& faceNormals, DWORD vertex,
                    D3DVECTOR own)
{
    D3DVECTOR sum;
    for (std::uint32_t k = around.start[vertex]; k < around.start[vertex + 1]; ++k) {
        const D3DVECTOR& other = faceNormals[around.faces[k]];
        if (Dot(other, own) >= kCreaseCos)
            sum = sum + other;
    }
    return sum;
}

}  // namespace

void GenerateCornerNormals(const std::vector<D3DVECTOR>& positions, const std::vector<FaceRecord>& faces,
                           std::vector<FaceCorner>& corners, std::vector<D3DVECTOR>& normals)
{
    const std::vector<D3DVECTOR> faceNormals = FaceNormals(positions, faces, corners);
    const FacesAround around = FindFacesAround(positions.size(), faces, corners);
    const std::unordered_map<DWORD, D3DVECTOR> crowdedSums = CrowdedVertexSums(around, faceNormals);

    std::vector<D3DVECTOR> result;
    ReserveLarge(result, corners.size());  // the last allocation: nothing below throws
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const D3DVECTOR own = faceNormals[f];
        for (DWORD i = 0; i < faces[f].count; ++i) {
            FaceCorner& corner = corners[faces[f].first + i];
            const D3DVECTOR sum = around.Count(corner.vertex) > kMaxCreaseFaces
                                      ? crowdedSums.find(corner.vertex)->second
                                      : CreaseSum(around, faceNormals, corner.vertex, own);
            const D3DVECTOR n = Normalized(sum);
            corner.normal = static_cast<DWORD>(result.size());
            result.push_back(Dot(n, n) > 0 ? n : own);
        }
    }
    normals.swap(result);
}

}  // namespace rm
