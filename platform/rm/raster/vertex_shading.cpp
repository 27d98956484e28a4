/*
 * Turns model vertices into clip positions, camera positions, normals, lit colours, screen
 * positions and outcodes. shadeVertex does one vertex; the lane code of vertex_lanes.h does four
 * (SSE2) or eight (AVX2) when fourAtATime says the shading is simple enough. shadeVertices comes
 * in two forms: one fills whole ShadedVertex and ScreenVertex records, the other packs each vertex
 * into a BandVertex. Each form sends as many whole groups as fit through the wide paths, then
 * finishes the remainder one vertex at a time with shadeVertex.
 */
#include "platform/rm/raster/vertex_shading.h"

#include "platform/rm/raster/cpu_features.h"
#include "platform/rm/raster/triangle_setup.h"
#include "platform/rm/raster/vertex_lanes.h"

namespace rm::raster {

namespace {


// Normals go through the inverse transpose of the model-to-camera matrix so that they stay
// perpendicular to surfaces under non-uniform scaling.
Vec3 transformNormal(Vec3 n, const Mat4& inverse) {
  return {n.x * inverse.m[0][0] + n.y * inverse.m[0][1] + n.z * inverse.m[0][2],
          n.x * inverse.m[1][0] + n.y * inverse.m[1][1] + n.z * inverse.m[1][2],
          n.x * inverse.m[2][0] + n.y * inverse.m[2][1] + n.z * inverse.m[2][2]};
}

}  // namespace

void shadeVertex(const Vertex& in, const VertexShading& s, ShadedVertex& out, ScreenVertex& screen, uint8_t& code) {
  out.clip = transformPoint4(in.position, s.modelToClip);
  out.viewPos = transformPoint(in.position, s.modelToCamera);
  // A zero normal stays zero rather than being normalized. The lighting step below then skips it,
  // so such a vertex keeps its own colour unlit.
  out.normal = isZero(in.normal) ? Vec3{} : normalize(transformNormal(in.normal, s.inverse));
  out.uv = in.uv;
  out.specular = {};
  out.diffuse = in.color;
  if (s.lit && !isZero(out.normal)) {
    LitColor lit = lightPoint(*s.lights, *s.material, in.color, out.viewPos, out.normal, s.objectOrigin, s.mono);
    out.diffuse = lit.diffuse;
    out.specular = lit.specular;
  }
  // The outcode comes from the clip position before any division by w, so vertices behind the eye
  // are still classified.
  code = static_cast<uint8_t>(outcode(out.clip));
  screen = toScreen(*s.projection, out);
}

namespace {

BandVertex bandVertex(const ShadedVertex& shaded, const ScreenVertex& screen) {
  BandVertex b;
  b.clipX = shaded.clip.x;
  b.clipY = shaded.clip.y;
  b.clipW = shaded.clip.w;
  b.gridX = screen.gridX;
  b.gridY = screen.gridY;
  b.z = screen.z;
  for (int k = 0; k < 3; ++k) b.color255[k] = screen.color255[k];
  // The bands keep only whether a normal was present, not the normal itself.
  b.hasNormal = !isZero(shaded.normal);
  return b;
}

#if defined(__SSE2__)
// Four vertices at a time, each value worked out with the same operations in the same order as
// shadeOne and lightPoint do, so that every bit agrees: lighting by ambient and directional
// lights only, without highlights, in full colour.
bool fourAtATime(const VertexShading& s) {
  // Mono shading and a positive specular power (highlights) have no lane version. Unlit shading
  // always qualifies, since the lanes then only transform and project.
  if (s.mono) return false;
  if (!s.lit) return true;
  if (s.material->power > 0) return false;
  const LightSet& set = *s.lights;
  for (size_t i = 0; i < set.lights.size(); ++i) {
    // Lights at index 32 or beyond have no enable bit and always count, the same test the lane
    // code uses.
    if (i < 32 && !((set.enabled >> i) & 1u)) continue;
    const LightKind kind = set.lights[i].kind;
    if (kind != LightKind::Ambient && kind != LightKind::Directional) return false;
  }
  return true;
}

void shadeFour(const Vertex* in, const VertexShading& s, ShadedVertex* out, ScreenVertex* screen, uint8_t* codes) {
  const ShadedLanes<SseOps> o = shadeLanes<SseOps>(in, s);
  // One row per float the lanes produce. Each row is stored, then scattered per vertex; uv is not
  // carried by the lanes and is copied from the input.
  alignas(16) float f[23][4];
  const __m128 all[23] = {o.cx, o.cy, o.cz, o.cw, o.vx, o.vy, o.vz, o.normal.x, o.normal.y, o.normal.z,
                          o.diffuse.x, o.diffuse.y, o.diffuse.z, o.specular.x, o.specular.y, o.specular.z,
                          o.sx, o.sy, o.sz, o.iw, o.color255[0], o.color255[1], o.color255[2]};
  for (int k = 0; k < 23; ++k) _mm_store_ps(f[k], all[k]);
  alignas(16) int32_t c[4], gx[4], gy[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(c), o.code);
  _mm_store_si128(reinterpret_cast<__m128i*>(gx), o.gridX);
  _mm_store_si128(reinterpret_cast<__m128i*>(gy), o.gridY);
  for (int i = 0; i < 4; ++i) {
    ShadedVertex& v = out[i];
    v.clip = {f[0][i], f[1][i], f[2][i], f[3][i]};
    v.viewPos = {f[4][i], f[5][i], f[6][i]};
    v.normal = {f[7][i], f[8][i], f[9][i]};
    v.uv = in[i].uv;
    v.diffuse = {f[10][i], f[11][i], f[12][i]};
    v.specular = {f[13][i], f[14][i], f[15][i]};
    codes[i] = static_cast<uint8_t>(c[i]);
    ScreenVertex& sv = screen[i];
    sv.x = f[16][i];
    sv.y = f[17][i];
    sv.z = f[18][i];
    sv.invW = f[19][i];
    // sv.v points into out, so screen is valid only while out is.
    sv.v = &v;
    sv.gridX = gx[i];
    sv.gridY = gy[i];
    sv.hasColor255 = true;
    sv.color255[0] = f[20][i];
    sv.color255[1] = f[21][i];
    sv.color255[2] = f[22][i];
  }
}

#endif

}  // namespace

ScreenVertex toScreen(const Projection& projection, const ShadedVertex& v) {
  const float iw = 1.0f / v.clip.w;
  ScreenVertex s{toPixelX(projection, v.clip.x * iw), toPixelY(projection, v.clip.y * iw), v.clip.z * iw, iw, &v};
  snapToGrid(s);
  loadColor255(v, s.color255);
  s.hasColor255 = true;
  return s;
}

void shadeVertices(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, ShadedVertex* shaded,
                   ScreenVertex* screen, uint8_t* codes) {
  uint32_t i = first;
#if defined(__SSE2__)
  // With first 0 and last 10, the lanes shade 0..3 and 4..7, and the loop below shades 8 and 9.
  if (fourAtATime(s))
    for (; i + 4 <= last; i += 4) shadeFour(in + i, s, shaded + i, screen + i, codes + i);
#endif
  for (; i < last; ++i) shadeVertex(in[i], s, shaded[i], screen[i], codes[i]);
}

void shadeVertices(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, BandVertex* out,
                   uint8_t* codes) {
  uint32_t i = first;
#if defined(ZTARN_RASTER_WIDE)
  // The AVX2 path returns where it stopped. With first 0 and last 21 it shades 0..15, SSE2 shades
  // 16..19, and the single loop shades 20.
  if (fourAtATime(s) && simdLevel() >= SimdLevel::Avx2) i = shadeEightAtATime(in, i, last, s, out, codes);
#endif
#if defined(__SSE2__)
  if (fourAtATime(s))
    for (; i + 4 <= last; i += 4) shadeLanes<SseOps>(in + i, s, out + i, codes + i);
#endif
  for (; i < last; ++i) {
    // These are per-vertex temporaries: screen.v points at shaded, but bandVertex copies values
    // only, so no pointer outlives the iteration.
    ShadedVertex shaded;
    ScreenVertex screen;
    shadeVertex(in[i], s, shaded, screen, codes[i]);
    out[i] = bandVertex(shaded, screen);
  }
}

}  // namespace rm::raster
