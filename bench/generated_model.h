#pragma once
// A generated model for drawing benchmarks: a sphere of about a given number of triangles with
// smooth normals, and the camera, light and colours it is drawn with, so that two renderers can
// be handed exactly the same scene.
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct Vec3f {
    float x = 0, y = 0, z = 0;
};

// Left-handed (x right, y up, z away from the eye); triangles are clockwise seen from outside.
struct GeneratedModel {
    std::vector<Vec3f> positions;
    std::vector<Vec3f> normals;        // parallel to positions
    std::vector<std::uint32_t> triangles;  // three indexes per triangle
    std::size_t TriangleCount() const { return triangles.size() / 3; }
};

// A unit sphere at the origin of about `triangles` triangles (the poles' fans make the count
// a little smaller).
GeneratedModel MakeSphere(int triangles);

// The model as X-format text: a frame "Model" holding mesh "Surface" with its normals (six
// decimals each), as an exporting program writes it. The 10^6-triangle sphere is 79 MB.
std::string ModelXText(const GeneratedModel& model);

// The scene around the model, the same for every renderer.
struct SceneLook {
    static constexpr int kWidth = 1280, kHeight = 720;
    static constexpr float kFront = 1, kBack = 10;
    static constexpr float kHalfHeight = 0.4f;  // of the view plane at the front distance
    static constexpr float kHalfWidth = kHalfHeight * kWidth / kHeight;
    static constexpr float kDistance = 3.2f;     // of the eye from the model's centre
    Vec3f color{0.9f, 0.7f, 0.3f};               // the model's surface
    float ambient = 0.25f;                       // grey ambient light
    float directional = 0.9f;                    // grey directional light ...
    Vec3f lightDirection{0.4472136f, -0.4472136f, 0.7745967f};  // ... shining along this
    std::uint32_t background = 0xFF203040u;      // 0xAARRGGBB
};

// Where the eye is on frame `frame` of an orbit around the model (frame 0: in front, on -z),
// two degrees further each frame, slightly above; it looks at the centre with y up.
struct Eye {
    Vec3f position, forward, up;
};
Eye OrbitEye(int frame);

}  // namespace bench
