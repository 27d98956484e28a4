// The rasterizer on its own: plain structs in, pixels out. Fill.
#include <gtest/gtest.h>

#include <random>

#include "platform/rm/raster/cpu_features.h"
#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterFill, FlatGouraudWireframeAndPointsDiffer) {
  // A square lit by a point light near its top-left corner, with per-corner normals.
  Quad q(0, 0, 5, 2, {1, 1, 1});
  std::vector<Light> lights(1);
  lights[0].kind = LightKind::Point;
  lights[0].position = {-2, 2, 3};
  RasterOptions o;
  o.shades = 256;
  struct Mode {
    FillMode fill;
    ShadeMode shade;
  } modes[] = {{FillMode::Solid, ShadeMode::Flat}, {FillMode::Solid, ShadeMode::Gouraud},
               {FillMode::Solid, ShadeMode::Phong}, {FillMode::Wireframe, ShadeMode::Gouraud},
               {FillMode::Points, ShadeMode::Gouraud}};
  std::vector<Canvas> out;
  for (const Mode& m : modes) {
    o.fill = m.fill;
    o.shade = m.shade;
    Canvas c(64, 64);
    render(c, o, {&q}, nullptr, {0.1f, 0.1f, 0.1f}, lights);
    out.push_back(c);
  }
  const char* names[] = {"flat", "gouraud", "phong", "wireframe", "points"};
  for (size_t i = 0; i < out.size(); ++i) out[i].dump(std::string("raster_") + names[i]);
  auto covered = [](const Canvas& c) { return c.width * c.height - c.count(kBlack); };
  // Flat: one colour over the face; Gouraud and Phong: a gradient, Phong's highlight differs.
  EXPECT_EQ(out[0].distinct().size(), 2u);
  EXPECT_GT(out[1].distinct().size(), 20u);
  EXPECT_NE(out[1].color, out[2].color);
  EXPECT_EQ(covered(out[0]), covered(out[1]));
  EXPECT_LT(covered(out[3]), covered(out[1]) / 4);
  EXPECT_GT(covered(out[3]), covered(out[4]));
  EXPECT_EQ(covered(out[4]), 4);  // the four corners (shared ones drawn twice)
  // Wireframe outlines the square without its diagonal: the centre stays empty.
  EXPECT_EQ(out[3].at(32, 32), kBlack);
}
TEST(RasterFill, FastAndGeneralPathsDrawTheSamePixels) {
  // The general path works a pixel at a time; the fast ones four, eight or sixteen at a time
  // with depth and without.
  Quad q(0.1f, -0.2f, 5, 2.3f, {1, 1, 1});
  q.v[0].color = {1, 0, 0.2f}, q.v[1].color = {0, 1, 0.5f}, q.v[2].color = {0.3f, 0.2f, 1};
  Quad behind(0.3f, 0.1f, 7, 1.5f, {0.2f, 0.9f, 0.4f});
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
    capSimdLevel(level);
    for (uint32_t shades : {256u, 8u, 64u}) {  // none, few (looked up), many (worked out)
      const bool post = shades != 256;
      RasterOptions fast = unlit();
      fast.shade = ShadeMode::Gouraud;
      fast.shades = shades;
      fast.dither = post;
      RasterOptions general = fast;
      general.depthFunc = DepthFunc::Less;  // same result on a cleared buffer, other path
      RasterOptions noDepth = fast;
      noDepth.depthTest = false;
      Canvas a(61, 37), b(61, 37), c(61, 37);
      render(a, fast, {&q, &behind});
      render(b, general, {&q, &behind});
      render(c, noDepth, {&behind, &q});
      EXPECT_GT(a.distinct().size(), 4u);
      EXPECT_EQ(a.color, b.color) << "shades " << shades << " level " << static_cast<int>(level);
      EXPECT_EQ(a.color, c.color) << "shades " << shades << " level " << static_cast<int>(level);
    }
  }
  capSimdLevel(SimdLevel::Avx512);
}

TEST(RasterFill, BatchesFilledAtOnceOrKeptGiveTheSamePicture) {
  // A batch of many triangles that keeps nothing is filled as it is drawn, one that keeps its
  // triangles is filled band by band at the end; small batches before and after it wait for
  // the end either way. The picture, depths and count are the same, with depth test and without
  // (where the drawing order shows), and triangles of a fine mesh smaller than a pixel leave no
  // hole: they are dropped only where they hold no pixel centre. A batch too large to keep is
  // drawn as one that keeps nothing, and its capture is left empty and not valid.
  constexpr int kSize = 80;
  // 2 * 72 * 72 triangles, about a third of a pixel each, are kept; 2 * 96 * 96 are too many.
  static_assert(2 * 72 * 72 <= Renderer::kMostTrianglesKept && 2 * 96 * 96 > Renderer::kMostTrianglesKept);
  for (const int kCells : {72, 96}) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> jitter(-0.004f, 0.004f), shade(0, 1);
    std::vector<Vertex> vertices;
    for (int j = 0; j <= kCells; ++j)
      for (int i = 0; i <= kCells; ++i) {
        const bool border = i == 0 || j == 0 || i == kCells || j == kCells;
        const float x = -0.9f + 1.8f * i / kCells + (border ? 0 : jitter(random));
        const float y = 0.9f - 1.8f * j / kCells + (border ? 0 : jitter(random));
        vertices.push_back({{x, y, 5 + 0.5f * x}, {0, 0, -1}, {}, {shade(random), shade(random), shade(random)}});
      }
    std::vector<uint32_t> indices;
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i) {
        const uint32_t a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 2, d = a + kCells + 1;
        indices.insert(indices.end(), {a, b, c, a, c, d});
      }
    Batch mesh;
    mesh.vertices = vertices.data();
    mesh.vertexCount = static_cast<uint32_t>(vertices.size());
    mesh.indices = indices.data();
    mesh.indexCount = static_cast<uint32_t>(indices.size());
    Quad before(-0.3f, 0.2f, 4.8f, 0.5f, {1, 0, 0}), after(0.4f, -0.3f, 5.1f, 0.4f, {0, 0, 1});
    for (bool depthTest : {true, false}) {
      RasterOptions options = unlit();
      options.shade = ShadeMode::Gouraud;
      options.depthTest = depthTest;
      Canvas pictures[2] = {Canvas(kSize, kSize), Canvas(kSize, kSize)};
      uint32_t drawn[2] = {};
      for (int keep = 0; keep < 2; ++keep) {
        Canvas& canvas = pictures[keep];
        Renderer r;
        const ViewSetup view = perspectiveView(kSize, kSize);
        r.begin(canvas.target(), view, Mat4{}, options, {}, {});
        ClearRequest clear;
        clear.area.add(view.viewport);
        clear.color = 0xFF000000u;
        r.clearFirst(clear);
        PreparedBatch kept;
        r.draw(before.batch());
        if (keep) kept.triangles.resize(3);  // from an earlier render
        r.draw(mesh, nullptr, keep ? &kept : nullptr);
        r.draw(after.batch());
        r.finish();
        drawn[keep] = r.trianglesDrawn();
        if (keep) {
          const bool large = 2 * kCells * kCells > static_cast<int>(Renderer::kMostTrianglesKept);
          EXPECT_EQ(kept.valid, !large);
          if (large) {
            EXPECT_EQ(kept.triangles.capacity(), 0u);
          }
        }
      }
      if (kCells == 72) pictures[0].dump(depthTest ? "at_once_depth" : "at_once");
      EXPECT_EQ(pictures[0].color, pictures[1].color) << "depth test " << depthTest;
      EXPECT_EQ(pictures[0].depth, pictures[1].depth) << "depth test " << depthTest;
      EXPECT_EQ(drawn[0], drawn[1]);
      EXPECT_EQ(drawn[0], 2u * kCells * kCells + 4);
      // The mesh covers its square without a hole: no background pixel inside it.
      // At its depth the view is about 5 units wide: the mesh's 1.8 units span some 27 pixels.
      for (int y = 30; y < 50; ++y)
        for (int x = 30; x < 50; ++x) ASSERT_NE(pictures[0].at(x, y), kBlack) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace rm::raster
