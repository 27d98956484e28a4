#pragma once
// The rasterizer's entry: one render of one viewport is begin() and a draw() per batch. The
// renderer transforms and lights vertices, culls, clips and hands triangles, lines or points to
// the fill stages. Its scratch buffers keep their capacity from frame to frame, so a steady
// scene draws without allocating.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rm/raster/clipper.h"
#include "platform/rm/raster/fragment.h"
#include "platform/rm/raster/lights.h"
#include "platform/rm/raster/mesh.h"
#include "platform/rm/raster/options.h"
#include "platform/rm/raster/projection.h"
#include "platform/rm/raster/shade_table.h"
#include "platform/rm/raster/small_triangles.h"
#include "platform/rm/raster/target.h"
#include "platform/rm/raster/triangle_setup.h"
#include "platform/rm/raster/vertex_shading.h"

namespace rm::raster {

// An area to fill with one colour and one depth before anything is drawn.
struct ClearRequest {
  BandRegion area;
  uint32_t color = 0xFF000000u;
  float depth = 1;
  // Clears the part of the area within rows [top, bottom), or all of it, in target.
  void applyTo(const RenderTarget& target, int top, int bottom) const;
  void applyTo(const RenderTarget& target) const { applyTo(target, area.top(), area.bottom()); }
};

// A solid triangle prepared for filling, with the surface it is drawn with.
struct PreparedTriangle {
  TriangleSetup setup;
  const Texture* texture = nullptr;
  float textureLod = 0;
  Material material;
  Vec3 objectOrigin;
  uint32_t lightMask = ~0u;
  BandRegion* written = nullptr;
};

// The solid triangles one batch prepared in a render, kept to be filled again in a later render
// of the same batch under the same view, options and lights without preparing them anew.
struct PreparedBatch {
  bool valid = false;
  uint32_t trianglesDrawn = 0;
  std::vector<PreparedTriangle> triangles;  // all of them, whatever the render's limit
};

class Renderer {
 public:
  // Starts drawing into target within view.viewport. worldToCamera takes world points into the
  // camera's space; lights are given in world space and moved into camera space here, in the
  // order that Batch::lightMask refers to (ambient ones in the list too).
  void begin(const RenderTarget& target, const ViewSetup& view, const Mat4& worldToCamera,
             const RasterOptions& options, const ColorF& ambient, const std::vector<Light>& worldLights);
  // Clears before the drawing of this render. Solid triangles are only prepared by draw() and
  // filled by finish(), band of rows by band of rows, each band cleared just before its
  // triangles are filled, so that the band's colour and depth stay in the cache.
  void clearFirst(const ClearRequest& clear);
  // Pixels outside limit (null: none) need not be drawn in this render: they would get the
  // values they hold. The region must outlive the render.
  void limitTo(const BandRegion* limit);
  // written, when given, grows to cover where the batch's pixels are written (it may be larger);
  // it must outlive finish(). capture, when given, keeps what the batch prepared (it must stay
  // untouched until finish()); for a batch of more than kMostTrianglesKept triangles it is only
  // emptied and left not valid. Kept triangles cost some 500 bytes each and are filled on one
  // thread, so a large batch is cheaper to draw anew, in bands, than to keep and fill again.
  static constexpr uint32_t kMostTrianglesKept = 16384;
  void draw(const Batch& batch, BandRegion* written = nullptr, PreparedBatch* capture = nullptr);
  // Fills again, within this render's limit, what a draw() of the same batch under the same
  // view, options and lights captured.
  void redraw(PreparedBatch& captured, BandRegion* written = nullptr);
  // Where the batch would pass a less-or-equal depth test against what the target holds now,
  // added to passed (a little larger, never smaller). Draws nothing and counts no triangles.
  void probe(const Batch& batch, BandRegion& passed);
  // Completes the render: what draw() prepared is filled. Call once after the last draw().
  void finish();

  // Triangles that survived culling and clipping since begin().
  uint32_t trianglesDrawn() const { return trianglesDrawn_; }
  // Covers every pixel written since begin() (it may be larger).
  const BandRegion& touched() const { return touched_; }
  const Projection& projection() const { return projection_; }

 private:
  // Takes up the batch's surface and lights and sizes codes_; returns how its vertices are
  // shaded.
  VertexShading useBatch(const Batch& batch);
  // Shades the batch's vertices [first, last) into shaded_, screen_ and codes_ (sized for the
  // batch).
  void shadeBatchVertices(const Batch& batch, const VertexShading& s, uint32_t first, uint32_t last);
  void drawTriangles(const Batch& batch);
  // a.v, b.v and c.v are the shaded vertices; the screen positions count only where the
  // outcodes are 0.
  void drawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, uint32_t oa,
                    uint32_t ob, uint32_t oc, uint8_t edgeFlags);
  // Whether the options drop a triangle of this homogeneousWinding (a NaN one always).
  bool culled(float winding) const;
  // Whether a triangle of these corners and outcodes is the common case that is prepared from
  // its shaded vertices as they are: solid, smooth, untextured, every corner with a normal,
  // wholly in view.
  bool fillsAsShaded(uint32_t outcodes, const ShadedVertex& a, const ShadedVertex& b, const ShadedVertex& c) const {
    return preparesAsShaded(outcodes) && !isZero(a.normal) && !isZero(b.normal) && !isZero(c.normal);
  }
  // The same but for the corners' normals.
  bool preparesAsShaded(uint32_t outcodes) const {
    return outcodes == 0 && options_.fill == FillMode::Solid && options_.shade != ShadeMode::Flat && !context_.texture;
  }
  ScreenVertex onScreen(const ShadedVertex& v) const { return toScreen(projection_, v); }
  // The steps of drawTriangle for a triangle that is not prepared from its shaded corners as
  // they are, on copies v of its corners.
  static Vec3 faceNormal(const ShadedVertex (&v)[3]);
  // Flat shading: the first corner's colour lit once at the face's centre, for all three.
  void lightFace(ShadedVertex (&v)[3]) const;
  // Corners without a normal take the face's, lit with it under Gouraud shading.
  void giveFaceNormal(ShadedVertex (&v)[3]) const;
  void drawCorners(const ShadedVertex (&v)[3]);                     // points
  void drawEdges(const ShadedVertex (&v)[3], uint8_t edgeFlags);    // wireframe
  // The mipmap level of a textured triangle (0 when a corner lies behind the eye).
  float textureLevel(const ShadedVertex (&v)[3]) const;
  // Prepares the triangle, cut by the clip volume where outcodes say it leaves it.
  void fillClipped(const ShadedVertex (&v)[3], uint32_t outcodes);
  void prepare(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
  // Clears what is still to be cleared and fills the solid triangles waiting, band by band.
  void fillWaiting();
  // Whether what is still to be cleared lies within the rows of the clip rectangle.
  bool clearWithinRows() const;

  // A batch filled at once is split over the worker pool's threads (renderer_bands.cpp):
  // vertices in runs, triangles sorted in runs into bands of rows, and the bands filled by
  // whichever thread is free, each by a helper renderer of its own. Every pixel sees the
  // batch's triangles in their order, so the picture is the one a single thread draws.
  void drawInBands(const Batch& batch);
  // Whether the bands keep the batch's vertices as BandVertex: every triangle wholly in view
  // is filled with interpolated colour.
  bool bandVerticesSuffice() const {
    return !context_.texture && options_.shade != ShadeMode::Flat &&
           !(options_.shade == ShadeMode::Phong && options_.lighting);
  }
  // Sorts the triangles of run `run` of `runs` into bins_ and counts those drawn. Corners: the
  // layout the batch's vertices are kept in (renderer_bands.cpp).
  template <class Corners>
  void binTriangles(const Batch& batch, const Corners& corners, int run, int runs, ClipPolygon& polygon);
  // Fills band `band` of the rows with the binned triangles, as helper.
  template <class Corners>
  void fillBand(const Batch& batch, const Corners& corners, int band, int runs, Renderer& helper) const;
  // Makes this renderer a helper of main for the batch main is drawing.
  void helpWith(const Renderer& main);
  static constexpr int kBandRows = 32;  // whole bands of the regions' rows

  RenderTarget target_;
  RasterOptions options_;
  Projection projection_;
  Mat4 worldToCamera_;
  PixelRect clip_;
  LightSet lights_;
  ShadeTable shadeTable_;
  FragmentContext context_;
  Material material_;
  uint32_t trianglesDrawn_ = 0;
  BandRegion touched_;
  std::vector<ShadedVertex> shaded_;  // one per batch vertex; reused
  // Solid triangles waiting for finish(), in drawing order: in the batch's capture, or in own_
  // when the batch keeps none. Found by index, as own_ grows while the render goes on.
  struct Job {
    std::vector<PreparedTriangle>* store;
    uint32_t index;
  };
  std::vector<Job> jobs_;
  std::vector<PreparedTriangle> own_;  // reused
  std::vector<PreparedTriangle>* store_ = &own_;  // where the batch being drawn prepares
  std::vector<PreparedTriangle*> filling_;  // finish()'s list; reused
  ClearRequest clear_;
  bool clearPending_ = false;
  ClipPolygon polygon_;
  BandRegion* written_ = nullptr;  // of the batch being drawn
  BandRegion* probing_ = nullptr;  // while probe() runs: where passing spans go
  // A batch of many triangles that keeps nothing is filled triangle by triangle as it is drawn,
  // after what waits before it: keeping hundreds of bytes per triangle until finish() would
  // cost more than the cache it saves.
  bool fillAtOnce_ = false;
  TriangleSetup atOnce_;  // reused
  std::vector<ScreenVertex> screen_;  // one per batch vertex, of shaded_; reused
  std::vector<uint8_t> codes_;        // outcode of each batch vertex; reused
  // Splitting a batch over threads: helpers per thread, triangle indexes per run and band.
  std::vector<std::unique_ptr<Renderer>> helpers_;
  std::vector<std::vector<uint32_t>> bins_;  // [run * bands_ + band]; reused
  std::vector<uint32_t> runDrawn_;           // triangles drawn of each run
  bool keepsBandVertices_ = false;                    // the batch's vertices are in bandVertices_
  std::vector<BandVertex> bandVertices_;     // reused
  VertexShading bandShading_;                // of the batch drawn in bands
  SmallTriangles small_;                     // a helper's filler of the smallest triangles
  int firstBand_ = 0, bands_ = 0;            // bands of kBandRows rows over clip_
  BandRegion helperWritten_;                 // a helper's part of the batch's written region
};

inline bool Renderer::culled(float winding) const {
  if (!(winding == winding)) return true;  // NaN from a broken transform
  const bool front = winding < 0;
  return (options_.cull == CullMode::CounterClockwise && !front) || (options_.cull == CullMode::Clockwise && front);
}

}  // namespace rm::raster
