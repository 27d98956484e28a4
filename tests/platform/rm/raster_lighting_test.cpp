// The rasterizer on its own: plain structs in, pixels out. Lighting.
#include <gtest/gtest.h>

#include "tests/platform/rm/raster_drawing.h"

namespace rm::raster {
namespace {

using namespace testing;

TEST(RasterLighting, LightKindsAttenuationAndRange) {
  const Vec3 pos{0, 0, 5}, normal{0, 0, -1};  // surface facing the camera at the origin
  auto light = [](LightKind k) {
    Light l;
    l.kind = k;
    return l;
  };
  struct Case {
    const char* name;
    Light light;
    float expected;  // red channel of a white surface
  };
  Light dirOn = light(LightKind::Directional), dirBack = dirOn;
  dirOn.direction = {0, 0, 1};
  dirBack.direction = {0, 0, -1};
  Light point = light(LightKind::Point), far = point, attenuated = point, spotIn = light(LightKind::Spot),
        spotOut = spotIn, parallel = light(LightKind::ParallelPoint);
  point.position = {0, 0, 3};
  far = point;
  far.range = 1.5f;
  attenuated = point;
  attenuated.attenuation0 = 0.5f, attenuated.attenuation1 = 0.25f, attenuated.attenuation2 = 0.125f;  // d = 2: 1/1.5
  spotIn.position = {0, 0, 3}, spotIn.direction = {0, 0, 1};
  spotOut = spotIn;
  spotOut.direction = {1, 0, 0};
  parallel.position = {0, 0, -10};  // aims at the object origin whatever the point's position
  Case cases[] = {{"directional", dirOn, 1},    {"directional behind", dirBack, 0}, {"point", point, 1},
                  {"out of range", far, 0},     {"attenuated", attenuated, 1 / 1.5f},
                  {"spot inside", spotIn, 1},   {"spot outside", spotOut, 0},     {"parallel point", parallel, 1}};
  for (const Case& c : cases) {
    LightSet set;
    set.lights = {c.light};
    LitColor lit = lightPoint(set, {}, {1, 1, 1}, pos, normal, {0, 0, 6}, false);
    EXPECT_NEAR(lit.diffuse.r, c.expected, 1e-4) << c.name;
  }
  // Ambient and emissive add; specular only with a power.
  LightSet set;
  set.ambient = {0.25f, 0.25f, 0.25f};
  set.lights = {dirOn};
  Material m;
  m.emissive = {0, 0, 0.5f};
  m.specular = {1, 1, 1};
  LitColor plain = lightPoint(set, m, {0.5f, 0.5f, 0.5f}, pos, normal, {}, false);
  EXPECT_NEAR(plain.diffuse.b, 0.5f * 1.25f + 0.5f, 1e-4);
  EXPECT_EQ(plain.specular.r, 0);
  m.power = 8;
  EXPECT_GT(lightPoint(set, m, {0.5f, 0.5f, 0.5f}, pos, normal, {}, false).specular.r, 0.9f);
}

}  // namespace
}  // namespace rm::raster
