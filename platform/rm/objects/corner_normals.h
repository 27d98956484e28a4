#pragma once
// Smooth normals for a builder's faces: each corner gets the normalised sum of the normals of
// the faces around its vertex that meet its own face at less than the crease angle, so curved
// surfaces come out smooth and boxes keep their sharp edges.
#include "platform/rm/objects/meshbuilder_impl.h"

#include <vector>

namespace rm {

// Gives every corner of faces its own normal in normals (replaced: one per corner, in face
// order). Throws std::bad_alloc before it changes anything.
void GenerateCornerNormals(const std::vector<D3DVECTOR>& positions, const std::vector<FaceRecord>& faces,
                           std::vector<FaceCorner>& corners, std::vector<D3DVECTOR>& normals);

}  // namespace rm
