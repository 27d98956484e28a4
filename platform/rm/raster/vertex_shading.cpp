#include "platform/rm/raster/vertex_shading.h"

#if defined(__SSE2__)
#include <emmintrin.h>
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

void shadeOne(const Vertex& in, const VertexShading& s, ShadedVertex& out, ScreenVertex& screen, uint8_t& code) {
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

void shadeFour(const Vertex* in, const VertexShading& s, ShadedVertex* out, ScreenVertex* screen, uint8_t* codes) {
  const Vertex &v0 = in[0], &v1 = in[1], &v2 = in[2], &v3 = in[3];
  auto gather = [&](auto field) { return _mm_setr_ps(field(v0), field(v1), field(v2), field(v3)); };
  const Lanes p{gather([](const Vertex& v) { return v.position.x; }), gather([](const Vertex& v) { return v.position.y; }),
                gather([](const Vertex& v) { return v.position.z; })};
  const Lanes n{gather([](const Vertex& v) { return v.normal.x; }), gather([](const Vertex& v) { return v.normal.y; }),
                gather([](const Vertex& v) { return v.normal.z; })};
  const Lanes color{gather([](const Vertex& v) { return v.color.r; }), gather([](const Vertex& v) { return v.color.g; }),
                    gather([](const Vertex& v) { return v.color.b; })};
  const __m128 zero = _mm_setzero_ps();

  const __m128 cx = rowOf(p, s.modelToClip, 0), cy = rowOf(p, s.modelToClip, 1), cz = rowOf(p, s.modelToClip, 2),
               cw = rowOf(p, s.modelToClip, 3);
  const __m128 vx = rowOf(p, s.modelToCamera, 0), vy = rowOf(p, s.modelToCamera, 1), vz = rowOf(p, s.modelToCamera, 2);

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

  alignas(16) float f[24][4];
  const __m128 all[24] = {cx, cy, cz, cw, vx, vy, vz, normal.x, normal.y, normal.z, diffuse.x, diffuse.y,
                          diffuse.z, specular.x, specular.y, specular.z, sx, sy, sz, iw,
                          _mm_mul_ps(_mm_add_ps(diffuse.x, specular.x), c255),
                          _mm_mul_ps(_mm_add_ps(diffuse.y, specular.y), c255),
                          _mm_mul_ps(_mm_add_ps(diffuse.z, specular.z), c255), zero};
  for (int k = 0; k < 24; ++k) _mm_store_ps(f[k], all[k]);
  alignas(16) int32_t c[4], gx[4], gy[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(c), code);
  _mm_store_si128(reinterpret_cast<__m128i*>(gx), snap(sx));
  _mm_store_si128(reinterpret_cast<__m128i*>(gy), snap(sy));
  for (int i = 0; i < 4; ++i) {
    ShadedVertex& o = out[i];
    o.clip = {f[0][i], f[1][i], f[2][i], f[3][i]};
    o.viewPos = {f[4][i], f[5][i], f[6][i]};
    o.normal = {f[7][i], f[8][i], f[9][i]};
    o.uv = in[i].uv;
    o.diffuse = {f[10][i], f[11][i], f[12][i]};
    o.specular = {f[13][i], f[14][i], f[15][i]};
    codes[i] = static_cast<uint8_t>(c[i]);
    ScreenVertex& v = screen[i];
    v.x = f[16][i];
    v.y = f[17][i];
    v.z = f[18][i];
    v.invW = f[19][i];
    v.v = &o;
    v.gridX = gx[i];
    v.gridY = gx[i] == ScreenVertex::kOffGrid ? 0 : gy[i];
    v.hasColor255 = true;
    v.color255[0] = f[20][i];
    v.color255[1] = f[21][i];
    v.color255[2] = f[22][i];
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
  for (; i < last; ++i) shadeOne(in[i], s, shaded[i], screen[i], codes[i]);
}

}  // namespace rm::raster
