#pragma once
// A skinned mesh's bones: each bone is a frame (named by the file's SkinWeights) with an offset
// matrix that takes the mesh's rest vertices into the bone's space, and the vertices it moves
// with their weights. Posing writes every vertex and normal of the mesh as the weighted blend
// of its bones' transforms:
//
//   v' = v * sum_i w_i (offset_i * boneWorld_i * inverse(meshFrameWorld))
//
// so the pose is in the mesh's own coordinates and the mesh is drawn through its frame as
// before. Weights of a vertex are normalised to add up to 1 (negative weights count as 0);
// a vertex no bone moves, or whose weights add up to 0, stays at rest; a bone whose frame is
// missing or gone holds its vertices at rest. Normals turn with the blended matrix (the
// renderer makes them unit length as it shades). Large meshes are posed on the rasterizer's
// threads.

#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/matrix.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rm {

class MeshBuilder;

struct Bone {
    std::string frameName;
    WeakRef<Frame> frame;
    Matrix offset;
    std::vector<DWORD> vertices;  // indexes into the mesh's positions
    std::vector<D3DVALUE> weights;
};

class Skin {
public:
    // Four floats worked on as one (the blend of a vertex's bones runs on whole rows).
    using Float4 = D3DVALUE __attribute__((vector_size(16)));

    std::vector<Bone> bones;
    WeakRef<Frame> meshFrame;  // the frame the mesh was read in; empty: the mesh's coordinates are the world's

    // Takes the mesh's present positions and normals as the rest pose and builds the tables the
    // pose is blended from. Called once the bones are bound; the mesh must not change size after.
    void Bind(const MeshBuilder& mesh);
    // Writes the pose of the bones' present transforms into the mesh.
    void Pose(MeshBuilder& mesh);
    // Writes the rest pose back.
    void Rest(MeshBuilder& mesh) const;
    const std::vector<D3DVECTOR>& RestPositions() const { return restPositions_; }
    const std::vector<D3DVECTOR>& RestNormals() const { return restNormals_; }

private:
    struct Influence {
        std::uint32_t bone;
        D3DVALUE weight;
    };
    // A bone's transform as its four rows (the last lane unused): p' = x row0 + y row1 + z row2 + row3.
    struct Affine {
        Float4 row[4];
    };

    std::vector<D3DVECTOR> restPositions_, restNormals_;
    std::vector<std::uint32_t> firstInfluence_;  // per vertex, into influences_; one more at the end
    std::vector<Influence> influences_;
    void PoseVertex(std::uint32_t v, D3DVECTOR* positions, D3DVECTOR* normals) const;

    std::vector<std::uint32_t> firstOwnedNormal_;  // per vertex, into ownedNormals_; one more at the end
    std::vector<std::uint32_t> ownedNormals_;      // the normals each vertex turns
    std::vector<Affine> boneTransforms_;           // per bone; refilled by every pose
};

}  // namespace rm
