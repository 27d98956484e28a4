// The binary and compressed encodings: each loads what its text form loads, writes back
// exactly, and refuses hostile data with a reason and the byte where it went wrong.
#include "rm_fixture.h"

#include "platform/rm/interface/load_report.h"
#include "platform/rm/interface/xfile_encoding.h"
#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/meshbuilder_impl.h"
#include "platform/rm/xfile/binary_writer.h"
#include "platform/rm/xfile/compressed.h"
#include "platform/rm/xfile/writer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Fixture for the encoding tests: RmTest supplies the frames, builders and in-memory sources, and
// Loaded turns one load into comparable text.
class XEncodings : public RmTest {
protected:
    // Loads the bytes into a fresh frame and returns the tree as text. The HRESULT is handed back
    // only through the optional pointer.
    std::string Loaded(std::string_view file, HRESULT* result = nullptr);
};

// Frames with transforms, a material defined in a frame and used later by name, a mesh with
// normals, texture coordinates, vertex colours and a texture name, a reference to a mesh, a
// custom record and a template declaration.
constexpr char kScene[] = R"(xof 0303txt 0032
template Vector {
 <3D82AB5E-62DA-11cf-AB39-0020AF71E433>
 FLOAT x; FLOAT y; FLOAT z;
}
template Picks {
 <F3BBF980-7B14-11d1-BFE2-444553540000>
 array DWORD picks[4]; STRING label; [...]
}
Frame Root {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.25,-3.5,1e-3,1.0;; }
 Material Red { 1.0;0.0;0.0;1.0;; 5.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; TextureFilename { "wood.bmp"; } }
 Frame Left {
  Mesh Quad {
   4; 0.0;0.0;0.0;, 0.0;1.5;0.0;, 1.25;1.0;0.0;, 1.0;0.0;-0.125;;
   2; 3;0,1,2;, 3;0,2,3;;
   MeshNormals { 2; 0.0;0.0;1.0;, 0.0;1.0;0.0;; 2; 3;0,0,1;, 3;1,1,0;; }
   MeshTextureCoords { 4; 0.0;0.0;, 0.0;1.0;, 1.0;1.0;, 0.333;0.5;; }
   MeshVertexColors { 1; 2; 0.5;0.25;1.0;1.0;;; }
   MeshMaterialList { 2; 2; 0, 1;; {Red} Material { 0.0;0.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; } }
  }
 }
 Frame Right { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 2,0,0,1;; } { Quad } }
 Picks { 1; 2; 3; 4;; "four"; }
}
)";

// Reaches the implementation object behind a frame interface, so tests can read children, visuals
// and matrices directly.
rm::Frame* Impl(IDirect3DRMFrame* f) { return rm::As<rm::Frame>(f); }

// Everything a loaded tree holds, as text: frame names and matrices, and each mesh as the
// library writes it (positions, faces, normals, coordinates, colours, materials).
void Describe(const rm::Frame& frame, std::string* out)
{
    *out += "frame " + frame.Name() + "\n";
    // Each matrix value goes through std::to_string, which prints six decimals: the 1e-3 of kScene
    // appears as 0.001000. Two loads therefore compare equal only when every float matches to that
    // precision.
    for (const auto& row : frame.Local().m)
        for (float v : row)
            *out += std::to_string(v) + " ";
    *out += "\n";
    // Only mesh builders are written out. WriteMeshFile with D3DRMXOFSAVE_ALL puts every mesh
    // attribute into the text, so any value an encoding loses changes the description. Other
    // visuals add nothing to it.
    for (const auto& visual : frame.Visuals())
        if (auto* mb = rm::As<rm::MeshBuilder>(visual.get()))
            *out += rm::xfile::WriteMeshFile(*mb, D3DRMXOFSAVE_ALL);
    // Children are visited depth first in their stored order, so the description also fixes the
    // order of the tree.
    for (const auto& child : frame.Children())
        Describe(*child, out);
}

// The description is built even when Load fails, from whatever the frame holds. Callers that care
// about failure must pass result and check it.
std::string XEncodings::Loaded(std::string_view file, HRESULT* result)
{
    // A new frame for each call: nothing from an earlier load leaks into this description.
    auto scene = Frame();
    D3DRMLOADMEMORY memory = Memory(file);
    const HRESULT hr = scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr);
    if (result)
        *result = hr;
    std::string description;
    Describe(*Impl(scene.get()), &description);
    return description;
}

// One form of the same scene: a label for SCOPED_TRACE, its bytes, and the encoding
// XFileEncodingOf should report for them.
struct Encoded {
    const char* name;
    std::string file;
    rm::XFileEncoding encoding;
};

// Builds five forms of one text. There are binaries with 32-bit and 64-bit floats, the text
// deflated, and the 64-bit binary deflated. Every test that loops over the result therefore covers
// both float sizes and both compressed kinds.
std::vector<Encoded> EveryEncoding(std::string_view text)
{
    const std::string bin32 = rm::xfile::TextToBinary(text, false);
    const std::string bin64 = rm::xfile::TextToBinary(text, true);
    return {{"text", std::string(text), rm::XFileEncoding::Text},
            {"binary 32", bin32, rm::XFileEncoding::Binary},
            {"binary 64", bin64, rm::XFileEncoding::Binary},
            {"compressed text", rm::xfile::DeflateFile(text), rm::XFileEncoding::CompressedText},
            {"compressed binary", rm::xfile::DeflateFile(bin64), rm::XFileEncoding::CompressedBinary}};
}

// The text load is the reference. Each other form must be detected as its own encoding, describe
// the same tree, succeed, and leave that encoding in the last load diagnostic.
TEST_F(XEncodings, EveryEncodingLoadsWhatTheTextLoads)
{
    HRESULT hr = E_FAIL;
    const std::string expected = Loaded(kScene, &hr);
    ASSERT_EQ(hr, S_OK);
    ASSERT_NE(expected.find("1;0;0;1;;"), std::string::npos);  // the named material reached the faces
    // The texture coordinate 0.333 must survive, which rules out a description that dropped the
    // coordinates altogether.
    ASSERT_NE(expected.find("0.333"), std::string::npos);
    for (const Encoded& e : EveryEncoding(kScene)) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rm::XFileEncodingOf(e.file), e.encoding);
        EXPECT_EQ(Loaded(e.file, &hr), expected);
        EXPECT_EQ(hr, S_OK);
        // The diagnostic records the encoding of a load that succeeded too, not only of one that
        // failed.
        EXPECT_EQ(rm::LastLoadDiagnostic().encoding, e.encoding);
    }
}

// A long mesh crosses the 32 KB blocks of the compressed encoding and the lexer's bulk lists.
TEST_F(XEncodings, LargeMeshesLoadTheSameInEveryEncoding)
{
    // Vertex i is (i*0.37, -i/7, i%13), written with std::to_string. Vertex 0 alone is
    // "0.000000;-0.000000;0;," (22 characters), so the 3000 entries pass 60000 bytes. Only the
    // last entry ends with a semicolon instead of a comma.
    std::string text = "xof 0303txt 0032\nMesh Big {\n 3000;\n";
    for (int i = 0; i < 3000; ++i)
        text += std::to_string(i * 0.37f) + ";" + std::to_string(-i / 7.0f) + ";" + std::to_string(i % 13) + ";" +
                (i + 1 < 3000 ? "," : ";\n");
    text += " 2998;\n";
    // 2998 strip triangles (i, i+1, i+2): the last uses vertices 2997, 2998 and 2999, the last
    // vertex there is. The final face closes the list with ";;".
    for (int i = 0; i < 2998; ++i)
        text += "3;" + std::to_string(i) + "," + std::to_string(i + 1) + "," + std::to_string(i + 2) +
                (i + 1 < 2998 ? ";," : ";;\n");
    text += "}\n";
    // Loaded without a result pointer: every encoding is compared against the text's description,
    // not against success codes.
    const std::string expected = Loaded(text);
    for (const Encoded& e : EveryEncoding(text)) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(Loaded(e.file), expected);
    }
}

TEST_F(XEncodings, SavedMeshesRoundTripInEveryFormat)
{
    auto scene = Frame();
    D3DRMLOADMEMORY memory = Memory(kScene);
    ASSERT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);
    auto builder = Builder();
    // The same memory source loads once into a frame and once into a builder. The builder is what
    // gets saved below.
    ASSERT_EQ(builder->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);
    const D3DRMSAVEOPTIONS options = D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES;
    // SaveToMemory is called twice. The first call, with no buffer, reports the size. The second
    // fills a buffer of exactly that size.
    auto saved = [&](IDirect3DRMMeshBuilder* b, D3DRMXOFFORMAT format) {
        DWORD size = 0;
        EXPECT_EQ(b->SaveToMemory(format, options, &size, nullptr), S_OK);
        std::string bytes(size, '\0');
        EXPECT_EQ(b->SaveToMemory(format, options, &size, bytes.data()), S_OK);
        EXPECT_EQ(bytes.back(), '\0');  // the size counts a terminating zero in every format
        bytes.pop_back();
        return bytes;
    };
    // The text save is the reference every binary and compressed save must reproduce once it is
    // loaded back.
    const std::string text = saved(builder.get(), D3DRMXOF_TEXT);
    for (D3DRMXOFFORMAT format : {D3DRMXOF_BINARY, D3DRMXOF_COMPRESSED}) {
        SCOPED_TRACE(format);
        const std::string file = saved(builder.get(), format);
        EXPECT_EQ(rm::XFileEncodingOf(file),
                  format == D3DRMXOF_BINARY ? rm::XFileEncoding::Binary : rm::XFileEncoding::CompressedBinary);
        auto again = Builder();
        D3DRMLOADMEMORY m = Memory(file);
        ASSERT_EQ(again->Load(&m, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK)
            << rm::LastLoadDiagnostic().reason << " at byte " << rm::LastLoadDiagnostic().offset;
        // Going through text checks the values. The next check checks that a reload re-saves to
        // identical bytes.
        EXPECT_EQ(saved(again.get(), D3DRMXOF_TEXT), text);  // every value kept
        EXPECT_EQ(saved(again.get(), format), file);         // bit for bit
    }
    // Saving to a file takes the formats as well.
    const std::string path = (std::filesystem::temp_directory_path() / "ztarn_xenc_save.x").string();
    ASSERT_EQ(builder->Save(path.c_str(), D3DRMXOF_BINARY, options), S_OK);
    std::ifstream in(path, std::ios::binary);
    const std::string onDisk{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(onDisk, saved(builder.get(), D3DRMXOF_BINARY));
    std::filesystem::remove(path);
    // 7 is not one of the format values used above, and Save must refuse it with
    // D3DRMERR_BADVALUE.
    EXPECT_EQ(builder->Save(path.c_str(), static_cast<D3DRMXOFFORMAT>(7), options), D3DRMERR_BADVALUE);
}

// Real files hold normals and coordinates that are not numbers; a position that is not one
// still refuses the file.
TEST_F(XEncodings, NonFiniteNormalsAndCoordinatesAreMended)
{
    // Normal 1 holds -nan, and the face whose corners all use normal 1 is the second one. Three
    // texture coordinates hold +inf, 1e999 (out of float range) or -nan.
    const std::string text = R"(xof 0303txt 0032
Mesh M {
 4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 1.0;1.0;0.0;, 0.0;1.0;0.0;;
 2; 3;0,1,2;, 3;0,2,3;;
 MeshNormals { 2; 0.0;0.0;1.0;, -nan;0.0;0.0;; 2; 3;0,0,0;, 3;1,1,1;; }
 MeshTextureCoords { 4; 0.5;0.5;, +inf;1.0;, 1e999;0.25;, 1.0;-nan;; }
}
)";
    for (const Encoded& e : EveryEncoding(text)) {
        SCOPED_TRACE(e.name);
        auto builder = Builder();
        D3DRMLOADMEMORY m = Memory(e.file);
        ASSERT_EQ(builder->Load(&m, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);
        auto* mb = rm::As<rm::MeshBuilder>(builder.get());
        // Every stored normal must be finite, including any the loader added in place of the bad
        // one.
        for (const D3DVECTOR& n : mb->Normals())  // what a Save writes stays readable
            EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
        // Every corner must point at a finite normal with z close to 1. That holds for the second
        // face too, whose given normal was -nan.
        for (const rm::FaceCorner& c : mb->Corners()) {
            const D3DVECTOR n = mb->Normals()[c.normal];
            EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
            EXPECT_NEAR(n.z, 1.0f, 1e-5f);  // the generated normal of the flat quad, like the given one
        }
        // The traced result: (0.5, 0.5) stays, (+inf, 1) becomes (0, 1), (1e999, 0.25) becomes (0,
        // 0.25), and (1, -nan) becomes (1, 0). Each non-finite component is read as 0.
        const std::vector<rm::TexCoord> expected = {{0.5f, 0.5f}, {0, 1}, {0, 0.25f}, {1, 0}};
        ASSERT_EQ(mb->TexCoords().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(mb->TexCoords()[i].u, expected[i].u);
            EXPECT_EQ(mb->TexCoords()[i].v, expected[i].v);
        }
    }
    // A non-finite position is refused in every encoding with the same reason, unlike normals and
    // coordinates.
    const std::string badPosition = "xof 0303txt 0032\nMesh { 1; -nan;0.0;0.0;; 0;; }";
    for (const Encoded& e : EveryEncoding(badPosition)) {
        SCOPED_TRACE(e.name);
        HRESULT hr = S_OK;
        Loaded(e.file, &hr);
        EXPECT_EQ(hr, D3DRMERR_BADFILE);
        EXPECT_EQ(rm::LastLoadDiagnostic().reason, "number out of range");
    }
}

// Little-endian bytes of v, lowest first: Le(0x1234, 2) gives the bytes 0x34, 0x12.
std::string Le(std::uint32_t v, int bytes)
{
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
    return s;
}

// A binary file: the header, then the given tokens and records.
std::string Bin(std::string_view body) { return "xof 0303bin 0032" + std::string(body); }
// A two-byte token number as it appears in the binary stream.
std::string Word(int token) { return Le(static_cast<std::uint32_t>(token), 2); }
// Token 1, a four-byte length and the characters, so Name("Frame") is 2 + 4 + 5 = 11 bytes. The
// length can be set apart from the characters only by building the bytes by hand, as the
// name-beyond-the-data case does.
std::string Name(std::string_view name) { return Word(1) + Le(static_cast<std::uint32_t>(name.size()), 4) + std::string(name); }

// One refused file: reason is the exact diagnostic text, and offset is the byte it names. An
// offset of 0 leaves the offset unchecked.
struct Hostile {
    const char* what;
    std::string file;
    const char* reason;
    std::size_t offset;
};

TEST_F(XEncodings, HostileDataIsRefusedWithItsReasonAndOffset)
{
    // After the 16-byte header, frameOpen ends at byte 36. That is where the truncated token,
    // unknown token, truncated GUID and missing brace cases fail.
    const std::string frameOpen = Name("Frame") + Name("A") + Word(10);  // 11 + 7 + 2 bytes
    // A complete one-frame file deflated. Each corrupted copy below changes a few bytes of it.
    const std::string compressed = rm::xfile::DeflateFile(Bin(frameOpen + Word(11)));
    // 300 nested frame openings of 13 bytes each (an 11-byte name and a 2-byte open token), then
    // 300 closings.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += Name("Frame") + Word(10);
    for (int i = 0; i < 300; ++i)
        deep += Word(11);
    std::string lyingInflated = compressed;
    // The byte offsets follow the compressed layout these cases use. The declared total is at 16
    // to 19, a block's inflated size at 20, its packed size at 22, a signature at 24 and deflate
    // data from 26.
    lyingInflated[20] = static_cast<char>(lyingInflated[20] - 1);  // the block's inflated size
    std::string lyingPacked = compressed;
    lyingPacked[22] = static_cast<char>(lyingPacked[22] + 40);  // the block's packed size
    std::string corrupt = compressed;
    // Flipping every bit of the first deflate byte.
    corrupt[26] = static_cast<char>(corrupt[26] ^ 0xFF);
    std::string smallTotal = compressed;
    // Changing the lowest byte of the declared total by one in either direction: one block then
    // inflates past it, or falls short of it.
    smallTotal[16] = static_cast<char>(smallTotal[16] - 1);
    std::string largeTotal = compressed;
    largeTotal[16] = static_cast<char>(largeTotal[16] + 1);
    std::string hugeTotal = compressed;
    // The largest 32-bit total, beyond the size the loader accepts.
    hugeTotal.replace(16, 4, Le(0xFFFFFFFFu, 4));
    // Nesting fails at 16 + 257 * 13, the start of the 258th frame record, so 257 levels are read
    // before the refusal. The 20-byte prefix holds only the header and total, so no block follows.
    // Cutting at 23 ends inside the block header that starts at 20.
    const Hostile cases[] = {
        {"truncated token", Bin(frameOpen + "\x0b"), "truncated token", 36},
        {"unknown token", Bin(frameOpen + Word(4) + Word(11)), "unknown token", 36},
        {"name beyond the data", Bin(Word(1) + Le(1000, 4) + "Frame"), "name longer than the data left", 16},
        {"list beyond the data", Bin(Name("Mesh") + Word(10) + Word(6) + Le(0x40000000u, 4) + Le(3, 4)),
         "list longer than the data left", 28},
        {"count beyond the data", Bin(Name("Mesh") + Word(10) + Word(6) + Le(1, 4) + Le(1000, 4) + Word(11)),
         "count larger than the data that follows", 34},
        {"truncated integer", Bin(Name("Mesh") + Word(10) + Word(3) + "\x01"), "truncated integer", 28},
        {"truncated GUID", Bin(frameOpen + Word(5) + "0123456789"), "truncated GUID", 36},
        {"missing brace", Bin(frameOpen), "'}' missing at the end of the text", 36},
        {"nesting too deep", Bin(deep), "frames nested too deep", 16 + 257 * 13},
        {"float size", "xof 0303bin 0016" + frameOpen + Word(11), "float size neither 0032 nor 0064", 0},
        {"no blocks", compressed.substr(0, 20), "data inflates to less than the declared size", 20},
        {"truncated block header", compressed.substr(0, 23), "truncated block header", 20},
        {"block without signature", compressed.substr(0, 24) + "XX" + compressed.substr(26), "block signature missing", 24},
        {"block inflating to fewer bytes than it says", lyingInflated, "block inflates to more or fewer bytes than it says", 0},
        {"block larger than the file", lyingPacked, "block larger than the data left", 22},
        {"deflate error", corrupt, "deflate data corrupt", 0},
        {"declared total smaller", smallTotal, "block inflates past the declared size", 20},
        {"declared total larger", largeTotal, "data inflates to less than the declared size", compressed.size()},
        {"declared total beyond the limit", hugeTotal, "declared size out of range", 16},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = Frame();
        D3DRMLOADMEMORY memory = Memory(c.file);
        EXPECT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), D3DRMERR_BADFILE);
        // A refused file leaves the frame empty, whichever stage refused it.
        EXPECT_TRUE(Impl(scene.get())->Children().empty());
        EXPECT_TRUE(Impl(scene.get())->Visuals().empty());
        const rm::LoadDiagnostic diagnostic = rm::LastLoadDiagnostic();
        EXPECT_EQ(diagnostic.reason, c.reason);
        if (c.offset) {
            EXPECT_EQ(diagnostic.line, 0u);
            EXPECT_EQ(diagnostic.offset, c.offset);
        }
    }
}

// A compressed text file's own records stay readable: XFileText inflates it.
TEST_F(XEncodings, CompressedTextInflatesToItsText)
{
    std::string text;
    // Compressed text inflates back to exactly the text it was deflated from.
    EXPECT_TRUE(rm::XFileText(rm::xfile::DeflateFile(kScene), &text));
    std::string expected = kScene;
    EXPECT_EQ(text, expected);
    // A binary file is not compressed text and is refused. So is a compressed-text header followed
    // by only one byte.
    EXPECT_FALSE(rm::XFileText(rm::xfile::TextToBinary(kScene, false), &text));
    EXPECT_FALSE(rm::XFileText("xof 0303tzip0032\x10", &text));
    // text held kScene from the first call, so this shows that a refusal empties the output rather
    // than leaving it as it was.
    EXPECT_TRUE(text.empty());
}

// Counts each mesh visual every time a frame shows it, with no merging of shared meshes, and
// counts only frames below the one walked. Both files of a pair are counted the same way, so the
// figures are comparable.
struct SharedCounts {
    int frames = 0, meshes = 0, vertices = 0, faces = 0;
    void Walk(const rm::Frame& f)
    {
        for (const auto& v : f.Visuals())
            if (auto* mb = rm::As<rm::MeshBuilder>(v.get())) {
                ++meshes;
                vertices += mb->GetVertexCount();
                faces += mb->GetFaceCount();
            }
        for (const auto& c : f.Children()) {
            ++frames;
            Walk(*c);
        }
    }
    bool operator==(const SharedCounts&) const = default;
};

TEST_F(XEncodings, SharedBinaryAndCompressedFilesLoadAsTheirTextForms)
{
    // The environment variable, when set, replaces the compiled-in folder.
    const char* elsewhere = std::getenv("ZTARN_SHARED_DIR");  // a worktree beside the usual place
    const std::filesystem::path folder = std::filesystem::path(elsewhere ? elsewhere : ZTARN_SHARED_DIR) / "xfiles";
    // The test is skipped, not failed, when the encoded files are not present.
    if (!std::filesystem::is_directory(folder / "encodings"))
        GTEST_SKIP() << "no collected scene files: " << folder.lexically_normal().string() << " is absent";
    // Each encoded file is paired with the text file it is expected to match.
    const std::pair<const char*, const char*> pairs[] = {
        {"encodings/assimp_test_cube_binary.x", "assimp_test_cube_text.x"},
        {"encodings/assimp_test_cube_compressed.x", "assimp_test_cube_text.x"},
        {"encodings/blitz_biplane_tzip.x", "blitz_biplane.x"},
    };
    for (const auto& [encoded, text] : pairs) {
        SCOPED_TRACE(encoded);
        SharedCounts counts[2];
        for (int i = 0; i < 2; ++i) {
            const std::string path = (folder / (i == 0 ? encoded : text)).string();
            auto scene = Frame();
            ASSERT_EQ(scene->Load(const_cast<char*>(path.c_str()), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr), S_OK)
                << rm::LastLoadDiagnostic().reason << " at " << rm::LastLoadDiagnostic().offset;
            counts[i].Walk(*Impl(scene.get()));
        }
        // Matching counts of frames, meshes, vertices and faces. faces above zero keeps two empty
        // loads from passing.
        EXPECT_EQ(counts[0], counts[1]);
        EXPECT_GT(counts[0].faces, 0);
    }
}

}  // namespace
