#pragma once
// The vertex stage: a batch's vertices into clip and camera space, their normals turned, their
// colours lit, and where they land on screen. Four vertices at a time where the lighting is the
// common kind (ambient and directional lights, no highlights, full colour), one at a time
// otherwise; both give the same bits.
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

// The vertex on the device, its corner snapped to the sub-pixel grid.
ScreenVertex toScreen(const Projection& projection, const ShadedVertex& v);

// Shades the vertices [first, last) of in into the same places of shaded, screen and codes
// (outcodes).
void shadeVertices(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, ShadedVertex* shaded,
                   ScreenVertex* screen, uint8_t* codes);

}  // namespace rm::raster
