#pragma once
// The vertex stage several vertices at a time, written once over a set of lane operations O
// (four lanes with SSE2, eight with AVX2, built inside ZTARN_AVX2_BEGIN and ZTARN_AVX2_END): each value is worked out with the same operations in
// the same order as shadeVertex and lightPoint do, so that every bit agrees. Lighting by ambient
// and directional lights only, without highlights, in full colour (fourAtATime).
//
// Everything here has internal linkage: a file built for wider instructions includes it too,
// and its copies must not stand in for these.
#include <cstddef>
#include <cstdint>

#include "platform/rm/raster/instruction_sets.h"
#include "platform/rm/raster/triangle_setup.h"
#include "platform/rm/raster/vertex_shading.h"

namespace rm::raster {

// Shades the vertices [first, last) of in into out eight at a time with AVX2, as far as whole
// groups of eight go; returns where it stopped. Only for processors with AVX2, under fourAtATime.
uint32_t shadeEightAtATime(const Vertex* in, uint32_t first, uint32_t last, const VertexShading& s, BandVertex* out,
                           uint8_t* codes);

namespace {

#if defined(__SSE2__)
struct SseOps {
  using F = __m128;
  using I = __m128i;
  static constexpr int kLanes = 4;
  static F set1(float v) { return _mm_set1_ps(v); }
  static F zero() { return _mm_setzero_ps(); }
  static F add(F a, F b) { return _mm_add_ps(a, b); }
  static F sub(F a, F b) { return _mm_sub_ps(a, b); }
  static F mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F div(F a, F b) { return _mm_div_ps(a, b); }
  static F sqrt(F a) { return _mm_sqrt_ps(a); }
  static F and_(F a, F b) { return _mm_and_ps(a, b); }
  static F or_(F a, F b) { return _mm_or_ps(a, b); }
  static F andnot(F a, F b) { return _mm_andnot_ps(a, b); }  // b without the bits of a
  static F cmpneq(F a, F b) { return _mm_cmpneq_ps(a, b); }
  static F cmpgt(F a, F b) { return _mm_cmpgt_ps(a, b); }
  static F cmpnle(F a, F b) { return _mm_cmpnle_ps(a, b); }
  static F cmpnge(F a, F b) { return _mm_cmpnge_ps(a, b); }
  static F cmple(F a, F b) { return _mm_cmple_ps(a, b); }
  static F cmplt(F a, F b) { return _mm_cmplt_ps(a, b); }
  static I bits(F a) { return _mm_castps_si128(a); }
  static I iset1(int32_t v) { return _mm_set1_epi32(v); }
  static I iand(I a, I b) { return _mm_and_si128(a, b); }
  static I ior(I a, I b) { return _mm_or_si128(a, b); }
  static I iandnot(I a, I b) { return _mm_andnot_si128(a, b); }
  static I ixor(I a, I b) { return _mm_xor_si128(a, b); }
  static I isub(I a, I b) { return _mm_sub_epi32(a, b); }
  static I icmpeq(I a, I b) { return _mm_cmpeq_epi32(a, b); }
  // (int) (|v| + 0.5), worked out in double.
  static I roundHalfUpOfMagnitude(F v) {
    const __m128d half = _mm_set1_pd(0.5), sign = _mm_set1_pd(-0.0);
    const __m128d low = _mm_add_pd(_mm_andnot_pd(sign, _mm_cvtps_pd(v)), half);
    const __m128d high = _mm_add_pd(_mm_andnot_pd(sign, _mm_cvtps_pd(_mm_movehl_ps(v, v))), half);
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(low), _mm_cvttpd_epi32(high));
  }
  static void store(float* to, F v) { _mm_store_ps(to, v); }
  static void istore(int32_t* to, I v) { _mm_store_si128(reinterpret_cast<I*>(to), v); }
  // Position, normal and colour of four vertices: four floats of each from the same offset on,
  // transposed into one vector per float.
  static void load(const Vertex* in, F& px, F& py, F& pz, F& nx, F& ny, F& nz, F& r, F& g, F& b) {
    auto transposed = [&](std::size_t offset, F& a0, F& a1, F& a2, F& a3) {
      auto row = [&](int i) {
        return _mm_loadu_ps(reinterpret_cast<const float*>(reinterpret_cast<const char*>(in + i) + offset));
      };
      a0 = row(0);
      a1 = row(1);
      a2 = row(2);
      a3 = row(3);
      _MM_TRANSPOSE4_PS(a0, a1, a2, a3);
    };
    static_assert(offsetof(Vertex, normal) == 12 && offsetof(Vertex, color) == 32 && sizeof(Vertex) == 44);
    F rest;
    transposed(0, px, py, pz, rest);                               // position, normal.x
    transposed(offsetof(Vertex, normal), nx, ny, nz, rest);        // normal, uv.x
    transposed(offsetof(Vertex, color) - 4, rest, r, g, b);        // uv.y, colour
  }
};
#endif

template <class O>
struct Lanes3 {
  typename O::F x, y, z;
};

// The lanes' vertices shaded.
template <class O>
struct ShadedLanes {
  using F = typename O::F;
  using I = typename O::I;
  F cx, cy, cz, cw, vx, vy, vz;
  Lanes3<O> normal, diffuse, specular;
  F sx, sy, sz, iw;
  F color255[3];
  I code, gridX, gridY;
};

// Row c of a matrix applied to the points p, as transformPoint does: ((x m0 + y m1) + z m2) + m3.
template <class O>
[[gnu::always_inline]] inline typename O::F rowOf(const Lanes3<O>& p, const Mat4& m, int c) {
  typename O::F v = O::add(O::mul(p.x, O::set1(m.m[0][c])), O::mul(p.y, O::set1(m.m[1][c])));
  v = O::add(v, O::mul(p.z, O::set1(m.m[2][c])));
  return O::add(v, O::set1(m.m[3][c]));
}

template <class O>
[[gnu::always_inline]] inline typename O::F dot3(const Lanes3<O>& a, float bx, float by, float bz) {
  return O::add(O::add(O::mul(a.x, O::set1(bx)), O::mul(a.y, O::set1(by))), O::mul(a.z, O::set1(bz)));
}

template <class O>
[[gnu::always_inline]] inline typename O::F select(typename O::F mask, typename O::F yes, typename O::F no) {
  return O::or_(O::and_(mask, yes), O::andnot(mask, no));
}

template <class O>
[[gnu::always_inline]] inline ShadedLanes<O> shadeLanes(const Vertex* in, const VertexShading& s) {
  using F = typename O::F;
  using I = typename O::I;
  ShadedLanes<O> o;
  Lanes3<O> p, n, color;
  O::load(in, p.x, p.y, p.z, n.x, n.y, n.z, color.x, color.y, color.z);
  const F zero = O::zero(), one = O::set1(1.0f);

  o.cx = rowOf(p, s.modelToClip, 0);
  o.cy = rowOf(p, s.modelToClip, 1);
  o.cz = rowOf(p, s.modelToClip, 2);
  o.cw = rowOf(p, s.modelToClip, 3);
  o.vx = rowOf(p, s.modelToCamera, 0);
  o.vy = rowOf(p, s.modelToCamera, 1);
  o.vz = rowOf(p, s.modelToCamera, 2);

  // The normal: zero stays zero; others are turned and made unit length.
  const Mat4& inv = s.inverse;
  const Lanes3<O> t{dot3(n, inv.m[0][0], inv.m[0][1], inv.m[0][2]), dot3(n, inv.m[1][0], inv.m[1][1], inv.m[1][2]),
                    dot3(n, inv.m[2][0], inv.m[2][1], inv.m[2][2])};
  const F given = O::or_(O::or_(O::cmpneq(n.x, zero), O::cmpneq(n.y, zero)), O::cmpneq(n.z, zero));
  const F len = O::sqrt(O::add(O::add(O::mul(t.x, t.x), O::mul(t.y, t.y)), O::mul(t.z, t.z)));
  const F unit = O::and_(O::and_(given, O::cmpgt(len, zero)), one);
  const F scale = O::div(unit, select<O>(O::cmpgt(len, zero), len, one));
  // A lane whose scale is 0 must hold +0, not the -0 a negative component times 0 gives.
  const F kept = O::cmpneq(scale, zero);
  const Lanes3<O> normal{O::and_(kept, O::mul(t.x, scale)), O::and_(kept, O::mul(t.y, scale)),
                         O::and_(kept, O::mul(t.z, scale))};

  Lanes3<O> diffuse = color, specular{zero, zero, zero};
  if (s.lit) {
    const LightSet& set = *s.lights;
    Lanes3<O> light{O::set1(set.ambient.r), O::set1(set.ambient.g), O::set1(set.ambient.b)};
    for (size_t i = 0; i < set.lights.size(); ++i) {
      if (i < 32 && !((set.enabled >> i) & 1u)) continue;
      const Light& l = set.lights[i];
      if (l.kind == LightKind::Ambient) {
        light = {O::add(light.x, O::set1(l.color.r)), O::add(light.y, O::set1(l.color.g)),
                 O::add(light.z, O::set1(l.color.b))};
        continue;
      }
      const F nl = dot3(normal, -l.direction.x, -l.direction.y, -l.direction.z);
      const F reaches = O::cmpnle(nl, zero);  // NaN reaches, as in lightPoint
      auto add = [&](F sum, float c) { return select<O>(reaches, O::add(sum, O::mul(O::set1(c), nl)), sum); };
      light = {add(light.x, l.color.r), add(light.y, l.color.g), add(light.z, l.color.b)};
    }
    const Material& m = *s.material;
    const ColorF highlight = m.specular * ColorF{};
    // Vertices without a normal keep their colour unlit.
    const F lit = O::or_(O::or_(O::cmpneq(normal.x, zero), O::cmpneq(normal.y, zero)), O::cmpneq(normal.z, zero));
    auto shade = [&](F surface, F l, float emissive) {
      return select<O>(lit, O::add(O::mul(surface, l), O::set1(emissive)), surface);
    };
    diffuse = {shade(color.x, light.x, m.emissive.r), shade(color.y, light.y, m.emissive.g),
               shade(color.z, light.z, m.emissive.b)};
    specular = {O::and_(lit, O::set1(highlight.r)), O::and_(lit, O::set1(highlight.g)),
                O::and_(lit, O::set1(highlight.b))};
  }

  // Outcodes: a bit per plane the point is not inside of (NaN counts as outside).
  auto outside = [&](F distance, int bit) { return O::iand(O::bits(O::cmpnge(distance, zero)), O::iset1(1 << bit)); };
  const F cx = o.cx, cy = o.cy, cz = o.cz, cw = o.cw;
  I code = O::ior(outside(O::add(cw, cx), 0), outside(O::sub(cw, cx), 1));
  code = O::ior(code, O::ior(outside(O::add(cw, cy), 2), outside(O::sub(cw, cy), 3)));
  o.code = O::ior(code, O::ior(outside(cz, 4), outside(O::sub(cw, cz), 5)));

  // On the device, as toScreen and snapToGrid place a vertex.
  const Projection& view = *s.projection;
  o.iw = O::div(one, cw);
  o.sx = O::add(O::set1(view.centerX), O::mul(O::mul(cx, o.iw), O::set1(view.halfWidth)));
  o.sy = O::sub(O::set1(view.centerY), O::mul(O::mul(cy, o.iw), O::set1(view.halfHeight)));
  o.sz = O::mul(cz, o.iw);
  const F sign = O::set1(-0.0f), far = O::set1(1e6f);
  const F onGrid = O::and_(O::cmple(O::andnot(sign, o.sx), far), O::cmple(O::andnot(sign, o.sy), far));
  const F sub = O::set1(static_cast<float>(kSub));
  const I off = O::iset1(ScreenVertex::kOffGrid);
  auto snap = [&](F v) {  // roundToSub: halves away from zero, worked out in double
    v = O::mul(v, sub);
    const I negative = O::bits(O::cmplt(v, zero));
    const I rounded = O::isub(O::ixor(O::roundHalfUpOfMagnitude(v), negative), negative);  // -r where negative
    const I keep = O::bits(onGrid);
    return O::ior(O::iand(keep, rounded), O::iandnot(keep, off));
  };
  const F c255 = O::set1(255.0f);
  o.normal = normal;
  o.diffuse = diffuse;
  o.specular = specular;
  o.color255[0] = O::mul(O::add(diffuse.x, specular.x), c255);
  o.color255[1] = O::mul(O::add(diffuse.y, specular.y), c255);
  o.color255[2] = O::mul(O::add(diffuse.z, specular.z), c255);
  o.gridX = snap(o.sx);
  // An off-grid corner has no y.
  o.gridY = O::iandnot(O::icmpeq(o.gridX, off), snap(o.sy));
  return o;
}

// Shades the lanes' vertices into what the bands keep of them.
template <class O>
[[gnu::always_inline]] inline void shadeLanes(const Vertex* in, const VertexShading& s, BandVertex* out, uint8_t* codes) {
  using F = typename O::F;
  constexpr int N = O::kLanes;
  const ShadedLanes<O> o = shadeLanes<O>(in, s);
  const F zero = O::zero();
  const F hasNormal =
      O::or_(O::or_(O::cmpneq(o.normal.x, zero), O::cmpneq(o.normal.y, zero)), O::cmpneq(o.normal.z, zero));
  alignas(32) int32_t c[N], normal[N];
  O::istore(c, o.code);
  O::istore(normal, O::bits(hasNormal));
  if constexpr (requires(const F (&v)[8], char* to) { O::storeTransposed(v, to, sizeof(BandVertex)); }) {
    // The first eight values of each vertex in a row, as BandVertex lays them out.
    static_assert(offsetof(BandVertex, clipX) == 0 && offsetof(BandVertex, clipY) == 4 &&
                  offsetof(BandVertex, clipW) == 8 && offsetof(BandVertex, gridX) == 12 &&
                  offsetof(BandVertex, gridY) == 16 && offsetof(BandVertex, z) == 20 &&
                  offsetof(BandVertex, color255) == 24 && offsetof(BandVertex, hasNormal) == 36);
    const F first[8] = {o.cx, o.cy, o.cw, O::floats(o.gridX), O::floats(o.gridY), o.sz, o.color255[0], o.color255[1]};
    O::storeTransposed(first, reinterpret_cast<char*>(out), sizeof(BandVertex));
    alignas(32) float blue[N];
    O::store(blue, o.color255[2]);
    for (int i = 0; i < N; ++i) {
      out[i].color255[2] = blue[i];
      out[i].hasNormal = normal[i] != 0;
      codes[i] = static_cast<uint8_t>(c[i]);
    }
    return;
  }
  alignas(32) float f[7][N];
  const F all[7] = {o.cx, o.cy, o.cw, o.sz, o.color255[0], o.color255[1], o.color255[2]};
  for (int k = 0; k < 7; ++k) O::store(f[k], all[k]);
  alignas(32) int32_t gx[N], gy[N];
  O::istore(gx, o.gridX);
  O::istore(gy, o.gridY);
  for (int i = 0; i < N; ++i) {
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

}  // namespace
}  // namespace rm::raster
