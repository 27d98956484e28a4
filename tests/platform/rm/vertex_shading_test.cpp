// The vertex stage: vertices shaded four or eight at a time get the very bits of vertices shaded
// alone, and what the bands keep of a vertex is what the full path gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/rm/raster/cpu_features.h"
#include "platform/rm/raster/vertex_shading.h"

namespace rm::raster {
namespace {

// Compares raw bytes, so +0 and -0 count as different while NaNs match only bit for bit; callers
// add an isnan check so that any two NaNs pass.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(VertexShading, FourAtATimeGivesTheBitsOfOneAtATime) {
  // A fixed seed keeps the 203 vertices the same on every run, and 203 leaves 3 over after groups
  // of four or of eight.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> any(-3, 3), unit(0, 1);
  std::vector<Vertex> in(203);
  for (Vertex& v : in) v = {{any(random), any(random), any(random) + 4}, {any(random), any(random), any(random)},
                            {unit(random), unit(random)}, {unit(random), unit(random), unit(random)}};
  in[5].normal = {};                                          // no normal: unlit, face normal later
  // Negative zeros: a zero normal whose bits differ from the plain zero of vertex 5.
  in[6].normal = {-0.0f, 0, -0.0f};
  in[7].position.x = std::numeric_limits<float>::quiet_NaN();  // a broken vertex
  in[8].normal = {1e-30f, 0, 0};                              // too short to turn into a unit
  in[9].position = {0, 0, 0};                                 // on the eye: w = 0

  ViewSetup view;
  view.viewport = {0, 0, 320, 200};
  const Projection projection = makeProjection(view);
  LightSet lights;
  lights.ambient = {0.1f, 0.2f, 0.3f};
  lights.lights = {{LightKind::Directional, {0.7f, 0.6f, 0.5f}, {}, normalize(Vec3{0.2f, -0.5f, 1})},
                   {LightKind::Ambient, {0.05f, 0.05f, 0.05f}},
                   {LightKind::Directional, {9, 9, 9}, {}, {0, 0, 1}},  // not enabled
                   {LightKind::Directional, {0.3f, 0.3f, 0.3f}, {}, normalize(Vec3{-1, 1, 0.5f})}};
  // Bits 0, 1 and 3 are set, so light 2 is off; its colour of 9 would show in every lit value if
  // the mask were ignored.
  lights.enabled = 0b1011;
  Material material;
  material.emissive = {0.01f, 0.02f, 0.03f};
  material.specular = {0.5f, -0.5f, 0};

  for (bool lit : {true, false}) {
    VertexShading s;
    // modelToClip and inverse are both worked out from modelToCamera, so they have to follow these
    // two entry changes.
    s.modelToCamera.m[3][2] = 0.5f;
    s.modelToCamera.m[0][1] = 0.3f;
    s.modelToClip = s.modelToCamera * projection.cameraToClip;
    s.inverse = inverseAffine(s.modelToCamera);
    s.projection = &projection;
    s.lights = &lights;
    s.material = &material;
    s.lit = lit;
    const size_t n = in.size();
    std::vector<ShadedVertex> together(n), alone(n);
    std::vector<ScreenVertex> screenTogether(n), screenAlone(n);
    std::vector<uint8_t> codesTogether(n), codesAlone(n);
    // One call over all 203 vertices, against 203 calls of one vertex each; a one-vertex range can
    // never be grouped, so those calls give the reference bits.
    shadeVertices(in.data(), 0, static_cast<uint32_t>(n), s, together.data(), screenTogether.data(), codesTogether.data());
    for (uint32_t i = 0; i < n; ++i) shadeVertices(in.data(), i, i + 1, s, alone.data(), screenAlone.data(), codesAlone.data());
    // What the bands keep, eight at a time where the processor has AVX2, and four at a time.
    std::vector<BandVertex> band(n), bandByFour(n);
    std::vector<uint8_t> codesBand(n), codesByFour(n);
    shadeVertices(in.data(), 0, static_cast<uint32_t>(n), s, band.data(), codesBand.data());
    // Capping at SSE2 makes this call take the four-wide band path. The cap is raised back to
    // Avx512 right after, so the lit pass and later tests are not held at SSE2.
    capSimdLevel(SimdLevel::Sse2);
    shadeVertices(in.data(), 0, static_cast<uint32_t>(n), s, bandByFour.data(), codesByFour.data());
    capSimdLevel(SimdLevel::Avx512);
    for (size_t i = 0; i < n; ++i) {
      const ShadedVertex &a = together[i], &b = alone[i];
      // Every float of both results is lined up index for index, so a failure names the exact
      // value that differs.
      const float fa[] = {a.clip.x, a.clip.y, a.clip.z, a.clip.w, a.diffuse.r, a.diffuse.g, a.diffuse.b,
                          a.specular.r, a.specular.g, a.specular.b, a.uv.x, a.uv.y, a.viewPos.x, a.viewPos.y,
                          a.viewPos.z, a.normal.x, a.normal.y, a.normal.z, screenTogether[i].x, screenTogether[i].y,
                          screenTogether[i].z, screenTogether[i].invW};
      const float fb[] = {b.clip.x, b.clip.y, b.clip.z, b.clip.w, b.diffuse.r, b.diffuse.g, b.diffuse.b,
                          b.specular.r, b.specular.g, b.specular.b, b.uv.x, b.uv.y, b.viewPos.x, b.viewPos.y,
                          b.viewPos.z, b.normal.x, b.normal.y, b.normal.z, screenAlone[i].x, screenAlone[i].y,
                          screenAlone[i].z, screenAlone[i].invW};
      // ASSERT stops at the first differing value rather than reporting the rest of the vertices
      // as well.
      for (size_t k = 0; k < std::size(fa); ++k)
        ASSERT_TRUE(sameBits(fa[k], fb[k]) || (std::isnan(fa[k]) && std::isnan(fb[k])))
            << "vertex " << i << " value " << k << ": " << fa[k] << " against " << fb[k] << (lit ? " lit" : " unlit");
      EXPECT_EQ(codesTogether[i], codesAlone[i]) << "vertex " << i;
      EXPECT_EQ(screenTogether[i].gridX, screenAlone[i].gridX) << "vertex " << i;
      EXPECT_EQ(screenTogether[i].gridY, screenAlone[i].gridY) << "vertex " << i;
      // Each screen vertex points back at its shaded vertex in the same output array.
      EXPECT_EQ(screenTogether[i].v, &together[i]);

      // What the bands keep of the vertex is what the full path gives.
      for (const BandVertex* k : {&band[i], &bandByFour[i]}) {
        // The band keeps clip x, y and w but not clip z; its z is compared with the screen z
        // instead.
        const float kept[] = {k->clipX, k->clipY, k->clipW, k->z, k->color255[0], k->color255[1], k->color255[2]};
        const float full[] = {b.clip.x, b.clip.y, b.clip.w, screenAlone[i].z, screenAlone[i].color255[0],
                              screenAlone[i].color255[1], screenAlone[i].color255[2]};
        for (size_t j = 0; j < std::size(kept); ++j)
          ASSERT_TRUE(sameBits(kept[j], full[j]) || (std::isnan(kept[j]) && std::isnan(full[j])))
              << "vertex " << i << " band value " << j << (lit ? " lit" : " unlit");
        EXPECT_EQ(k->gridX, screenAlone[i].gridX) << "vertex " << i;
        EXPECT_EQ(k->gridY, screenAlone[i].gridY) << "vertex " << i;
        // hasNormal must agree with whether the full path left the shaded normal zero.
        EXPECT_EQ(k->hasNormal, !isZero(b.normal)) << "vertex " << i;
      }
      EXPECT_EQ(codesBand[i], codesAlone[i]) << "vertex " << i;
      EXPECT_EQ(codesByFour[i], codesAlone[i]) << "vertex " << i;
    }
  }
}

}  // namespace
}  // namespace rm::raster
