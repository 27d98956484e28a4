/*
 * Holds the member lines of each standard X-format template as constant arrays and pairs each with
 * its name and GUID in one table of 21 declarations. The table is ordered so that every template
 * comes after the templates its members use. StandardTemplates hands out that table, and
 * AppendTemplate turns one declaration into template text. Writers call AppendTemplate on entries
 * of StandardTemplates; WriteMeshTemplates in writer.cpp does this for a subset.
 */
#include "platform/rm/xfile/templates.h"

#include <array>

namespace rm::xfile {

namespace {

constexpr std::string_view kHeader[] = {"WORD major;", "WORD minor;", "DWORD flags;"};
constexpr std::string_view kVector[] = {"FLOAT x;", "FLOAT y;", "FLOAT z;"};
constexpr std::string_view kCoords2d[] = {"FLOAT u;", "FLOAT v;"};
constexpr std::string_view kMatrix4x4[] = {"array FLOAT matrix[16];"};
constexpr std::string_view kColorRGBA[] = {"FLOAT red;", "FLOAT green;", "FLOAT blue;", "FLOAT alpha;"};
constexpr std::string_view kColorRGB[] = {"FLOAT red;", "FLOAT green;", "FLOAT blue;"};
constexpr std::string_view kIndexedColor[] = {"DWORD index;", "ColorRGBA indexColor;"};
constexpr std::string_view kBoolean[] = {"WORD truefalse;"};
constexpr std::string_view kBooleanPair[] = {"Boolean u;", "Boolean v;"};
constexpr std::string_view kTextureFilename[] = {"STRING filename;"};
// The trailing "[...]" line is written like any other member line; in the X format it marks the
// template as open, so a Material may hold child objects such as TextureFilename.
constexpr std::string_view kMaterial[] = {"ColorRGBA faceColor;", "FLOAT power;", "ColorRGB specularColor;",
                                          "ColorRGB emissiveColor;", "[...]"};
constexpr std::string_view kMeshFace[] = {"DWORD nFaceVertexIndices;",
                                          "array DWORD faceVertexIndices[nFaceVertexIndices];"};
constexpr std::string_view kMeshFaceWraps[] = {"DWORD nFaceWrapValues;", "Boolean2d faceWrapValues;"};
constexpr std::string_view kMeshTextureCoords[] = {"DWORD nTextureCoords;",
                                                   "array Coords2d textureCoords[nTextureCoords];"};
// "[Material]" restricts the children of a MeshMaterialList to Material objects.
constexpr std::string_view kMeshMaterialList[] = {"DWORD nMaterials;", "DWORD nFaceIndexes;",
                                                  "array DWORD faceIndexes[nFaceIndexes];", "[Material]"};
constexpr std::string_view kMeshNormals[] = {"DWORD nNormals;", "array Vector normals[nNormals];",
                                             "DWORD nFaceNormals;", "array MeshFace faceNormals[nFaceNormals];"};
constexpr std::string_view kMeshVertexColors[] = {"DWORD nVertexColors;",
                                                  "array IndexedColor vertexColors[nVertexColors];"};
constexpr std::string_view kMesh[] = {"DWORD nVertices;", "array Vector vertices[nVertices];", "DWORD nFaces;",
                                      "array MeshFace faces[nFaces];", "[...]"};
constexpr std::string_view kFrameTransformMatrix[] = {"Matrix4x4 frameMatrix;"};
// Frame has no data members of its own, only the open marker, so everything inside a Frame is a
// child object.
constexpr std::string_view kOpen[] = {"[...]"};

// The element count must match the initializers. One entry too many fails to compile, while one
// too few leaves trailing declarations with empty names and no members, and those would still be
// appended as templates.
constexpr std::array<TemplateDeclaration, 21> kStandard = {{
    {"Header", "3D82AB43-62DA-11cf-AB39-0020AF71E433", kHeader},
    {"Vector", "3D82AB5E-62DA-11cf-AB39-0020AF71E433", kVector},
    {"Coords2d", "F6F23F44-7686-11cf-8F52-0040333594A3", kCoords2d},
    {"Matrix4x4", "F6F23F45-7686-11cf-8F52-0040333594A3", kMatrix4x4},
    {"ColorRGBA", "35FF44E0-6C7C-11cf-8F52-0040333594A3", kColorRGBA},
    {"ColorRGB", "D3E16E81-7835-11cf-8F52-0040333594A3", kColorRGB},
    {"IndexedColor", "1630B820-7842-11cf-8F52-0040333594A3", kIndexedColor},
    {"Boolean", "4885AE61-78E8-11cf-8F52-0040333594A3", kBoolean},
    {"Boolean2d", "4885AE63-78E8-11cf-8F52-0040333594A3", kBooleanPair},
    {"MaterialWrap", "4885AE60-78E8-11cf-8F52-0040333594A3", kBooleanPair},
    {"TextureFilename", "A42790E1-7810-11cf-8F52-0040333594A3", kTextureFilename},
    {"Material", "3D82AB4D-62DA-11cf-AB39-0020AF71E433", kMaterial},
    {"MeshFace", "3D82AB5F-62DA-11cf-AB39-0020AF71E433", kMeshFace},
    {"MeshFaceWraps", "4885AE62-78E8-11cf-8F52-0040333594A3", kMeshFaceWraps},
    {"MeshTextureCoords", "F6F23F40-7686-11cf-8F52-0040333594A3", kMeshTextureCoords},
    {"MeshMaterialList", "F6F23F42-7686-11cf-8F52-0040333594A3", kMeshMaterialList},
    {"MeshNormals", "F6F23F43-7686-11cf-8F52-0040333594A3", kMeshNormals},
    {"MeshVertexColors", "1630B821-7842-11cf-8F52-0040333594A3", kMeshVertexColors},
    {"Mesh", "3D82AB44-62DA-11cf-AB39-0020AF71E433", kMesh},
    {"FrameTransformMatrix", "F6F23F41-7686-11cf-8F52-0040333594A3", kFrameTransformMatrix},
    {"Frame", "3D82AB46-62DA-11cf-AB39-0020AF71E433", kOpen},
}};

}  // namespace

// The span views constexpr storage with static lifetime, so callers may keep it for as long as
// they like.
std::span<const TemplateDeclaration> StandardTemplates() { return kStandard; }

void AppendTemplate(std::string* text, const TemplateDeclaration& declaration)
{
    // For Coords2d this writes "template Coords2d {", then " <" GUID ">", then " FLOAT u;" and "
    // FLOAT v;", then "}" and an empty line. The GUID is wrapped in angle brackets here because
    // the table stores it bare.
    text->append("template ").append(declaration.name).append(" {\n <").append(declaration.guid).append(">\n");
    for (std::string_view member : declaration.members)
        text->append(" ").append(member).append("\n");
    text->append("}\n\n");
}

}  // namespace rm::xfile
