// A large batch drawn by several threads. Three loops over the worker pool: the vertices are
// shaded in runs; the triangles are culled and sorted, in runs, into bands of rows by the rows
// they may cover (each run keeps its own bins, in the batch's order); then each band is filled by
// one thread, which takes the bins of every run in turn. A pixel belongs to one band, so it sees
// the batch's triangles in their order and gets the value a single thread would give it.
#include <algorithm>
#include <cmath>

#include "platform/rm/raster/renderer.h"
#include "platform/rm/raster/triangle_setup.h"
#include "platform/rm/raster/worker_pool.h"

namespace rm::raster {

namespace {

constexpr uint32_t kVertexRun = 8192;
// Marks a binned triangle that is wholly in view and smooth: it is filled from its screen
// vertices without going through culling and clipping again.
constexpr uint32_t kReadyToFill = SmallTriangles::kReadyToFill;

// The three corners of a triangle shaded in full, for triangles that need more than a
// BandVertex holds.
struct ShadedCorners {
  ShadedVertex shaded[3];
  ScreenVertex screen[3];
  uint8_t codes[3];
  ShadedCorners(const Batch& batch, const uint32_t (&index)[3], const VertexShading& s) {
    for (int k = 0; k < 3; ++k) shadeVertex(batch.vertices[index[k]], s, shaded[k], screen[k], codes[k]);
  }
  ShadedCorners(const ShadedCorners&) = delete;  // screen[k].v points into it
  ShadedCorners& operator=(const ShadedCorners&) = delete;
};

// The batch's vertices as the bands keep them, in one of two layouts with the same few
// questions: in full (ShadedVertex and ScreenVertex), or as BandVertex, whose triangles shade
// their corners again in full where they need more.
struct FullCorners {
  const ShadedVertex* shaded;
  const ScreenVertex* screen;
  const uint8_t* codes;
  float winding(const uint32_t (&i)[3]) const {
    return homogeneousWinding(shaded[i[0]].clip, shaded[i[1]].clip, shaded[i[2]].clip);
  }
  bool haveNormals(const uint32_t (&i)[3]) const {
    return !isZero(shaded[i[0]].normal) && !isZero(shaded[i[1]].normal) && !isZero(shaded[i[2]].normal);
  }
  auto snapped(const uint32_t (&i)[3]) const { return snapTriangle(screen[i[0]], screen[i[1]], screen[i[2]]); }
  const ScreenVertex& corner(uint32_t i) const { return screen[i]; }
  // f(screen corners, whose v are the shaded ones, and their outcodes).
  template <class F>
  void inFull(const uint32_t (&i)[3], F&& f) const {
    f(screen[i[0]], screen[i[1]], screen[i[2]], codes[i[0]], codes[i[1]], codes[i[2]]);
  }
};

struct LeanCorners {
  const BandVertex* vertices;
  const Batch& batch;
  const VertexShading& shading;
  float winding(const uint32_t (&i)[3]) const {
    const BandVertex &a = vertices[i[0]], &b = vertices[i[1]], &c = vertices[i[2]];
    return homogeneousWinding({a.clipX, a.clipY, 0, a.clipW}, {b.clipX, b.clipY, 0, b.clipW}, {c.clipX, c.clipY, 0, c.clipW});
  }
  bool haveNormals(const uint32_t (&i)[3]) const {
    return vertices[i[0]].hasNormal && vertices[i[1]].hasNormal && vertices[i[2]].hasNormal;
  }
  auto snapped(const uint32_t (&i)[3]) const {
    const BandVertex &a = vertices[i[0]], &b = vertices[i[1]], &c = vertices[i[2]];
    return snapTriangle<int32_t>(a.gridX, a.gridY, b.gridX, b.gridY, c.gridX, c.gridY);
  }
  ScreenVertex corner(uint32_t i) const { return vertices[i].screen(); }
  template <class F>
  void inFull(const uint32_t (&i)[3], F&& f) const {
    const ShadedCorners k(batch, i, shading);
    f(k.screen[0], k.screen[1], k.screen[2], k.codes[0], k.codes[1], k.codes[2]);
  }
};

// The bands a snapped triangle's pixels lie in (centres: the pixel centres within its corners'
// box), false when no pixel centre lies within its box.
bool bandsOf(const PixelRect& centres, const PixelRect& clip, int firstBand, int rows, int& from, int& to) {
  const PixelRect box = intersect(centres, clip);
  if (box.empty()) return false;
  from = box.top / rows - firstBand;
  to = (box.bottom - 1) / rows - firstBand;
  return true;
}

}  // namespace

void Renderer::drawInBands(const Batch& batch) {
  if (clip_.empty() || !batch.vertices || !batch.indices || batch.vertexCount == 0) {
    fillWaiting();  // the clear left to the bands
    return;
  }
  WorkerPool& pool = WorkerPool::shared();
  bandShading_ = useBatch(batch);
  keepsBandVertices_ = bandVerticesSuffice();
  if (keepsBandVertices_) {
    bandVertices_.resize(batch.vertexCount);
  } else {
    shaded_.resize(batch.vertexCount);
    screen_.resize(batch.vertexCount);
  }
  const int vertexRuns = static_cast<int>((batch.vertexCount + kVertexRun - 1) / kVertexRun);
  pool.run(vertexRuns, [&](int run, int) {
    const uint32_t first = static_cast<uint32_t>(run) * kVertexRun, last = std::min(batch.vertexCount, first + kVertexRun);
    if (keepsBandVertices_)
      shadeVertices(batch.vertices, first, last, bandShading_, bandVertices_.data(), codes_.data());
    else
      shadeBatchVertices(batch, bandShading_, first, last);
  });

  const int threads = pool.threads();
  while (static_cast<int>(helpers_.size()) < threads) helpers_.push_back(std::make_unique<Renderer>());
  for (int i = 0; i < threads; ++i) helpers_[static_cast<std::size_t>(i)]->helpWith(*this);
  firstBand_ = clip_.top / kBandRows;
  bands_ = (clip_.bottom + kBandRows - 1) / kBandRows - firstBand_;
  const int runs = 4 * threads;
  bins_.resize(static_cast<std::size_t>(runs * bands_));
  runDrawn_.assign(static_cast<std::size_t>(runs), 0);
  auto binAndFill = [&](const auto& corners) {
    pool.run(runs, [&](int run, int slot) {
      binTriangles(batch, corners, run, runs, helpers_[static_cast<std::size_t>(slot)]->polygon_);
    });
    pool.run(bands_, [&](int band, int slot) { fillBand(batch, corners, band, runs, *helpers_[static_cast<std::size_t>(slot)]); });
  };
  if (keepsBandVertices_)
    binAndFill(LeanCorners{bandVertices_.data(), batch, bandShading_});
  else
    binAndFill(FullCorners{shaded_.data(), screen_.data(), codes_.data()});

  for (int i = 0; i < threads; ++i) {
    Renderer& helper = *helpers_[static_cast<std::size_t>(i)];
    if (context_.touched) touched_.add(helper.touched_);
    if (written_) written_->add(helper.helperWritten_);
  }
  for (uint32_t drawn : runDrawn_) trianglesDrawn_ += drawn;
  clearPending_ = false;  // the bands cleared their rows
}

void Renderer::helpWith(const Renderer& main) {
  target_ = main.target_;
  options_ = main.options_;
  projection_ = main.projection_;
  worldToCamera_ = main.worldToCamera_;
  lights_ = main.lights_;
  shadeTable_ = main.shadeTable_;
  material_ = main.material_;
  context_ = main.context_;
  context_.options = &options_;
  context_.shades = &shadeTable_;
  context_.lights = &lights_;
  context_.material = &material_;
  touched_.clear();
  helperWritten_.clear();
  context_.touched = main.context_.touched ? &touched_ : nullptr;
  written_ = main.written_ ? &helperWritten_ : nullptr;
  fillAtOnce_ = true;
  probing_ = nullptr;
  trianglesDrawn_ = 0;
}

template <class Corners>
void Renderer::binTriangles(const Batch& batch, const Corners& corners, int run, int runs, ClipPolygon& polygon) {
  const uint64_t triangles = batch.indexCount / 3;
  const uint32_t first = static_cast<uint32_t>(triangles * static_cast<uint64_t>(run) / static_cast<uint64_t>(runs));
  const uint32_t last = static_cast<uint32_t>(triangles * static_cast<uint64_t>(run + 1) / static_cast<uint64_t>(runs));
  std::vector<uint32_t>* bins = &bins_[static_cast<std::size_t>(run * bands_)];
  for (int b = 0; b < bands_; ++b) bins[b].clear();
  // The band of a row, from a pixel y a sixteenth further out (snapping may move an edge by a
  // thirty-second), within the clip rectangle.
  const float topRow = static_cast<float>(clip_.top), lastRow = static_cast<float>(clip_.bottom - 1);
  auto bandOf = [&](float y) {
    float row = std::floor(y);
    if (!(row >= topRow)) row = topRow;  // NaN too
    if (row > lastRow) row = lastRow;
    return static_cast<int>(row) / kBandRows - firstBand_;
  };
  // A triangle that is not filled as it stands: its bands from its screen corners, or from the
  // polygon the clip volume cuts out of it; false when nothing of it is left.
  auto bandsOfRest = [&](const ShadedVertex& a, const ShadedVertex& b, const ShadedVertex& c, const ScreenVertex& sa,
                         const ScreenVertex& sb, const ScreenVertex& sc, uint32_t outcodes, int& from, int& to) {
    float top, bottom;
    if (outcodes == 0) {
      top = std::min({sa.y, sb.y, sc.y});
      bottom = std::max({sa.y, sb.y, sc.y});
    } else {
      polygon.setTriangle(a, b, c);
      polygon.clip(outcodes);
      if (polygon.size() < 3) return false;
      top = bottom = onScreen(polygon[0]).y;
      for (int i = 1; i < polygon.size(); ++i) {
        const float y = onScreen(polygon[i]).y;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    constexpr float kMargin = 1.0f / 16;
    from = bandOf(top - kMargin);
    to = bandOf(bottom + kMargin);
    return true;
  };
  uint32_t drawn = 0;
  for (uint32_t t = first; t < last; ++t) {
    const uint32_t index[3] = {batch.indices[3 * t], batch.indices[3 * t + 1], batch.indices[3 * t + 2]};
    const uint32_t i0 = index[0], i1 = index[1], i2 = index[2];
    if (i0 >= batch.vertexCount || i1 >= batch.vertexCount || i2 >= batch.vertexCount) continue;
    const uint32_t oa = codes_[i0], ob = codes_[i1], oc = codes_[i2];
    if (oa & ob & oc) continue;
    const float winding = corners.winding(index);
    if (culled(winding) || winding == 0) continue;  // a solid fill draws nothing of an edge-on one
    int firstBand, lastBand;
    uint32_t entry = t;
    if (preparesAsShaded(oa | ob | oc) && corners.haveNormals(index)) {
      // Filled from the screen vertices as they are: its pixels are known now.
      ++drawn;
      if (!bandsOf(corners.snapped(index).centres, clip_, firstBand_, kBandRows, firstBand, lastBand)) continue;
      entry |= kReadyToFill;
    } else {
      bool left = false;
      corners.inFull(index, [&](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, uint32_t, uint32_t,
                                uint32_t) {
        left = bandsOfRest(*a.v, *b.v, *c.v, a, b, c, oa | ob | oc, firstBand, lastBand);
      });
      if (!left) continue;
      ++drawn;
    }
    for (int band = firstBand; band <= lastBand; ++band) bins[band].push_back(entry);
  }
  runDrawn_[static_cast<std::size_t>(run)] = drawn;
}

template <class Corners>
void Renderer::fillBand(const Batch& batch, const Corners& corners, int band, int runs, Renderer& helper) const {
  PixelRect rows = clip_;
  rows.top = std::max(clip_.top, (firstBand_ + band) * kBandRows);
  rows.bottom = std::min(clip_.bottom, (firstBand_ + band + 1) * kBandRows);
  helper.clip_ = rows;
  helper.context_.clip = rows;
  if (clearPending_) clear_.applyTo(target_, rows.top, rows.bottom);
  helper.context_.written = helper.written_;
  const bool small = keepsBandVertices_ && helper.small_.begin(helper.context_);
  for (int run = 0; run < runs; ++run) {
    const std::vector<uint32_t>& bin = bins_[static_cast<std::size_t>(run * bands_ + band)];
    const uint32_t count = static_cast<uint32_t>(bin.size());
    for (uint32_t k = 0; k < count; ++k) {
      if (small) {  // the small ones in a row; the one that stops the row goes the long way
        k += helper.small_.fillRun(&bin[k], count - k, batch.indices, bandVertices_.data());
        if (k == count) break;
      }
      const uint32_t entry = bin[k];
      const uint32_t t = entry & ~kReadyToFill;
      const uint32_t index[3] = {batch.indices[3 * t], batch.indices[3 * t + 1], batch.indices[3 * t + 2]};
      const uint32_t i0 = index[0], i1 = index[1], i2 = index[2];
      if (entry & kReadyToFill) {
        helper.prepare(corners.corner(i0), corners.corner(i1), corners.corner(i2));
        continue;
      }
      const uint8_t edges = batch.edgeFlags ? batch.edgeFlags[t] : 7;
      corners.inFull(index, [&](const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, uint32_t oa,
                                uint32_t ob, uint32_t oc) { helper.drawTriangle(a, b, c, oa, ob, oc, edges); });
    }
  }
  if (small) helper.small_.finish();
}

}  // namespace rm::raster
