/*
 * Turns batches into filled pixels. begin() resets the per-render state and points context_ at
 * this renderer's own members (options_, shadeTable_, lights_, material_, touched_), so a render
 * must run on one unmoved Renderer. draw() shades a batch's vertices; drawTriangle() culls,
 * rejects, lights and clips each triangle and hands solid ones to prepare(). prepare() probes,
 * fills at once, or queues a PreparedTriangle as a Job. fillWaiting(), run from finish() or before
 * a batch filled at once, clears and fills the queued triangles band of rows by band of rows.
 */
#include "platform/rm/raster/renderer.h"

#include "platform/rm/raster/worker_pool.h"

#include <algorithm>
#include <cmath>

namespace rm::raster {

namespace {

// Batches of at least this many triangles that keep nothing are filled as they are drawn.
constexpr uint32_t kFillAtOnceTriangles = 4096;

// The negated comparisons also reject NaN bounds, and a NaN or infinite bound makes the sum
// non-finite.
bool validView(const ViewSetup& v) {
  if (v.viewport.empty()) return false;
  if (!(v.right > v.left) || !(v.top > v.bottom)) return false;
  if (!(v.back > v.front)) return false;
  if (v.projection == ProjectionKind::Perspective && !(v.front > 0)) return false;
  return std::isfinite(v.left + v.right + v.bottom + v.top + v.front + v.back);
}

}  // namespace

void Renderer::begin(const RenderTarget& target, const ViewSetup& view, const Mat4& worldToCamera,
                     const RasterOptions& options, const ColorF& ambient,
                     const std::vector<Light>& worldLights) {
  target_ = target;
  options_ = options;
  worldToCamera_ = worldToCamera;
  trianglesDrawn_ = 0;
  touched_.clear();
  jobs_.clear();
  own_.clear();
  clearPending_ = false;
  // An invalid view gives an empty clip rectangle, which turns every later draw into a no-op;
  // projection_ is then left as the previous render set it.
  clip_ = validView(view) ? intersect(view.viewport, {0, 0, target.width, target.height}) : PixelRect{};
  if (!clip_.empty()) projection_ = makeProjection(view);

  lights_.ambient = ambient;
  lights_.lights.clear();
  // Every light is on until a batch's lightMask replaces this.
  lights_.enabled = ~0u;
  for (const Light& light : worldLights) {
    Light l = light;
    l.position = transformPoint(light.position, worldToCamera);
    // Normalised after the transform because worldToCamera may scale.
    l.direction = normalize(transformVector(light.direction, worldToCamera));
    lights_.lights.push_back(l);
  }
  shadeTable_.configure(options.shades, options.dither);

  // The per-triangle fields (texture, written, limit) start empty and are set again by each batch
  // or job.
  context_ = FragmentContext{};
  context_.target = target_;
  context_.clip = clip_;
  context_.options = &options_;
  context_.shades = &shadeTable_;
  context_.lights = &lights_;
  context_.material = &material_;
  context_.touched = &touched_;
}

void ClearRequest::applyTo(const RenderTarget& target, int top, int bottom) const {
  area.forEachRect(top, bottom, [&](const PixelRect& r) {
    clearColor(target, r, color);
    clearDepth(target, r, depth);
  });
}

void Renderer::clearFirst(const ClearRequest& clear) {
  // Lines and points are drawn as soon as draw() runs, so a deferred clear would wipe them; with
  // an empty clip nothing is queued either.
  if (options_.fill != FillMode::Solid || clip_.empty()) {  // lines and points draw at once
    clear.applyTo(target_);
    return;
  }
  clear_ = clear;
  clearPending_ = true;
}

void Renderer::limitTo(const BandRegion* limit) {
  context_.limit = limit;
  // Whatever is drawn lies inside the limit: the fill stages need not gather where they wrote.
  context_.touched = limit ? nullptr : &touched_;
  // The whole limit is counted as touched, since nothing is drawn outside it.
  if (limit) touched_.add(*limit);
}

void Renderer::prepare(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  // Probing only records the rows that would pass; nothing is stored, and probe() restores the
  // count.
  if (probing_) {
    TriangleSetup setup;
    if (setupTriangle(a, b, c, context_, setup)) probeRows(setup, context_, *probing_);
    return;
  }
  if (fillAtOnce_) {
    // atOnce_ is one setup reused for every triangle, so its walk state is reset first.
    atOnce_.walkedTo = -1;
    if (!setupTriangle(a, b, c, context_, atOnce_)) return;
    if (context_.limit && !context_.limit->meets(atOnce_.box)) return;
    context_.written = written_;
    fillRows(atOnce_, atOnce_.box.top, atOnce_.box.bottom, context_);
    return;
  }
  // Set up in place and popped on failure, so the setup is never copied.
  PreparedTriangle& p = store_->emplace_back();
  if (!setupTriangle(a, b, c, context_, p.setup)) {
    store_->pop_back();
    return;
  }
  p.texture = context_.texture;
  p.textureLod = context_.textureLod;
  p.material = material_;
  p.objectOrigin = context_.objectOrigin;
  p.lightMask = lights_.enabled;
  // Outside the limit, a triangle stays in the capture but gets no job; one in own_ is dropped,
  // since nothing would refer to it.
  p.written = written_;
  // A captured triangle is kept whatever the limit: a later render may have another.
  if (!context_.limit || context_.limit->meets(p.setup.box))
    jobs_.push_back({store_, static_cast<uint32_t>(store_->size() - 1)});
  else if (store_ == &own_)
    own_.pop_back();
}

// Changes the captured triangles' written pointers, and queues jobs into captured.triangles, so
// captured must stay alive and untouched until finish().
void Renderer::redraw(PreparedBatch& captured, BandRegion* written) {
  trianglesDrawn_ += captured.trianglesDrawn;
  for (uint32_t i = 0; i < captured.triangles.size(); ++i) {
    PreparedTriangle& p = captured.triangles[i];
    if (context_.limit && !context_.limit->meets(p.setup.box)) continue;
    p.written = written;
    jobs_.push_back({&captured.triangles, i});
  }
}

void Renderer::finish() { fillWaiting(); }

// Bands drawn in drawInBands cover only the clip rectangle's rows, so a clear reaching outside
// them must be done by fillWaiting().
bool Renderer::clearWithinRows() const {
  if (!clearPending_) return true;
  const PixelRect cleared = clear_.area.bounds();
  return cleared.empty() || (cleared.top >= clip_.top && cleared.bottom <= clip_.bottom);
}

void Renderer::fillWaiting() {
  // Bands of about 256 KiB of colour and depth, whole bands of the touched area.
  constexpr int kBlock = BandRegion::kRows;
  // Eight bytes per pixel: four of colour and four of depth.
  const int rowBytes = std::max(1, clip_.width()) * 8;
  // A clip 640 pixels wide gives 262144 / 5120 = 51 rows, then rounded down to a multiple of
  // kBlock; the mask needs kBlock to be a power of two.
  const int band = std::clamp(262144 / rowBytes, kBlock, 256) & ~(kBlock - 1);
  const PixelRect cleared = clearPending_ ? clear_.area.bounds() : PixelRect{};
  // The rows walked widen to the pending clear's rows, so a clear outside the clip rows is still
  // done.
  const int top = clearPending_ && !cleared.empty() ? std::min(clip_.top, cleared.top) : clip_.top;
  const int bottom = clearPending_ && !cleared.empty() ? std::max(clip_.bottom, cleared.bottom) : clip_.bottom;
  filling_.clear();
  // Pointers are taken only now, since own_ may have reallocated while the render grew it.
  for (const Job& job : jobs_) filling_.push_back(&(*job.store)[job.index]);
  for (int y = top; y < bottom;) {
    // Band ends fall on multiples of kBlock, so the first band is shorter when top is not aligned;
    // with kBlock 16, top 10 and band 48 the first end is 48.
    const int end = std::min(bottom, ((y + band) & ~(kBlock - 1)));
    if (clearPending_) clear_.applyTo(target_, y, end);
    for (PreparedTriangle* triangle : filling_) {
      PreparedTriangle& p = *triangle;
      if (p.setup.box.bottom <= y || p.setup.box.top >= end) continue;
      // Each job's surface is put back into the shared state fillRows reads; afterwards that state
      // holds the last job's values.
      context_.texture = p.texture;
      context_.textureLod = p.textureLod;
      material_ = p.material;
      context_.objectOrigin = p.objectOrigin;
      lights_.enabled = p.lightMask;
      context_.written = p.written;
      fillRows(p.setup, y, end, context_);
    }
    y = end;
  }
  jobs_.clear();
  own_.clear();
  clearPending_ = false;
}

// The destructor also runs if draw() throws, so probing_ is never left pointing at passed.
void Renderer::probe(const Batch& batch, BandRegion& passed) {
  // Put back on every way out: after an allocation failed in draw() the next batch must be
  // drawn, not added to a region that may be gone by then.
  struct Restore {
    Renderer& renderer;
    uint32_t counted;
    ~Restore() {
      renderer.probing_ = nullptr;
      renderer.trianglesDrawn_ = counted;
    }
  } restore{*this, trianglesDrawn_};
  probing_ = &passed;
  draw(batch);
}

void Renderer::draw(const Batch& batch, BandRegion* written, PreparedBatch* capture) {
  written_ = written;
  const uint32_t counted = trianglesDrawn_;
  // A capture too large is emptied and its memory released by the swap.
  if (capture && batch.indexCount / 3 > kMostTrianglesKept) {
    std::vector<PreparedTriangle>().swap(capture->triangles);  // its memory too
    capture->valid = false;
    capture = nullptr;
  }
  if (capture) {
    capture->triangles.clear();
    capture->valid = true;
  }
  store_ = capture ? &capture->triangles : &own_;
  fillAtOnce_ = !capture && !probing_ && options_.fill == FillMode::Solid &&
                batch.indexCount / 3 >= kFillAtOnceTriangles && !clip_.empty();
  // With one thread the batch is still filled at once, triangle by triangle, on this thread.
  const bool inBands = fillAtOnce_ && WorkerPool::shared().threads() > 1;
  // What came before is filled first, as finish() would. A clear with nothing waiting is left
  // to the bands when it lies within their rows: each band clears its rows just before it
  // fills them.
  if (fillAtOnce_ && !(inBands && jobs_.empty() && clearWithinRows())) fillWaiting();
  if (inBands)
    drawInBands(batch);
  else
    drawTriangles(batch);
  // Later prepare() calls, such as redraws, queue again into own_.
  fillAtOnce_ = false;
  store_ = &own_;
  // Only this batch's triangles are counted into the capture, for redraw() to add back.
  if (capture) capture->trianglesDrawn = trianglesDrawn_ - counted;
}

VertexShading Renderer::useBatch(const Batch& batch) {
  VertexShading s;
  s.modelToCamera = batch.modelToWorld * worldToCamera_;
  s.modelToClip = s.modelToCamera * projection_.cameraToClip;
  s.inverse = inverseAffine(s.modelToCamera);
  s.projection = &projection_;
  s.lights = &lights_;
  s.material = &material_;
  s.mono = options_.colorModel == ColorModel::Mono;
  // Vertices are lit under Gouraud shading, and under Phong only for lines and points.
  s.lit = options_.lighting && (options_.shade == ShadeMode::Gouraud ||
                                (options_.shade == ShadeMode::Phong && options_.fill != FillMode::Solid));
  material_ = batch.material;
  lights_.enabled = batch.lightMask;
  // A texture without levels is treated as none.
  context_.texture = batch.texture && !batch.texture->levels.empty() ? batch.texture : nullptr;
  // The model's origin in camera space.
  context_.objectOrigin = s.objectOrigin = transformPoint({}, s.modelToCamera);
  codes_.resize(batch.vertexCount);
  return s;
}

void Renderer::shadeBatchVertices(const Batch& batch, const VertexShading& s, uint32_t first, uint32_t last) {
  shadeVertices(batch.vertices, first, last, s, shaded_.data(), screen_.data(), codes_.data());
}

void Renderer::drawTriangles(const Batch& batch) {
  // Null arrays or an empty clip draw nothing, and nothing is counted.
  if (clip_.empty() || !batch.vertices || !batch.indices || batch.vertexCount == 0) return;
  const VertexShading s = useBatch(batch);
  shaded_.resize(batch.vertexCount);
  screen_.resize(batch.vertexCount);
  shadeBatchVertices(batch, s, 0, batch.vertexCount);
  const uint32_t triangles = batch.indexCount / 3;
  for (uint32_t t = 0; t < triangles; ++t) {
    uint32_t i0 = batch.indices[3 * t], i1 = batch.indices[3 * t + 1], i2 = batch.indices[3 * t + 2];
    // A triangle with an index out of range is skipped without notice.
    if (i0 >= batch.vertexCount || i1 >= batch.vertexCount || i2 >= batch.vertexCount) continue;
    // Bit i draws the edge from corner i to i + 1; 7 draws all three.
    uint8_t edges = batch.edgeFlags ? batch.edgeFlags[t] : 7;
    drawTriangle(screen_[i0], screen_[i1], screen_[i2], codes_[i0], codes_[i1], codes_[i2], edges);
  }
}

void Renderer::drawTriangle(const ScreenVertex& sa, const ScreenVertex& sb, const ScreenVertex& sc, uint32_t oa,
                            uint32_t ob, uint32_t oc, uint8_t edgeFlags) {
  const ShadedVertex &a = *sa.v, &b = *sb.v, &c = *sc.v;
  const float winding = homogeneousWinding(a.clip, b.clip, c.clip);
  // All three outcodes sharing a bit means every corner lies outside the same plane.
  if (culled(winding) || (oa & ob & oc)) return;

  // The common case is prepared from the shared screen vertices, with no copy.
  if (fillsAsShaded(oa | ob | oc, a, b, c)) {
    // A zero winding is degenerate: dropped for solid fills only after the cull.
    if (winding == 0) return;
    ++trianglesDrawn_;
    prepare(sa, sb, sc);
    return;
  }

  // Copies, so that face lighting never changes vertices that other triangles share.
  ShadedVertex v[3] = {a, b, c};
  if (options_.shade == ShadeMode::Flat)
    lightFace(v);
  else if (isZero(a.normal) || isZero(b.normal) || isZero(c.normal))
    giveFaceNormal(v);
  // Points and lines are drawn even for a zero winding, whose check comes later.
  if (options_.fill == FillMode::Points) {
    ++trianglesDrawn_;
    drawCorners(v);
    return;
  }
  if (options_.fill == FillMode::Wireframe) {
    ++trianglesDrawn_;
    drawEdges(v, edgeFlags);
    return;
  }
  if (winding == 0) return;
  // Chosen from the whole triangle before clipping, so every clipped piece uses one level.
  if (context_.texture) context_.textureLod = textureLevel(v);
  fillClipped(v, oa | ob | oc);
}

Vec3 Renderer::faceNormal(const ShadedVertex (&v)[3]) {
  // The normal's side follows the corners' order.
  return normalize(cross(v[1].viewPos - v[0].viewPos, v[2].viewPos - v[0].viewPos));
}

void Renderer::lightFace(ShadedVertex (&v)[3]) const {
  // One colour for the face: its first corner's colour, lit once at the centre.
  const ColorF surface = v[0].diffuse;
  ColorF diffuse = surface, specular{};
  if (options_.lighting) {
    const Vec3 centre = (v[0].viewPos + v[1].viewPos + v[2].viewPos) * (1.0f / 3.0f);
    const LitColor l = lightPoint(lights_, material_, surface, centre, faceNormal(v), context_.objectOrigin,
                                  options_.colorModel == ColorModel::Mono);
    diffuse = l.diffuse;
    specular = l.specular;
  }
  for (ShadedVertex& s : v) {
    s.diffuse = diffuse;
    s.specular = specular;
  }
}

void Renderer::giveFaceNormal(ShadedVertex (&v)[3]) const {
  const Vec3 normal = faceNormal(v);
  for (ShadedVertex& s : v) {
    if (!isZero(s.normal)) continue;
    s.normal = normal;
    if (options_.lighting && options_.shade == ShadeMode::Gouraud) {
      const LitColor l = lightPoint(lights_, material_, s.diffuse, s.viewPos, s.normal, context_.objectOrigin,
                                    options_.colorModel == ColorModel::Mono);
      s.diffuse = l.diffuse;
      s.specular = l.specular;
    }
  }
}

void Renderer::drawCorners(const ShadedVertex (&v)[3]) {
  for (int i = 0; i < 3; ++i)
    if (outcode(v[i].clip) == 0) drawPoint(onScreen(v[i]), context_);
}

void Renderer::drawEdges(const ShadedVertex (&v)[3], uint8_t edgeFlags) {
  for (int i = 0; i < 3; ++i) {
    if (!(edgeFlags & (1u << i))) continue;
    ShadedVertex p = v[i], q = v[(i + 1) % 3];
    if (clipSegment(p, q)) drawLine(onScreen(p), onScreen(q), context_);
  }
}

float Renderer::textureLevel(const ShadedVertex (&v)[3]) const {
  // The ratio of texel area to pixel area of the whole triangle.
  if (!(v[0].clip.w > 0 && v[1].clip.w > 0 && v[2].clip.w > 0)) return 0;
  const ScreenVertex s0 = onScreen(v[0]), s1 = onScreen(v[1]), s2 = onScreen(v[2]);
  const float screenArea = std::fabs((s1.x - s0.x) * (s2.y - s0.y) - (s2.x - s0.x) * (s1.y - s0.y));
  const Texture::Level& l0 = context_.texture->levels[0];
  const float texArea = std::fabs((v[1].uv.x - v[0].uv.x) * (v[2].uv.y - v[0].uv.y) -
                                  (v[2].uv.x - v[0].uv.x) * (v[1].uv.y - v[0].uv.y)) *
                        static_cast<float>(l0.width) * static_cast<float>(l0.height);
  // Both areas are doubled, so the ratio holds: a texel area four times the pixel area gives 0.5 *
  // log2(4) = 1; a degenerate triangle gives 0.
  return screenArea > 0 && texArea > 0 ? 0.5f * std::log2(texArea / screenArea) : 0.0f;
}

void Renderer::fillClipped(const ShadedVertex (&v)[3], uint32_t outcodes) {
  if (outcodes == 0) {
    ++trianglesDrawn_;
    prepare(onScreen(v[0]), onScreen(v[1]), onScreen(v[2]));
    return;
  }
  polygon_.setTriangle(v[0], v[1], v[2]);
  // Clipped only against the planes the outcodes name.
  polygon_.clip(outcodes);
  if (polygon_.size() < 3) return;
  // A clipped triangle counts once, however many pieces its fan gives.
  ++trianglesDrawn_;
  const ScreenVertex first = onScreen(polygon_[0]);
  // The clipped convex polygon is filled as a fan from its first corner.
  for (int i = 1; i + 1 < polygon_.size(); ++i) prepare(first, onScreen(polygon_[i]), onScreen(polygon_[i + 1]));
}

}  // namespace rm::raster
