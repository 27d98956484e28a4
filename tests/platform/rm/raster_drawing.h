/*
 * Builds the default options and the one-call render that the rasterizer tests share; render
 * clears depth, then runs begin, draw per quad, finish on a fresh Renderer.
 */
#pragma once
// Drawing quads into a canvas in one render, for the rasterizer's tests.
#include <initializer_list>
#include <vector>

#include "tests/platform/rm/raster_canvas.h"

namespace rm::raster::testing {

inline RasterOptions unlit() {
  RasterOptions o;
  o.lighting = false;
  o.shades = 256;
  return o;
}

inline void render(Canvas& canvas, const RasterOptions& options, std::initializer_list<const Quad*> quads,
                   const ViewSetup* view = nullptr, ColorF ambient = {}, const std::vector<Light>& lights = {}) {
  Renderer r;
  // A null view falls back to a perspective view covering the whole canvas.
  ViewSetup v = view ? *view : perspectiveView(canvas.width, canvas.height);
  // The depth clear value depends on the depth function, so a greater-than test still lets the
  // first quad through.
  clearDepth(canvas.target(), v.viewport, depthClearValue(options.depthFunc));
  r.begin(canvas.target(), v, Mat4{}, options, ambient, lights);
  // Quads are drawn in list order, which decides the picture when depth testing is off.
  for (const Quad* q : quads) r.draw(q->batch());
  r.finish();
}

}  // namespace rm::raster::testing
