#include "platform/rm/raster/vertex_shading.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "platform/rm/raster/triangle_setup.h"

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
  out.normal = isZero(in.normal) ? Vec3{} : normalize(transformNormal(in.normal, s.inverse));
  out.uv = in.uv;
  out.specular = {};
  out.diffuse = in.color;
  if (s.lit && !isZero(out.normal)) {
    LitColor lit = lightPoint(*s.lights, *s.material, in.color, out.viewPos, out.normal, s.objectOrigin, s.mono);
    out.diffuse = lit.diffuse;
    out.specular = lit.specular;
  }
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
  b.hasNormal = !isZero(shaded.normal);
  return b;
}

#if defined(__SSE2__)
// Four vertices at a time, each value worked out with the same operations in the same order as
// shadeOne and lightPoint do, so that every bit agrees: lighting by ambient and directional
// lights only, without highlights, in full colour.
bool fourAtATime(const VertexShading& s) {
  if (s.mono) return false;
  if (!s.lit) return true;
  if (s.material->power > 0) return false;
  const LightSet& set = *s.lights;
  for (size_t i = 0; i < set.lights.size(); ++i) {
    if (i < 32 && !((set.enabled >> i) & 1u)) continue;
    const LightKind kind = set.lights[i].kind;
    if (kind != LightKind::Ambient && kind != LightKind::Directional) return false;
  }
  return true;
}

struct Lanes {
  __m128 x, y, z;
};

// Row r of a matrix applied to the four points p, as transformPoint does: ((x m0 + y m1) + z m2) + m3.
__m128 rowOf(const Lanes& p, const Mat4& m, int c) {
  __m128 v = _mm_add_ps(_mm_mul_ps(p.x, _mm_set1_ps(m.m[0][c])), _mm_mul_ps(p.y, _mm_set1_ps(m.m[1][c])));
  v = _mm_add_ps(v, _mm_mul_ps(p.z, _mm_set1_ps(m.m[2][c])));
  return _mm_add_ps(v, _mm_set1_ps(m.m[3][c]));
}

__m128 dot3(const Lanes& a, float bx, float by, float bz) {
  return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a.x, _mm_set1_ps(bx)), _mm_mul_ps(a.y, _mm_set1_ps(by))),
                    _mm_mul_ps(a.z, _mm_set1_ps(bz)));
}

__m128 select(__m128 mask, __m128 yes, __m128 no) { return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no)); }

// Four vertices shaded, lane by lane.
struct Four {
  __m128 cx, cy, cz, cw, vx, vy, vz;
  Lanes normal, diffuse, specular;
  __m128 sx, sy, sz, iw;
  __m128 color255[3];
  __m128i code, gridX, gridY;
};

[[gnu::always_inline]] inline Four shadeFour(const Vertex* in, const VertexShading& s) {
  Four o;
  // Four consecutive floats of each vertex from the given one on, turned into one vector per float.
  auto transposed = [&](std::size_t offset, __m128& a, __m128& b, __m128& c, __m128& d) {
    auto row = [&](int i) { return _mm_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(in + i) + offset)); };
    a = row(0);
    b = row(1);
    c = row(2);
    d = row(3);
    _MM_TRANSPOSE4_PS(a, b, c, d);
  };
  static_assert(offsetof(Vertex, normal) == 12 && offsetof(Vertex, color) == 32 && sizeof(Vertex) == 44);
  Lanes p, n, color;
  __m128 rest;
  transposed(0, p.x, p.y, p.z, rest);                             // position, normal.x
  transposed(offsetof(Vertex, normal), n.x, n.y, n.z, rest);      // normal, uv.x
  transposed(offsetof(Vertex, color) - 4, rest, color.x, color.y, color.z);  // uv.y, colour
  const __m128 zero = _mm_setzero_ps();

  const __m128 cx = rowOf(p, s.modelToClip, 0), cy = rowOf(p, s.modelToClip, 1), cz = rowOf(p, s.modelToClip, 2),
               cw = rowOf(p, s.modelToClip, 3);
  o.cx = cx;
  o.cy = cy;
  o.cz = cz;
  o.cw = cw;
  o.vx = rowOf(p, s.modelToCamera, 0);
  o.vy = rowOf(p, s.modelToCamera, 1);
  o.vz = rowOf(p, s.modelToCamera, 2);

  // The normal: zero stays zero; others are turned and made unit length.
  const Mat4& inv = s.inverse;
  Lanes t{dot3(n, inv.m[0][0], inv.m[0][1], inv.m[0][2]), dot3(n, inv.m[1][0], inv.m[1][1], inv.m[1][2]),
          dot3(n, inv.m[2][0], inv.m[2][1], inv.m[2][2])};
  const __m128 given = _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(n.x, zero), _mm_cmpneq_ps(n.y, zero)), _mm_cmpneq_ps(n.z, zero));
  const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(t.x, t.x), _mm_mul_ps(t.y, t.y)), _mm_mul_ps(t.z, t.z)));
  const __m128 unit = _mm_and_ps(_mm_and_ps(given, _mm_cmpgt_ps(len, zero)), _mm_set1_ps(1.0f));
  const __m128 scale = _mm_div_ps(unit, select(_mm_cmpgt_ps(len, zero), len, _mm_set1_ps(1.0f)));
  Lanes normal{_mm_mul_ps(t.x, scale), _mm_mul_ps(t.y, scale), _mm_mul_ps(t.z, scale)};
  // A lane whose scale is 0 must hold +0, not the -0 a negative component times 0 gives.
  const __m128 kept = _mm_cmpneq_ps(scale, zero);
  normal = {_mm_and_ps(kept, normal.x), _mm_and_ps(kept, normal.y), _mm_and_ps(kept, normal.z)};

  Lanes diffuse = color, specular{zero, zero, zero};
  if (s.lit) {
    const LightSet& set = *s.lights;
    Lanes light{_mm_set1_ps(set.ambient.r), _mm_set1_ps(set.ambient.g), _mm_set1_ps(set.ambient.b)};
    for (size_t i = 0; i < set.lights.size(); ++i) {
      if (i < 32 && !((set.enabled >> i) & 1u)) continue;
      const Light& l = set.lights[i];
      if (l.kind == LightKind::Ambient) {
        light = {_mm_add_ps(light.x, _mm_set1_ps(l.color.r)), _mm_add_ps(light.y, _mm_set1_ps(l.color.g)),
                 _mm_add_ps(light.z, _mm_set1_ps(l.color.b))};
        continue;
      }
      const __m128 nl = dot3(normal, -l.direction.x, -l.direction.y, -l.direction.z);
      const __m128 reaches = _mm_cmpnle_ps(nl, zero);  // NaN reaches, as in lightPoint
      auto add = [&](__m128 sum, float c) { return select(reaches, _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(c), nl)), sum); };
      light = {add(light.x, l.color.r), add(light.y, l.color.g), add(light.z, l.color.b)};
    }
    const Material& m = *s.material;
    const ColorF highlight = m.specular * ColorF{};
    // Vertices without a normal keep their colour unlit.
    const __m128 lit = _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(normal.x, zero), _mm_cmpneq_ps(normal.y, zero)),
                                 _mm_cmpneq_ps(normal.z, zero));
    auto shade = [&](__m128 surface, __m128 l, float emissive) {
      return select(lit, _mm_add_ps(_mm_mul_ps(surface, l), _mm_set1_ps(emissive)), surface);
    };
    diffuse = {shade(color.x, light.x, m.emissive.r), shade(color.y, light.y, m.emissive.g),
               shade(color.z, light.z, m.emissive.b)};
    specular = {_mm_and_ps(lit, _mm_set1_ps(highlight.r)), _mm_and_ps(lit, _mm_set1_ps(highlight.g)),
                _mm_and_ps(lit, _mm_set1_ps(highlight.b))};
  }

  // Outcodes: a bit per plane the point is not inside of (NaN counts as outside).
  auto outside = [&](__m128 distance, int bit) {
    return _mm_and_si128(_mm_castps_si128(_mm_cmpnge_ps(distance, zero)), _mm_set1_epi32(1 << bit));
  };
  __m128i code = _mm_or_si128(outside(_mm_add_ps(cw, cx), 0), outside(_mm_sub_ps(cw, cx), 1));
  code = _mm_or_si128(code, _mm_or_si128(outside(_mm_add_ps(cw, cy), 2), outside(_mm_sub_ps(cw, cy), 3)));
  code = _mm_or_si128(code, _mm_or_si128(outside(cz, 4), outside(_mm_sub_ps(cw, cz), 5)));

  // On the device, as toScreen and snapToGrid place a vertex.
  const Projection& view = *s.projection;
  const __m128 iw = _mm_div_ps(_mm_set1_ps(1.0f), cw);
  const __m128 sx = _mm_add_ps(_mm_set1_ps(view.centerX), _mm_mul_ps(_mm_mul_ps(cx, iw), _mm_set1_ps(view.halfWidth)));
  const __m128 sy = _mm_sub_ps(_mm_set1_ps(view.centerY), _mm_mul_ps(_mm_mul_ps(cy, iw), _mm_set1_ps(view.halfHeight)));
  const __m128 sz = _mm_mul_ps(cz, iw);
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 onGrid = _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(sign, sx), _mm_set1_ps(1e6f)),
                                   _mm_cmple_ps(_mm_andnot_ps(sign, sy), _mm_set1_ps(1e6f)));
  auto snap = [&](__m128 v) {  // roundToSub: halves away from zero, worked out in double
    v = _mm_mul_ps(v, _mm_set1_ps(static_cast<float>(kSub)));
    const __m128d half = _mm_set1_pd(0.5), signd = _mm_set1_pd(-0.0);
    const __m128d low = _mm_add_pd(_mm_andnot_pd(signd, _mm_cvtps_pd(v)), half);
    const __m128d high = _mm_add_pd(_mm_andnot_pd(signd, _mm_cvtps_pd(_mm_movehl_ps(v, v))), half);
    const __m128i r = _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
    const __m128i negative = _mm_castps_si128(_mm_cmplt_ps(v, _mm_setzero_ps()));
    const __m128i signed_ = _mm_sub_epi32(_mm_xor_si128(r, negative), negative);  // -r where negative
    const __m128i off = _mm_set1_epi32(ScreenVertex::kOffGrid);
    const __m128i keep = _mm_castps_si128(onGrid);
    return _mm_or_si128(_mm_and_si128(keep, signed_), _mm_andnot_si128(keep, off));
  };
  const __m128 c255 = _mm_set1_ps(255.0f);
  o.normal = normal;
  o.diffuse = diffuse;
  o.specular = specular;
  o.sx = sx;
  o.sy = sy;
  o.sz = sz;
  o.iw = iw;
  o.color255[0] = _mm_mul_ps(_mm_add_ps(diffuse.x, specular.x), c255);
  o.color255[1] = _mm_mul_ps(_mm_add_ps(diffuse.y, specular.y), c255);
  o.color255[2] = _mm_mul_ps(_mm_add_ps(diffuse.z, specular.z), c255);
  o.code = code;
  o.gridX = snap(sx);
  // An off-grid corner has no y.
  o.gridY = _mm_andnot_si128(_mm_cmpeq_epi32(o.gridX, _mm_set1_epi32(ScreenVertex::kOffGrid)), snap(sy));
  return o;
}

void shadeFour(const Vertex* in, const VertexShading& s, ShadedVertex* out, ScreenVertex* screen, uint8_t* codes) {
  const Four o = shadeFour(in, s);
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
    sv.v = &v;
    sv.gridX = gx[i];
    sv.gridY = gy[i];
    sv.hasColor255 = true;
    sv.color255[0] = f[20][i];
    sv.color255[1] = f[21][i];
    sv.color255[2] = f[22][i];
  }
}

void shadeFour(const Vertex* in, const VertexShading& s, BandVertex* out, uint8_t* codes) {
  const Four o = shadeFour(in, s);
  const __m128 zero = _mm_setzero_ps();
  const __m128 hasNormal = _mm_or_ps(_mm_or_ps(_mm_cmpneq_ps(o.normal.x, zero), _mm_cmpneq_ps(o.normal.y, zero)),
                                     _mm_cmpneq_ps(o.normal.z, zero));
  alignas(16) float f[7][4];
  const __m128 all[7] = {o.cx, o.cy, o.cw, o.sz, o.color255[0], o.color255[1], o.color255[2]};
  for (int k = 0; k < 7; ++k) _mm_store_ps(f[k], all[k]);
  alignas(16) int32_t c[4], gx[4], gy[4], normal[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(c), o.code);
  _mm_store_si128(reinterpret_cast<__m128i*>(gx), o.gridX);
  _mm_store_si128(reinterpret_cast<__m128i*>(gy), o.gridY);
  _mm_store_si128(reinterpret_cast<__m128i*>(normal), _mm_castps_si128(hasNormal));
  for (int i = 0; i < 4; ++i) {
    BandVertex& b = out[i];
    b.clipX = f[0][i];
    b.clipY = f[1][i];
    b.clipW = f[2][i];
    b.gridX = gx[i];
    b.gridY = gy[i];
    b.z = f[3][i];
    b.color255[0] = f[4][i];
    b.color255[1] = f[5][i];
    b.color255[2] = f[6][i];
    b.hasNormal = normal[i] != 0;
    codes[i] = static_cast<uint8_t>(c[i]);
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
  if (fourAtATime(s))
    for (; i + 4 <= last; i += 4) shadeFour(in + i, s, shaded + i, screen + i, codes + i);
#endif
  for (; i < last; ++i) shadeVertex(in[i], s, shaded[i], screen[i], codes[i]);
}

void shadeVertices(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, BandVertex* out,
                   uint8_t* codes) {
  uint32_t i = first;
#if defined(__SSE2__)
  if (fourAtATime(s))
    for (; i + 4 <= last; i += 4) shadeFour(in + i, s, out + i, codes + i);
#endif
  for (; i < last; ++i) {
    ShadedVertex shaded;
    ScreenVertex screen;
    shadeVertex(in[i], s, shaded, screen, codes[i]);
    out[i] = bandVertex(shaded, screen);
  }
}

}  // namespace rm::raster
