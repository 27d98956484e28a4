#pragma once
// The vertex stage: a batch's vertices into clip and camera space, their normals turned, their
// colours lit, and where they land on screen. Four or eight vertices at a time where the lighting
// is the common kind (ambient and directional lights, no highlights, full colour), one at a time
// otherwise; all give the same bits.
#include <cstdint>

#include "platform/rm/raster/clipper.h"
#include "platform/rm/raster/fragment.h"
#include "platform/rm/raster/lights.h"
#include "platform/rm/raster/mesh.h"
#include "platform/rm/raster/projection.h"

namespace rm::raster {

struct VertexShading {
  Mat4 modelToClip, modelToCamera;
  Mat4 inverse;  // of modelToCamera: normals go through its transpose
  const Projection* projection = nullptr;
  const LightSet* lights = nullptr;
  const Material* material = nullptr;
  Vec3 objectOrigin;    // camera space
  bool lit = false;     // lighting at the vertices
  bool mono = false;
};

// What a large batch filled in bands keeps of a vertex when its triangles are filled with
// interpolated colour: enough to cull a triangle, find its pixels and fill it, in a fifth of the
// memory of a ShadedVertex and a ScreenVertex. The few triangles that need more (cut by the
// clip volume, a corner without a normal) shade their corners again with shadeVertex, which
// gives the same bits.
struct BandVertex {
  float clipX = 0, clipY = 0, clipW = 0;  // what homogeneousWinding reads of the clip position
  int32_t gridX = ScreenVertex::kOffGrid, gridY = 0;
  float z = 0;
  float color255[3] = {};
  bool hasNormal = false;
  // The corner, depth and colour that filling a triangle of interpolated colour reads.
  ScreenVertex screen() const {
    ScreenVertex s;
    s.z = z;
    s.gridX = gridX;
    s.gridY = gridY;
    s.hasColor255 = true;
    s.color255[0] = color255[0];
    s.color255[1] = color255[1];
    s.color255[2] = color255[2];
    return s;
  }
};

// The vertex on the device, its corner snapped to the sub-pixel grid.
ScreenVertex toScreen(const Projection& projection, const ShadedVertex& v);

// Shades the vertices [first, last) of in into the same places of shaded, screen and codes
// (outcodes).
void shadeVertices(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, ShadedVertex* shaded,
                   ScreenVertex* screen, uint8_t* codes);
// The same for the vertices [first, last) kept as BandVertex.
void shadeVertices(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, BandVertex* out,
                   uint8_t* codes);
// One vertex; screen.v points to out.
void shadeVertex(const Vertex& in, const VertexShading& s, ShadedVertex& out, ScreenVertex& screen, uint8_t& code);

}  // namespace rm::raster
