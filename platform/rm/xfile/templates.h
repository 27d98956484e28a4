#pragma once
// The standard X-format template declarations (published names, GUIDs and members), kept in
// one place for everything that writes X-format text: the mesh builder's Save and the scene
// writer.

#include <span>
#include <string>
#include <string_view>

namespace rm::xfile {

struct TemplateDeclaration {
    std::string_view name;
    std::string_view guid;                      // without the angle brackets
    std::span<const std::string_view> members;  // one line each, without the leading blank
};

// Header, Vector, Coords2d, Matrix4x4, ColorRGBA, ColorRGB, IndexedColor, Boolean, Boolean2d,
// MaterialWrap, TextureFilename, Material, MeshFace, MeshFaceWraps, MeshTextureCoords,
// MeshMaterialList, MeshNormals, MeshVertexColors, Mesh, FrameTransformMatrix, Frame: each
// after the templates its members use.
std::span<const TemplateDeclaration> StandardTemplates();

// Appends the line "template <name> {", the line " <guid>" in angle brackets, one line per
// member with one leading blank, the line "}" and an empty line.
void AppendTemplate(std::string* text, const TemplateDeclaration& declaration);

}  // namespace rm::xfile
