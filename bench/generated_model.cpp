/*
 * Builds the input every drawing benchmark shares. MakeSphere lays out a latitude–longitude grid
 * of unit vectors that serve as both positions and normals. ModelXText writes such a model as
 * X-format text. OrbitEye gives the camera for a frame of the orbit. The text lists the faces
 * twice, once for the mesh and once as the MeshNormals indexes, since normals run parallel to
 * positions.
 */
#include "bench/generated_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

GeneratedModel MakeSphere(int triangles)
{
    // Rings of 2 * stacks quads each, stacks of them: 4 stacks^2 triangles less the poles'.
    const int stacks = std::max(2, static_cast<int>(std::lround(std::sqrt(triangles / 4.0) + 0.5)));
    const int slices = 2 * stacks;
    const double pi = 3.14159265358979323846;
    GeneratedModel m;
    // Vertices are duplicated, not shared: column j = slices repeats j = 0 at the seam, and each
    // pole ring is one point written slices + 1 times.
    m.positions.reserve(static_cast<std::size_t>(stacks + 1) * (slices + 1));
    for (int i = 0; i <= stacks; ++i) {
        const double theta = pi * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            const double phi = 2 * pi * j / slices + 1.5 * pi;  // the seam at the back
            const Vec3f p{static_cast<float>(std::sin(theta) * std::cos(phi)), static_cast<float>(std::cos(theta)),
                          static_cast<float>(std::sin(theta) * std::sin(phi))};
            m.positions.push_back(p);
            // On a unit sphere the position is already the unit normal.
            m.normals.push_back(p);
        }
    }
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (slices + 1) + j); };
    // An upper bound: the two pole rows add one triangle per quad instead of two.
    m.triangles.reserve(static_cast<std::size_t>(stacks) * slices * 6);
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            // a b on the upper ring, d c below: a-b-c and a-c-d are clockwise from outside.
            const std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            // On the top ring (i = 0) a and b are the same pole point, so a-b-c would be
            // degenerate; likewise c and d on the bottom ring.
            if (i != 0)
                m.triangles.insert(m.triangles.end(), {a, b, c});
            if (i != stacks - 1)
                m.triangles.insert(m.triangles.end(), {a, c, d});
        }
    return m;
}

std::string ModelXText(const GeneratedModel& model)
{
    std::string text = "xof 0302txt 0064\nFrame Model {\n Mesh Surface {\n";
    char line[128];
    // Writes the count, then each item through the shared line buffer, a comma after each but the
    // last and a semicolon after that one; a count of zero writes only the header and "0;".
    const auto list = [&](const char* header, std::size_t count, auto&& item) {
        text += header;
        text += std::to_string(count) + ";\n";
        for (std::size_t i = 0; i < count; ++i) {
            item(i);
            text += line;
            text += i + 1 < count ? ",\n" : ";\n";
        }
    };
    const auto vectors = [&](const std::vector<Vec3f>& v) {
        return [&](std::size_t i) { std::snprintf(line, sizeof line, "  %.6f;%.6f;%.6f;", v[i].x, v[i].y, v[i].z); };
    };
    const auto faces = [&](std::size_t i) {
        std::snprintf(line, sizeof line, "  3;%u,%u,%u;", model.triangles[3 * i], model.triangles[3 * i + 1],
                      model.triangles[3 * i + 2]);
    };
    list("  ", model.positions.size(), vectors(model.positions));
    list("  ", model.TriangleCount(), faces);
    list("  MeshNormals {\n  ", model.normals.size(), vectors(model.normals));
    list("  ", model.TriangleCount(), faces);
    // Closes MeshNormals, the mesh and the frame, in that order.
    text += "  }\n }\n}\n";
    return text;
}

Eye OrbitEye(int frame)
{
    // Two degrees per frame, in radians, so frame 180 is back in front.
    const double angle = frame * 2.0 * 3.14159265358979323846 / 180;
    const float s = static_cast<float>(std::sin(angle)), c = static_cast<float>(std::cos(angle));
    const float d = SceneLook::kDistance, height = 0.8f;
    Eye e;
    e.position = {d * s, height, -d * c};
    // Equals the eye's distance from the origin, because x and z lie on a circle of radius d, so
    // forward is a unit vector towards the centre.
    const float length = std::sqrt(d * d + height * height);
    e.forward = {-e.position.x / length, -e.position.y / length, -e.position.z / length};
    // Up: y made perpendicular to the direction of view.
    const float along = e.forward.y;
    // y minus its projection on forward; at frame 0 forward is about (0, -0.243, 0.970) and up
    // comes out about (0, 0.970, 0.243).
    Vec3f up{-along * e.forward.x, 1 - along * e.forward.y, -along * e.forward.z};
    const float u = std::sqrt(up.x * up.x + up.y * up.y + up.z * up.z);
    e.up = {up.x / u, up.y / u, up.z / u};
    return e;
}

}  // namespace bench
