/*
 * Builds X-format text for one mesh builder: the header, the templates the mesh uses when asked
 * for, then one Mesh object. The Mesh holds positions and faces, and then, as the save options and
 * the mesh's data allow, a material list, normals, texture coordinates, vertex colours and the
 * skin. Out collects the text. Within each list, items end with ";", "," separates them and ";;"
 * closes the list. Binary and compressed output come from converting this text through
 * TextToBinary and, for compressed, DeflateFile. Save writes the result to a file, and
 * SaveToMemory passes it to CopyOut.
 */
#include "platform/rm/xfile/writer.h"

#include "platform/rm/objects/skin.h"
#include "platform/rm/xfile/binary_writer.h"
#include "platform/rm/xfile/compressed.h"
#include "platform/rm/xfile/names.h"
#include "platform/rm/xfile/templates.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <tuple>

namespace rm::xfile {

namespace {

// The templates a mesh's text uses, in the order of the standard declarations.
constexpr std::string_view kMeshTemplates[] = {
    "Vector",   "Coords2d",          "ColorRGBA",        "ColorRGB",    "IndexedColor",     "TextureFilename", "Material",
    "MeshFace", "MeshTextureCoords", "MeshMaterialList", "MeshNormals", "MeshVertexColors", "Mesh"};

// Filtering the standard table, rather than listing the declarations here, keeps the standard
// order, so each template still follows the ones it uses.
void WriteMeshTemplates(std::string* text)
{
    for (const TemplateDeclaration& declaration : StandardTemplates())
        if (std::ranges::find(kMeshTemplates, declaration.name) != std::end(kMeshTemplates))
            AppendTemplate(text, declaration);
}
// Indexes per line in long lists, so that no line reaches 256 characters.
constexpr int kPerLine = 16;

// Collects the output text. The 16-byte buffer for a DWORD holds its ten digits at most.
class Out {
public:
    std::string text;
    bool pointedFloats = false;  // every float has a point or an exponent (for TextToBinary)

    Out& operator<<(std::string_view s)
    {
        text += s;
        return *this;
    }
    Out& operator<<(DWORD v)
    {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        text.append(buf, r.ptr);
        return *this;
    }
    // Shortest text that reads back as the same float; the C locale's point always.
    Out& Value(D3DVALUE v)
    {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        text.append(buf, r.ptr);
        // For example, 1.0f comes out of to_chars as "1" and becomes "1.0", while "1e+20" already
        // has an exponent and stays. Infinities and NaNs get no ".0".
        if (pointedFloats && std::isfinite(v) && std::string_view(buf, r.ptr).find_first_of(".e") == std::string_view::npos)
            text.append(".0");
        return *this;
    }
};

// An index list "a,b,c" broken over lines, ending with `end`.
void IndexList(Out& out, const std::vector<DWORD>& values, std::string_view end)
{
    // For values {3,5} with end ";;" the output is " 3,5;;\n". A line break follows every 16th
    // value when more values come after it.
    out << " ";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << values[i];
        if (i + 1 < values.size())
            out << (((i + 1) % kPerLine == 0) ? ",\n " : ",");
    }
    out << end << "\n";
}

void WriteFaceLists(Out& out, const MeshBuilder& mb, bool normals)
{
    const auto& faces = mb.Faces();
    const auto& corners = mb.Corners();
    // For two triangles the output is " 2;\n 3;0,1,2;,\n 3;2,3,0;;\n". Each corner is found at
    // faces[f].first + i, and it gives its normal index or its vertex index. With no faces, only
    // the count line is written.
    out << " " << static_cast<DWORD>(faces.size()) << ";\n";
    for (std::size_t f = 0; f < faces.size(); ++f) {
        out << " " << faces[f].count << ";";
        for (DWORD i = 0; i < faces[f].count; ++i) {
            const FaceCorner& c = corners[faces[f].first + i];
            out << (normals ? c.normal : c.vertex);
            if (i + 1 < faces[f].count)
                out << (((i + 1) % kPerLine == 0) ? ",\n " : ",");
        }
        out << (f + 1 < faces.size() ? ";,\n" : ";;\n");
    }
}

// The count line comes first, then one "x;y;z;" per vector, joined by "," and closed with ";"
// after the last.
void WriteVectors(Out& out, const std::vector<D3DVECTOR>& list)
{
    out << " " << static_cast<DWORD>(list.size()) << ";\n";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out << " ";
        out.Value(list[i].x) << ";";
        out.Value(list[i].y) << ";";
        out.Value(list[i].z) << (i + 1 < list.size() ? ";,\n" : ";;\n");
    }
}

void WriteMaterials(Out& out, const MeshBuilder& mb, D3DRMSAVEOPTIONS options)
{
    // One material entry per distinct (colour, material, texture) of the faces.
    using Key = std::tuple<D3DCOLOR, const Material*, const Texture*>;
    // index maps each distinct key to its material number, and order keeps the keys in the order
    // first met. For faces with keys A, B, A this writes materials A and B and the face indexes
    // 0,1,0. Keys hold pointers, so two different Material objects with equal parameters give two
    // entries.
    std::map<Key, DWORD> index;
    std::vector<Key> order;
    std::vector<DWORD> faceIndexes;
    for (const FaceRecord& f : mb.Faces()) {
        Key key{f.color, f.material.get(), f.texture.get()};
        auto [it, added] = index.emplace(key, static_cast<DWORD>(order.size()));
        if (added)
            order.push_back(key);
        faceIndexes.push_back(it->second);
    }
    out << " MeshMaterialList {\n  " << static_cast<DWORD>(order.size()) << ";\n  "
        << static_cast<DWORD>(faceIndexes.size()) << ";\n ";
    IndexList(out, faceIndexes, ";;");
    for (const auto& [color, material, texture] : order) {
        out << "  Material {\n   ";
        out.Value(D3DRMColorGetRed(color)) << ";";
        out.Value(D3DRMColorGetGreen(color)) << ";";
        out.Value(D3DRMColorGetBlue(color)) << ";";
        out.Value(D3DRMColorGetAlpha(color)) << ";;\n   ";
        // A face without a material writes the values of a default-constructed MaterialParams.
        MaterialParams p = material ? material->Params() : MaterialParams{};
        out.Value(p.power) << ";\n   ";
        out.Value(p.specular[0]) << ";";
        out.Value(p.specular[1]) << ";";
        out.Value(p.specular[2]) << ";;\n   ";
        out.Value(p.emissive[0]) << ";";
        out.Value(p.emissive[1]) << ";";
        out.Value(p.emissive[2]) << ";;\n";
        // A quote or a line break would end or split the string, so each one is replaced with '_'.
        if (texture && (options & D3DRMXOFSAVE_TEXTURENAMES) && !texture->FileName().empty()) {
            std::string file = texture->FileName();
            for (char& c : file)
                if (c == '"' || c == '\n' || c == '\r')
                    c = '_';
            out << "   TextureFilename {\n    \"" << file << "\";\n   }\n";
        }
        out << "  }\n";
    }
    out << " }\n";
}

// The 16 values go out row by row, with commas between all of them and `end` after the last.
// SkinWeights passes ";;".
void WriteMatrix(Out& out, const Matrix& m, std::string_view end)
{
    for (int r = 0; r < 4; ++r) {
        out << "  ";
        for (int c = 0; c < 4; ++c) {
            out.Value(m.m[r][c]);
            out << (c < 3 ? "," : r < 3 ? ",\n" : end);
        }
    }
    out << "\n";
}

// The skin's header and one SkinWeights per bone (its frame named as the scene writer names it).
void WriteSkin(Out& out, const Skin& skin)
{
    // The two constant values come before the bone count.
    out << " XSkinMeshHeader {\n  4;\n  12;\n  " << static_cast<DWORD>(skin.bones.size()) << ";\n }\n";
    for (const Bone& bone : skin.bones) {
        out << " SkinWeights {\n  \"" << WrittenName(bone.frameName) << "\";\n  "
            << static_cast<DWORD>(bone.vertices.size()) << ";\n ";
        IndexList(out, bone.vertices, ";");
        out << " ";
        // The weights are separated by commas and close with ";". An empty list still writes the
        // closing ";" (see below), just as IndexList writes " ;" for no vertices.
        for (std::size_t i = 0; i < bone.weights.size(); ++i) {
            out.Value(bone.weights[i]);
            out << (i + 1 < bone.weights.size() ? (((i + 1) % kPerLine == 0) ? ",\n " : ",") : ";\n");
        }
        if (bone.weights.empty())
            out << ";\n";
        WriteMatrix(out, bone.offset, ";;");
        out << " }\n";
    }
}

}  // namespace

std::string WriteMeshFile(const MeshBuilder& mb, D3DRMSAVEOPTIONS options, bool pointedFloats)
{
    Out out;
    out.pointedFloats = pointedFloats;
    out << "xof 0302txt 0064\n";
    if (options & D3DRMXOFSAVE_TEMPLATES)
        WriteMeshTemplates(&out.text);
    // The brace follows "Mesh " directly when the mesh has no name.
    out << "Mesh " << WrittenName(mb.Name()) << (mb.Name().empty() ? "{\n" : " {\n");
    WriteVectors(out, mb.Positions());
    WriteFaceLists(out, mb, false);
    // The material list is only written when there are faces, since it needs one index per face.
    if ((options & D3DRMXOFSAVE_MATERIALS) && !mb.Faces().empty())
        WriteMaterials(out, mb, options);
    // Normals are written only when every corner has a normal index, because the MeshNormals face
    // list must give one index for each corner.
    bool allNormals = !mb.Normals().empty();
    for (const FaceCorner& c : mb.Corners())
        allNormals = allNormals && c.normal != FaceCorner::kNoNormal;
    if ((options & D3DRMXOFSAVE_NORMALS) && allNormals) {
        out << " MeshNormals {\n";
        WriteVectors(out, mb.Normals());
        WriteFaceLists(out, mb, true);
        out << " }\n";
    }
    if ((options & D3DRMXOFSAVE_TEXTURECOORDINATES) && !mb.TexCoords().empty()) {
        const auto& tcs = mb.TexCoords();
        out << " MeshTextureCoords {\n  " << static_cast<DWORD>(tcs.size()) << ";\n";
        for (std::size_t i = 0; i < tcs.size(); ++i) {
            out << "  ";
            out.Value(tcs[i].u) << ";";
            out.Value(tcs[i].v) << (i + 1 < tcs.size() ? ";,\n" : ";;\n");
        }
        out << " }\n";
    }
    // Each colour entry starts with its vertex index, which here is simply its position in the
    // list.
    if (mb.ColorSource() == D3DRMCOLOR_FROMVERTEX && !mb.VertexColors().empty()) {
        const auto& colors = mb.VertexColors();
        out << " MeshVertexColors {\n  " << static_cast<DWORD>(colors.size()) << ";\n";
        for (std::size_t i = 0; i < colors.size(); ++i) {
            out << "  " << static_cast<DWORD>(i) << ";";
            out.Value(D3DRMColorGetRed(colors[i])) << ";";
            out.Value(D3DRMColorGetGreen(colors[i])) << ";";
            out.Value(D3DRMColorGetBlue(colors[i])) << ";";
            out.Value(D3DRMColorGetAlpha(colors[i])) << (i + 1 < colors.size() ? ";;,\n" : ";;;\n");
        }
        out << " }\n";
    }
    if (const Skin* skin = mb.GetSkin())
        WriteSkin(out, *skin);
    out << "}\n";
    return std::move(out.text);
}

bool KnownFormat(D3DRMXOFFORMAT format)
{
    return format == D3DRMXOF_TEXT || format == D3DRMXOF_BINARY || format == D3DRMXOF_COMPRESSED;
}

std::string WriteMeshFile(const MeshBuilder& mb, D3DRMSAVEOPTIONS options, D3DRMXOFFORMAT format)
{
    if (format == D3DRMXOF_TEXT)
        return WriteMeshFile(mb, options);
    // The text is written with pointed floats, so that TextToBinary sees every float as a float.
    // Compressed output is that binary deflated.
    const std::string binary = TextToBinary(WriteMeshFile(mb, options, true), false);
    return format == D3DRMXOF_COMPRESSED ? DeflateFile(binary) : binary;
}

}  // namespace rm::xfile

namespace rm {

HRESULT MeshBuilder::Save(LPCSTR fileName, D3DRMXOFFORMAT format, D3DRMSAVEOPTIONS save)
{
    return NoThrow([&] {
        // A missing or empty file name, or an unknown format, is refused before anything is built
        // or opened.
        if (!fileName || !*fileName || !xfile::KnownFormat(format))
            return D3DRMERR_BADVALUE;
        const std::string text = xfile::WriteMeshFile(*this, save, format);
        // The file is truncated. A failure to open it gives FILENOTFOUND, and a failure while
        // writing or closing gives BADFILE. The check comes after close, so a failed flush counts
        // too.
        std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
        if (!file)
            return D3DRMERR_FILENOTFOUND;
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.close();
        return file ? S_OK : D3DRMERR_BADFILE;
    });
}

HRESULT MeshBuilder::SaveToMemory(D3DRMXOFFORMAT format, D3DRMSAVEOPTIONS save, LPDWORD size, LPSTR text)
{
    return NoThrow([&] {
        if (!xfile::KnownFormat(format))
            return D3DRMERR_BADVALUE;
        // How the size and the buffer are filled or checked is left to CopyOut.
        return CopyOut(xfile::WriteMeshFile(*this, save, format), size, text);
    });
}

}  // namespace rm
