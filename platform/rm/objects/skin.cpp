#include "platform/rm/objects/skin.h"

#include "platform/rm/objects/meshbuilder_impl.h"
#include "platform/rm/raster/worker_pool.h"

#include <algorithm>

namespace rm {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

}  // namespace

void Skin::Bind(const MeshBuilder& mesh)
{
    restPositions_ = mesh.Positions();
    restNormals_ = mesh.Normals();
    const std::size_t vertexCount = restPositions_.size();

    // Influences grouped by vertex: counted, then placed.
    firstInfluence_.assign(vertexCount + 1, 0);
    for (const Bone& bone : bones)
        for (std::size_t i = 0; i < bone.vertices.size() && i < bone.weights.size(); ++i)
            if (bone.vertices[i] < vertexCount && bone.weights[i] > 0)
                ++firstInfluence_[bone.vertices[i] + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        firstInfluence_[v + 1] += firstInfluence_[v];
    influences_.assign(firstInfluence_[vertexCount], {});
    std::vector<std::uint32_t> filled(firstInfluence_.begin(), firstInfluence_.end() - 1);
    for (std::uint32_t b = 0; b < bones.size(); ++b) {
        const Bone& bone = bones[b];
        for (std::size_t i = 0; i < bone.vertices.size() && i < bone.weights.size(); ++i)
            if (bone.vertices[i] < vertexCount && bone.weights[i] > 0)
                influences_[filled[bone.vertices[i]]++] = {b, bone.weights[i]};
    }
    // Each vertex's weights add up to 1.
    for (std::size_t v = 0; v < vertexCount; ++v) {
        double sum = 0;
        for (std::uint32_t i = firstInfluence_[v]; i < firstInfluence_[v + 1]; ++i)
            sum += influences_[i].weight;
        for (std::uint32_t i = firstInfluence_[v]; i < firstInfluence_[v + 1]; ++i)
            influences_[i].weight = static_cast<D3DVALUE>(influences_[i].weight / sum);
    }

    // Each normal turns with the first vertex it is given at (a normal no corner uses stays
    // as it is); per vertex, the normals it owns.
    std::vector<std::uint32_t> normalVertex(restNormals_.size(), kNone);
    for (const FaceCorner& corner : mesh.Corners())
        if (corner.normal < normalVertex.size() && corner.vertex < vertexCount && normalVertex[corner.normal] == kNone)
            normalVertex[corner.normal] = corner.vertex;
    firstOwnedNormal_.assign(vertexCount + 1, 0);
    for (std::uint32_t v : normalVertex)
        if (v != kNone)
            ++firstOwnedNormal_[v + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        firstOwnedNormal_[v + 1] += firstOwnedNormal_[v];
    ownedNormals_.assign(firstOwnedNormal_[vertexCount], 0);
    filled.assign(firstOwnedNormal_.begin(), firstOwnedNormal_.end() - 1);
    for (std::uint32_t n = 0; n < normalVertex.size(); ++n)
        if (normalVertex[n] != kNone)
            ownedNormals_[filled[normalVertex[n]]++] = n;
    boneTransforms_.resize(bones.size());
}

void Skin::Pose(MeshBuilder& mesh)
{
    if (restPositions_.size() != mesh.Positions().size() || restNormals_.size() != mesh.Normals().size())
        return;  // the mesh was edited since: its pose is no longer the skin's to write
    const Matrix toMesh = meshFrame.Get() ? Inverse(meshFrame.Get()->World()) : Matrix{};
    for (std::size_t b = 0; b < bones.size(); ++b) {
        Frame* frame = bones[b].frame.Get();
        const Matrix m = frame ? bones[b].offset * frame->World() * toMesh : Matrix{};
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 4; ++k)
                boneTransforms_[b].c[j][k] = m.m[k][j];
    }
    D3DVECTOR* positions = mesh.PoseTargetPositions();
    D3DVECTOR* normals = mesh.PoseTargetNormals();
    const auto vertexCount = static_cast<std::uint32_t>(restPositions_.size());
    // Blocks of vertices shared out over the rasterizer's threads; each block writes only its
    // own vertices and the normals they own.
    constexpr std::uint32_t kBlock = 4096;
    const int blocks = static_cast<int>((vertexCount + kBlock - 1) / kBlock);
    raster::WorkerPool::shared().run(blocks, [&](int block, int) {
        const std::uint32_t end = std::min(vertexCount, (static_cast<std::uint32_t>(block) + 1) * kBlock);
        for (std::uint32_t v = static_cast<std::uint32_t>(block) * kBlock; v < end; ++v)
            PoseVertex(v, positions, normals);
    });
    mesh.PoseChanged();
}

inline void Skin::PoseVertex(std::uint32_t v, D3DVECTOR* positions, D3DVECTOR* normals) const
{
    const std::uint32_t first = firstInfluence_[v], end = firstInfluence_[v + 1];
    if (first == end) {
        positions[v] = restPositions_[v];
        for (std::uint32_t i = firstOwnedNormal_[v]; i < firstOwnedNormal_[v + 1]; ++i)
            normals[ownedNormals_[i]] = restNormals_[ownedNormals_[i]];
        return;
    }
    Affine a;
    const Affine& b0 = boneTransforms_[influences_[first].bone];
    const D3DVALUE w0 = influences_[first].weight;
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 4; ++k)
            a.c[j][k] = b0.c[j][k] * w0;
    for (std::uint32_t i = first + 1; i < end; ++i) {
        const Affine& b = boneTransforms_[influences_[i].bone];
        const D3DVALUE w = influences_[i].weight;
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 4; ++k)
                a.c[j][k] += b.c[j][k] * w;
    }
    const D3DVECTOR p = restPositions_[v];
    positions[v] = {a.c[0][0] * p.x + a.c[0][1] * p.y + a.c[0][2] * p.z + a.c[0][3],
                    a.c[1][0] * p.x + a.c[1][1] * p.y + a.c[1][2] * p.z + a.c[1][3],
                    a.c[2][0] * p.x + a.c[2][1] * p.y + a.c[2][2] * p.z + a.c[2][3]};
    // Normals turn with the blend; the renderer makes them unit length as it shades.
    for (std::uint32_t i = firstOwnedNormal_[v]; i < firstOwnedNormal_[v + 1]; ++i) {
        const D3DVECTOR r = restNormals_[ownedNormals_[i]];
        normals[ownedNormals_[i]] = {a.c[0][0] * r.x + a.c[0][1] * r.y + a.c[0][2] * r.z,
                                     a.c[1][0] * r.x + a.c[1][1] * r.y + a.c[1][2] * r.z,
                                     a.c[2][0] * r.x + a.c[2][1] * r.y + a.c[2][2] * r.z};
    }
}

void Skin::Rest(MeshBuilder& mesh) const
{
    if (restPositions_.size() != mesh.Positions().size() || restNormals_.size() != mesh.Normals().size())
        return;
    std::copy(restPositions_.begin(), restPositions_.end(), mesh.PoseTargetPositions());
    std::copy(restNormals_.begin(), restNormals_.end(), mesh.PoseTargetNormals());
    mesh.PoseChanged();
}

}  // namespace rm
