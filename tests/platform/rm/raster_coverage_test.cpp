// The rasterizer on its own: plain structs in, pixels out. Coverage.
#include <gtest/gtest.h>

#include <random>

#include "platform/rm/raster/cpu_features.h"
#include "platform/rm/raster/row_spans.h"
#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterCoverage, TwoTrianglesOfASquareCoverEveryPixelOnce) {
  // Pixel-aligned corners put many pixel centres exactly on the shared diagonal.
  Vertex v[4] = {{{-1, 1, 5}, {}, {}, {1, 1, 1}}, {{1, 1, 5}, {}, {}, {1, 1, 1}},
                 {{1, -1, 5}, {}, {}, {1, 1, 1}}, {{-1, -1, 5}, {}, {}, {1, 1, 1}}};
  uint32_t first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
  ViewSetup view;
  view.viewport = {0, 0, 40, 40};
  view.projection = ProjectionKind::Orthographic;
  view.left = view.bottom = -2;
  view.right = view.top = 2;
  int total = 0;
  std::vector<int> hits(40 * 40, 0);
  for (const uint32_t* tri : {first, second}) {
    Canvas canvas(40, 40);
    Renderer r;
    r.begin(canvas.target(), view, Mat4{}, unlit(), {}, {});
    Batch b;
    b.vertices = v;
    b.vertexCount = 4;
    b.indices = tri;
    b.indexCount = 3;
    r.draw(b);
    r.finish();
    for (int i = 0; i < 40 * 40; ++i)
      if ((canvas.color[i] & 0xFFFFFF) == 0xFFFFFF) ++hits[i], ++total;
  }
  EXPECT_EQ(total, 20 * 20);
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 30; ++x) EXPECT_EQ(hits[y * 40 + x], 1) << x << "," << y;
}

TEST(RasterCoverage, JitteredMeshCoversEveryPixelOnce) {
  // A grid of points moved by random sub-pixel amounts, each cell split into two triangles of
  // either winding: every pixel centre inside the grid belongs to exactly one triangle, whatever
  // the slopes, also along the outer rows and columns that wide spans cross. Cells of 13 pixels
  // are walked row by row; cells of under two pixels are worked out pixel by pixel.
  constexpr int kSize = 96, kCells = 6;
  for (const float cell : {13.3f, 1.7f}) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-cell * 0.23f, cell * 0.23f);
    ShadedVertex shaded;
    ScreenVertex grid[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j)
      for (int i = 0; i <= kCells; ++i) {
        bool border = i == 0 || j == 0 || i == kCells || j == kCells;
        float x = 8.0f + i * cell + (border ? 0 : jitter(random)), y = 8.0f + j * cell + (border ? 0 : jitter(random));
        grid[j][i] = {x, y, 0.5f, 1, &shaded};
      }
    RasterOptions options = unlit();
    options.depthTest = false;
    std::vector<int> hits(kSize * kSize, 0);
    Canvas canvas(kSize, kSize);
    FragmentContext ctx;
    ctx.target = canvas.target();
    ctx.clip = {0, 0, kSize, kSize};
    ctx.options = &options;
    auto fill = [&](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
      std::fill(canvas.color.begin(), canvas.color.end(), 0xFF000000u);
      fillTriangle(a, b, c, ctx);
      for (int k = 0; k < kSize * kSize; ++k) hits[k] += canvas.color[k] != 0xFF000000u;
    };
    shaded.diffuse = {1, 1, 1};
    for (int j = 0; j < kCells; ++j)
      for (int i = 0; i < kCells; ++i) {
        const ScreenVertex &p = grid[j][i], &q = grid[j][i + 1], &r = grid[j + 1][i + 1], &s = grid[j + 1][i];
        if ((i + j) % 2) {
          fill(p, q, r);
          fill(s, r, p);  // the other winding
        } else {
          fill(p, q, s);
          fill(q, r, s);
        }
      }
    const float inner0 = 8.0f, inner1 = 8.0f + kCells * cell;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        float cx = x + 0.5f, cy = y + 0.5f;
        int expected = cx > inner0 && cx < inner1 && cy > inner0 && cy < inner1 ? 1 : 0;
        ASSERT_EQ(hits[y * kSize + x], expected) << x << "," << y << " cell " << cell;
      }
  }
}

TEST(RasterCoverage, TouchedAreaHoldsEveryWrittenPixelAndLittleElse) {
  // Random triangles at every instruction-set level: each pixel that changed lies in the area the
  // render reports (cleared and presented from it later), and a slanted triangle's area stays
  // well under its bounding box.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(-1.4f, 1.4f);
  ViewSetup view;
  view.viewport = {3, 5, 77, 70};
  view.projection = ProjectionKind::Orthographic;
  view.left = view.bottom = -1;
  view.right = view.top = 1;
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
    capSimdLevel(level);
    for (int round = 0; round < 20; ++round) {
      Vertex v[3];
      for (Vertex& corner : v) corner = {{coordinate(random), coordinate(random), 5}, {}, {}, {1, 1, 1}};
      const uint32_t indices[3] = {0, 1, 2}, reversed[3] = {0, 2, 1};
      Canvas canvas(80, 72);
      Renderer r;
      RasterOptions options = unlit();
      options.cull = CullMode::None;
      r.begin(canvas.target(), view, Mat4{}, options, {}, {});
      Batch b;
      b.vertices = v;
      b.vertexCount = 3;
      b.indices = round % 2 ? indices : reversed;
      b.indexCount = 3;
      r.draw(b);
      r.finish();
      int written = 0, area = 0;
      r.touched().forEachRect([&](const PixelRect& rect) { area += rect.width() * rect.height(); });
      for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x) {
          if (canvas.at(x, y) == 0) continue;
          ++written;
          bool inside = false;
          r.touched().forEachRect([&](const PixelRect& rect) {
            inside |= x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
          });
          ASSERT_TRUE(inside) << x << "," << y << " level " << static_cast<int>(level);
        }
      if (written > 400) {
        EXPECT_LT(area, 2 * written + 8 * 80) << "level " << static_cast<int>(level);
      }
    }
  }
  capSimdLevel(SimdLevel::Avx512);
}

// Checks walkRows at every level on the triangle with corners (X, Y) in sixteenths of a pixel,
// through a window of 30 x 150 pixels walked in runs of random lengths: each row's span must
// hold exactly the pixel centres on the inner side of all three edges (top-left rule).
void expectRowWalksFollowEdges(int64_t (&X)[3], int64_t (&Y)[3], const PixelRect& box, std::mt19937& random) {
  const int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return;
  if (area < 0) std::swap(X[1], X[2]), std::swap(Y[1], Y[2]);
  Edge edges[3];
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    Edge& e = edges[i];
    e.a = -(Y[j] - Y[i]);
    e.b = X[j] - X[i];
    e.c = -e.a * X[i] - e.b * Y[i];
    e.bias = (e.a == 0 && e.b > 0) || e.a > 0 ? 0 : 1;
  }
  auto inside = [&](int x, int y) {
    for (const Edge& e : edges)
      if (e.a * (16 * x + 8) + e.b * (16 * y + 8) + e.c - e.bias < 0) return false;
    return true;
  };
  for (SimdLevel level : {SimdLevel::Sse2, SimdLevel::Avx512}) {
    capSimdLevel(level);
    EdgeWalk walks[3] = {{edges[0], box.top}, {edges[1], box.top}, {edges[2], box.top}};
    RowSpans spans;
    for (int y = box.top; y < box.bottom; y += spans.count) {
      walkRows(walks, box, nullptr, y, std::min<int>(1 + random() % RowSpans::kMaxRows, box.bottom - y), spans);
      for (int i = 0; i < spans.count; ++i)
        for (int x = box.left; x < box.right; ++x)
          ASSERT_EQ(x >= spans.first[i] && x <= spans.hi[i], inside(x, y + i))
              << "corners " << X[0] << "," << Y[0] << " " << X[1] << "," << Y[1] << " " << X[2] << "," << Y[2]
              << " level " << static_cast<int>(level) << " pixel " << x << "," << y + i;
    }
  }
  capSimdLevel(SimdLevel::Avx512);
}

TEST(RasterCoverage, RowWalksTakeInThePixelsTheEdgeFunctionsTakeIn) {
  std::mt19937 random(11);
  // Random triangles from slivers to ones far larger than any screen.
  const int64_t scales[] = {3, 40, 900, 60000, 16000000};  // sixteenths of a pixel
  for (int trial = 0; trial < 1500; ++trial) {
    std::uniform_int_distribution<int64_t> coordinate(-scales[trial % 5], scales[trial % 5]);
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) X[i] = 400 + coordinate(random), Y[i] = 400 + coordinate(random);
    if (trial % 3 == 0)  // corners on pixel centres
      for (int i = 0; i < 3; ++i) X[i] = X[i] / 16 * 16 + 8, Y[i] = Y[i] / 16 * 16 + 8;
    if (trial % 7 == 0) Y[1] = Y[0];  // an edge level with the rows
    const int left = static_cast<int>(random() % 40), top = static_cast<int>(random() % 40);
    expectRowWalksFollowEdges(X, Y, {left, top, left + 30, top + 150}, random);
  }
  // Edges through a pixel centre every few rows, at every whole-pixel slope up to 130 rows per
  // pixel: where the walk wraps exactly onto a centre, the rounding of a quotient shows.
  for (int64_t rows = 1; rows <= 130; ++rows)
    for (int64_t pixels : {-3, -1, 1, 2}) {
      int64_t X[3] = {8 + 16 * 12, 8 + 16 * (12 + pixels), 8 + 16 * 40}, Y[3] = {8, 8 + 16 * rows, 8 + 16 * 200};
      expectRowWalksFollowEdges(X, Y, {0, 0, 30, 150}, random);
    }
}

}  // namespace
}  // namespace rm::raster
