#pragma once
// Animation sets as X-format files carry them: each animation drives one frame through keys
// (rotation, scale, position or whole matrices) at times in ticks. Evaluating a set at a time
// sets the local transforms of the frames its animations are bound to.
//
//   Rotation keys are quaternions w, x, y, z as the files store them; their rotation matrix is
//   RotationFromKey. Between keys: rotations turn the shortest way (spherical), scales and
//   positions move linearly, and matrix keys blend entry by entry (component-wise linear).
//   An animation without a kind of key takes that part from the frame's rest transform (the
//   one it had when loaded): its scale (row lengths), its turn, its origin (row 3).
//   Outside its keys an open animation holds its first or last key; a closed one wraps around
//   the span from its first key to its last.

#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/matrix.h"

#include <string>
#include <vector>

namespace rm {

struct Quaternion {
    D3DVALUE w = 1, x = 0, y = 0, z = 0;
};

// The rotation (row vectors) a file's quaternion key stands for; a zero quaternion gives none.
Matrix RotationFromKey(Quaternion q);
// From a to b by t in [0, 1], the shorter way round.
Quaternion Slerp(Quaternion a, Quaternion b, D3DVALUE t);

struct RotationKey {
    DWORD time = 0;
    Quaternion value;
};
struct VectorKey {
    DWORD time = 0;
    D3DVECTOR value;
};
struct MatrixKey {
    DWORD time = 0;
    Matrix value;
};

struct Animation {
    std::string frameName;     // as the file names it
    WeakRef<Frame> frame;      // the frame driven; empty when the file has no such frame
    Matrix rest;               // that frame's transform when loaded
    std::vector<RotationKey> rotations;
    std::vector<VectorKey> scales;
    std::vector<VectorKey> positions;
    std::vector<MatrixKey> matrices;  // when present, the other kinds are not used
    bool closed = true;               // AnimationOptions: wraps (closed) or holds (open)
    bool splinePositions = false;     // AnimationOptions' position quality, kept for saving

    bool HasKeys() const { return !rotations.empty() || !scales.empty() || !positions.empty() || !matrices.empty(); }
    DWORD LastTime() const;
    // Sorts every key list by time (equal times keep their order).
    void SortKeys();
    // The frame's local transform at time (ticks).
    Matrix At(double ticks) const;
};

struct AnimationSet {
    std::string name;
    std::vector<Animation> animations;
    double ticksPerSecond = 0;  // set by the loader, never 0 afterwards

    // The time of the last key of any animation, in ticks and in seconds.
    DWORD LastTime() const;
    double Seconds() const { return LastTime() / ticksPerSecond; }
    // Sets every bound frame's transform to its value at seconds; RestFrames puts them back.
    void Pose(double seconds) const;
    void RestFrames() const;
};

}  // namespace rm
