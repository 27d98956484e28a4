/*
 * Binds a skin to its mesh and writes posed vertices and normals into it. Bind snapshots the rest
 * pose and builds two per-vertex tables, each an offset array plus a flat array. One holds each
 * vertex's bone influences with normalised weights; the other holds the normals each vertex turns.
 * Pose refills one affine matrix per bone, then blends them per vertex in blocks on the worker
 * pool; Rest copies the snapshot back. Both do nothing once the mesh's position or normal count
 * differs from the snapshot, so Bind must run first.
 */
#include "platform/rm/objects/skin.h"

#include "platform/rm/objects/meshbuilder_impl.h"
#include "platform/rm/raster/worker_pool.h"

#include <algorithm>

namespace rm {

namespace {

// Marks a normal that no face corner uses.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

}  // namespace

void Skin::Bind(const MeshBuilder& mesh)
{
    restPositions_ = mesh.Positions();
    restNormals_ = mesh.Normals();
    const std::size_t vertexCount = restPositions_.size();

    // Influences grouped by vertex: counted, then placed.
    firstInfluence_.assign(vertexCount + 1, 0);
    // Counting pass: vertex v's count goes into slot v+1, so the prefix sum below leaves
    // firstInfluence_[v] as v's start. Out-of-range vertices, non-positive weights and entries
    // past the shorter of the two lists are dropped. Counts 2, 1, 3 for three vertices become
    // starts 0, 2, 3, 6.
    for (const Bone& bone : bones)
        for (std::size_t i = 0; i < bone.vertices.size() && i < bone.weights.size(); ++i)
            if (bone.vertices[i] < vertexCount && bone.weights[i] > 0)
                ++firstInfluence_[bone.vertices[i] + 1];
    for (std::size_t v = 0; v < vertexCount; ++v)
        firstInfluence_[v + 1] += firstInfluence_[v];
    influences_.assign(firstInfluence_[vertexCount], {});
    // Each vertex's next free slot, starting at its first influence; the final offset is left out
    // since it starts no vertex.
    std::vector<std::uint32_t> filled(firstInfluence_.begin(), firstInfluence_.end() - 1);
    for (std::uint32_t b = 0; b < bones.size(); ++b) {
        const Bone& bone = bones[b];
        for (std::size_t i = 0; i < bone.vertices.size() && i < bone.weights.size(); ++i)
            if (bone.vertices[i] < vertexCount && bone.weights[i] > 0)
                influences_[filled[bone.vertices[i]]++] = {b, bone.weights[i]};
    }
    // Each vertex's weights add up to 1.
    for (std::size_t v = 0; v < vertexCount; ++v) {
        // Only positive weights were stored, so sum is positive whenever the loops run; weights 1
        // and 3 become 0.25 and 0.75.
        double sum = 0;
        for (std::uint32_t i = firstInfluence_[v]; i < firstInfluence_[v + 1]; ++i)
            sum += influences_[i].weight;
        for (std::uint32_t i = firstInfluence_[v]; i < firstInfluence_[v + 1]; ++i)
            influences_[i].weight = static_cast<D3DVALUE>(influences_[i].weight / sum);
    }

    // Each normal turns with the first vertex it is given at (a normal no corner uses stays
    // as it is); per vertex, the normals it owns.
    std::vector<std::uint32_t> normalVertex(restNormals_.size(), kNone);
    // The first corner wins, so a normal shared by corners of different vertices has exactly one
    // owning vertex and exactly one writer during the parallel pose.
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
    // Pose indexes this by bone without checking its size, so the bone list must not grow after
    // Bind.
    boneTransforms_.resize(bones.size());
}

void Skin::Pose(MeshBuilder& mesh)
{
    if (restPositions_.size() != mesh.Positions().size() || restNormals_.size() != mesh.Normals().size())
        return;  // the mesh was edited since: its pose is no longer the skin's to write
    // Bone matrices are brought back into the mesh frame's space; without a mesh frame the mesh's
    // coordinates are the world's, so nothing is applied.
    const Matrix toMesh = meshFrame.Get() ? Inverse(meshFrame.Get()->World()) : Matrix{};
    for (std::size_t b = 0; b < bones.size(); ++b) {
        Frame* frame = bones[b].frame.Get();
        // Only the first three columns are kept; the fourth lane is zero so it adds nothing to the
        // blend, and row 3 carries the translation.
        const Matrix m = frame ? bones[b].offset * frame->World() * toMesh : Matrix{};
        for (int r = 0; r < 4; ++r)
            boneTransforms_[b].row[r] = Float4{m.m[r][0], m.m[r][1], m.m[r][2], 0};
    }
    D3DVECTOR* positions = mesh.PoseTargetPositions();
    D3DVECTOR* normals = mesh.PoseTargetNormals();
    const auto vertexCount = static_cast<std::uint32_t>(restPositions_.size());
    // Blocks of vertices shared out over the rasterizer's threads; each block writes only its
    // own vertices and the normals they own.
    constexpr std::uint32_t kBlock = 4096;
    // Rounded up: 10000 vertices give 3 blocks, the last covering 8192 to 9999; zero vertices give
    // no blocks.
    const int blocks = static_cast<int>((vertexCount + kBlock - 1) / kBlock);
    raster::WorkerPool::shared().run(blocks, [&](int block, int) {
        // The last block stops at vertexCount rather than at a full block.
        const std::uint32_t end = std::min(vertexCount, (static_cast<std::uint32_t>(block) + 1) * kBlock);
        for (std::uint32_t v = static_cast<std::uint32_t>(block) * kBlock; v < end; ++v)
            PoseVertex(v, positions, normals);
    });
    mesh.PoseChanged();
}

namespace {

inline D3DVECTOR Xyz(Skin::Float4 v) { return {v[0], v[1], v[2]}; }

}  // namespace

inline void Skin::PoseVertex(std::uint32_t v, D3DVECTOR* positions, D3DVECTOR* normals) const
{
    const std::uint32_t first = firstInfluence_[v], end = firstInfluence_[v + 1];
    // A vertex no bone moves gets its rest position back, along with the normals it owns.
    if (first == end) {
        positions[v] = restPositions_[v];
        for (std::uint32_t i = firstOwnedNormal_[v]; i < firstOwnedNormal_[v + 1]; ++i)
            normals[ownedNormals_[i]] = restNormals_[ownedNormals_[i]];
        return;
    }
    // The bones' rows blended by weight, four lanes at a time.
    const Affine& b0 = boneTransforms_[influences_[first].bone];
    const D3DVALUE w0 = influences_[first].weight;
    // A weighted sum of matrices is itself a matrix, so each vertex is transformed once by the
    // blend instead of once per bone.
    Float4 r0 = b0.row[0] * w0, r1 = b0.row[1] * w0, r2 = b0.row[2] * w0, r3 = b0.row[3] * w0;
    for (std::uint32_t i = first + 1; i < end; ++i) {
        const Affine& b = boneTransforms_[influences_[i].bone];
        const D3DVALUE w = influences_[i].weight;
        r0 += b.row[0] * w;
        r1 += b.row[1] * w;
        r2 += b.row[2] * w;
        r3 += b.row[3] * w;
    }
    const D3DVECTOR p = restPositions_[v];
    // Row-vector form: p' = x*r0 + y*r1 + z*r2 + r3, with the fourth lane dropped.
    positions[v] = Xyz(r0 * p.x + r1 * p.y + r2 * p.z + r3);
    // Normals turn with the blend; the renderer makes them unit length as it shades.
    for (std::uint32_t i = firstOwnedNormal_[v]; i < firstOwnedNormal_[v + 1]; ++i) {
        const D3DVECTOR n = restNormals_[ownedNormals_[i]];
        // Normals leave out r3, so the translation does not move them.
        normals[ownedNormals_[i]] = Xyz(r0 * n.x + r1 * n.y + r2 * n.z);
    }
}

void Skin::Rest(MeshBuilder& mesh) const
{
    // Same size check as Pose: a mesh whose size has changed keeps what it has.
    if (restPositions_.size() != mesh.Positions().size() || restNormals_.size() != mesh.Normals().size())
        return;
    std::copy(restPositions_.begin(), restPositions_.end(), mesh.PoseTargetPositions());
    std::copy(restNormals_.begin(), restNormals_.end(), mesh.PoseTargetNormals());
    mesh.PoseChanged();
}

}  // namespace rm
