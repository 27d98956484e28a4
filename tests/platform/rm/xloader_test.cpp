/*
 * Exercises the text scene loader through the frame's and the retained-mode object's Load. It
 * builds trees from inline texts, collected files, resources and a written file. Checks cover tree
 * shape, shared and inline meshes, material lists, generated normals, texture loading through a
 * callback or from beside the file, and named-object lookup. Malformed texts and inputs kept from
 * earlier troubles must end in D3DRMERR_BADFILE or success, and a failed load must leave the frame
 * and the named objects untouched. An out-of-memory case runs in child processes under an
 * address-space limit, so the memory it uses cannot affect the rest of the run.
 */
#include "rm_fixture.h"

#include "platform/rm/objects/frame_impl.h"
#include "platform/rm/objects/meshbuilder_impl.h"
#include "platform/sys/resources.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// Set under AddressSanitizer, detected by the GCC macro or by clang's __has_feature. The
// out-of-memory test is skipped then.
#define ZTARN_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZTARN_UNDER_ASAN 1
#endif
#endif

namespace {

using XLoader = RmTest;

// Frames, named meshes shared by reference, a named material, an inline one, comments (one
// right after a number), doubled and missing separators, and records of templates the loader
// does not know.
constexpr char kScene[] = R"(xof 0302txt 0064
template Header {
 <3D82AB43-62DA-11cf-AB39-0020AF71E433>
 WORD major; WORD minor; DWORD flags;
}
#Templates for Y-Forge
template YF_Light {
 <F3BBF980-7B14-11d1-BFE2-444553540000>
 STRING FrameName; STRING EnableFrameName; BYTE LightType; Vector Attenuation;
 ColorRGB Color; DOUBLE Penumbra; DOUBLE Range;
}
Header {1; 0; 1;}
Material Red { 1.0;0.0;0.0;1.0;; 5.0; 1.0;1.0;1.0;; 0.0;0.0;0.0;; }
Mesh Quad {
 4;// corners
 0.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;1.0;0.0;, 1.0;0.0;0.0;;
 2// faces, the comment right after the number
 3;0,1,2;, 3;0,2,3;;
 MeshMaterialList {
  2; 2; 0, 1;;
  {Red}
  Material { 0.0;0.0;1.0;1.0;; 0.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }
 }
}
// the tree
Frame Root {
 FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
 Frame Left {
  FrameTransformMatrix { 1,0,0,0 0,1,0,0 0,0,1,0 -2,0,0,1 }
  { Quad }
 }
 Frame Right {
  FrameTransformMatrix { 1.0;0.0;0.0;0.0;;0.0;1.0;0.0;0.0;; 0.0;0.0;1.0;0.0;; 2.0;0.0;0.0;1.0;;; }
  {Quad}
  Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0, 2, 1;; }
  AnimationKey { 4; 1; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;; { nested { deeper } } }
 }
}
#Additional data for Y-Forge:
YF_Light POINT { "Left"; ""; 1; 1.0; 0.0; 0.0;; 1.0; 1.0; 1.0;; 0.5; 256.0; }
)";

// Reaches the implementation object behind a frame interface, for direct reads of children,
// visuals and names.
rm::Frame* Impl(IDirect3DRMFrame* f) { return rm::As<rm::Frame>(f); }

TEST_F(XLoader, SmallSceneLoadsIntoTheExpectedTree)
{
    auto scene = Frame();
    D3DRMLOADMEMORY memory = Memory(kScene);
    // Some transforms in kScene separate values with commas, one omits every separator, and
    // another doubles the semicolons. Comments follow numbers directly. The load must still
    // succeed.
    ASSERT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);

    rm::Frame* s = Impl(scene.get());
    ASSERT_EQ(s->Children().size(), 1u);
    EXPECT_TRUE(s->Visuals().empty());  // Quad is shown through its references only
    rm::Frame* root = s->Children()[0].get();
    EXPECT_EQ(root->Name(), "Root");
    ASSERT_EQ(root->Children().size(), 2u);
    rm::Frame* left = root->Children()[0].get();
    rm::Frame* right = root->Children()[1].get();
    EXPECT_EQ(left->Name(), "Left");
    D3DVECTOR p;
    right->GetPosition(scene.get(), &p);
    // Right's matrix has the translation 2,0,0 in its last row, written with doubled semicolons.
    // Left's is -2,0,0, written with no separators between rows.
    EXPECT_VEC_NEAR(p, 2, 0, 0, 0);
    left->GetPosition(scene.get(), &p);
    EXPECT_VEC_NEAR(p, -2, 0, 0, 0);
    EXPECT_TRUE(left->Lights().empty());  // custom records are not the loader's business

    ASSERT_EQ(left->Visuals().size(), 1u);
    ASSERT_EQ(right->Visuals().size(), 2u);
    // Both references name Quad, so the two frames hold the same object, not two copies.
    EXPECT_EQ(left->Visuals()[0], right->Visuals()[0]);  // one mesh, two frames
    auto* quad = rm::As<rm::MeshBuilder>(left->Visuals()[0].get());
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Name(), "Quad");
    ASSERT_EQ(quad->Faces().size(), 2u);
    // Face 0 uses index 0, the referenced Red (0xFFFF0000). Face 1 uses index 1, the inline blue
    // material (0xFF0000FF).
    EXPECT_EQ(quad->Faces()[0].color, 0xFFFF0000u);
    EXPECT_EQ(quad->Faces()[1].color, 0xFF0000FFu);
    ASSERT_TRUE(quad->Faces()[0].material);
    EXPECT_FLOAT_EQ(quad->Faces()[0].material->Params().power, 5);
    EXPECT_FLOAT_EQ(quad->Faces()[0].material->Params().specular[1], 1);
    // No normals in the text: generated, facing -z for these clockwise faces.
    ASSERT_EQ(quad->Corners()[0].normal != rm::FaceCorner::kNoNormal, true);
    D3DVECTOR n = quad->Normals()[quad->Corners()[0].normal];
    EXPECT_VEC_NEAR(n, 0, 0, -1, 1e-6);

    auto* inlineMesh = rm::As<rm::MeshBuilder>(right->Visuals()[1].get());
    ASSERT_NE(inlineMesh, nullptr);
    EXPECT_EQ(inlineMesh->GetFaceCount(), 1);

    rm::RefPtr<IDirect3DRMObject> found;
    // Names from the file are looked up through the retained-mode object, not the frame. Frames
    // and materials are both found by name.
    ASSERT_EQ(rm->GetNamedObject("Right", found.put()), S_OK);
    EXPECT_EQ(found.get(), static_cast<IDirect3DRMObject*>(right));
    ASSERT_EQ(rm->GetNamedObject("Red", found.put()), S_OK);
    EXPECT_EQ(ClassOf(found.get()), "Material");
}

TEST_F(XLoader, TheCubeSceneLoadsWithItsCubiesOnTheGrid)
{
    // The scene text is looked for relative to the test data folder. The test is skipped when it
    // is not there.
    const std::string path = ZTARN_TEST_DATA_DIR "/../../../../app/resources/ztarn_scene.x";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "cube scene text not found";
    auto scene = Frame();
    ASSERT_EQ(scene->Load(const_cast<char*>(path.c_str()), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr), S_OK);
    rm::RefPtr<IDirect3DRMObject> object;
    ASSERT_EQ(rm->GetNamedObject("ZTarnCenter", object.put()), S_OK);
    rm::RefPtr<IDirect3DRMFrame> center;
    ASSERT_EQ(object->QueryInterface(IID_IDirect3DRMFrame, reinterpret_cast<void**>(center.put())), S_OK);
    rm::RefPtr<IDirect3DRMFrameArray> children;
    center->GetChildren(children.put());
    // 26 cubies, a 3x3x3 grid without its centre.
    ASSERT_EQ(children->GetSize(), 26u);
    std::set<std::tuple<int, int, int>> places;
    for (DWORD i = 0; i < children->GetSize(); ++i) {
        rm::RefPtr<IDirect3DRMFrame> cubie;
        children->GetElement(i, cubie.put());
        D3DVECTOR p;
        cubie->GetPosition(center.get(), &p);
        // Positions are rounded before they are compared, so small float error in the transforms
        // still places each cubie on an integer grid point.
        places.emplace(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        rm::RefPtr<IDirect3DRMVisualArray> visuals;
        cubie->GetVisuals(visuals.put());
        EXPECT_EQ(visuals->GetSize(), 1u);
    }
    EXPECT_EQ(places.size(), 26u);
    // All 26 points are distinct and none is the centre, so together they are exactly the grid
    // minus its middle.
    EXPECT_EQ(places.count({0, 0, 0}), 0u);
    EXPECT_EQ(rm->GetNamedObject("LeftCameraFrame", object.put()), S_OK);
    EXPECT_EQ(rm->GetNamedObject("RightCameraFrame", object.put()), S_OK);
    EXPECT_TRUE(Impl(scene.get())->Visuals().empty());  // the 26 meshes are shown by the cubies only
}

// Counts what a loaded tree holds: frames below the scene, distinct meshes and their sizes.
struct Counts {
    // Frames below the scene frame. The scene itself is passed with isScene true and not counted.
    int frames = 0;
    // The distinct meshes seen. A mesh shown by several frames is inserted once, and its vertices
    // and faces are added only on that first insert.
    std::set<const rm::MeshBuilder*> meshes;
    int vertices = 0, faces = 0;
    void Walk(const rm::Frame& f, bool isScene)
    {
        frames += isScene ? 0 : 1;
        for (const auto& v : f.Visuals())
            if (auto* mb = rm::As<rm::MeshBuilder>(v.get()); mb && meshes.insert(mb).second) {
                vertices += mb->GetVertexCount();
                faces += mb->GetFaceCount();
            }
        for (const auto& c : f.Children())
            Walk(*c, false);
    }
};

// Expected totals for one collected file, compared with what Counts finds after loading it.
struct XFileCase {
    const char* file;
    int frames, meshes, vertices, faces;
};

// Counted from the texts: Frame objects, Mesh objects and the sums of their vertex and face counts.
constexpr XFileCase kXFiles[] = {
    {"assimp_kwxport_cube_vcolors.x", 1, 1, 24, 12}, {"assimp_test_cube_text.x", 2, 1, 24, 12},
    {"assimp_test_maya_cube.x", 1, 1, 24, 12},       {"blitz_biplane.x", 9, 8, 1282, 596},
    {"blitz_crate.x", 3, 2, 48, 24},                 {"blitz_facia.x", 14, 14, 82, 28},
    {"blitz_ladders.x", 9, 2, 14, 3},                {"blitz_pistol.x", 5, 3, 200, 287},
    {"blitz_supplies.x", 2, 2, 24, 12},              {"irr_earth.x", 2, 1, 2307, 4512},
    {"mtg_character.x", 10, 1, 192, 48},             {"scpcb_firstaid.x", 7, 6, 24, 12},
    {"scpcb_paper.x", 1, 1, 24, 12},
};

TEST_F(XLoader, EveryCollectedFileLoadsWithItsFramesVerticesAndFaces)
{
    // The collected files lie beside the project, not in it: a clone of its own skips them.
    const std::filesystem::path folder = ZTARN_SHARED_DIR "/xfiles";
    // The test is skipped when the shared folder is absent.
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no collected scene files: " << folder.lexically_normal().string() << " is absent";
    for (const XFileCase& c : kXFiles) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        auto scene = Frame();
        ASSERT_EQ(scene->Load(const_cast<char*>(path.c_str()), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr), S_OK);
        Counts counts;
        counts.Walk(*Impl(scene.get()), true);
        EXPECT_EQ(counts.frames, c.frames);
        EXPECT_EQ(static_cast<int>(counts.meshes.size()), c.meshes);
        EXPECT_EQ(counts.vertices, c.vertices);
        EXPECT_EQ(counts.faces, c.faces);
    }
}

struct BadCase {
    const char* what;
    const char* text;
};

TEST_F(XLoader, MalformedTextsFailWithBadFileAndAddNothing)
{
    // 300 nested frames, deeper than the loader accepts.
    std::string deep = "xof 0302txt 0064\n";
    for (int i = 0; i < 300; ++i)
        deep += "Frame {";
    for (int i = 0; i < 300; ++i)
        deep += "}";
    const std::string deepCopy = deep;
    const BadCase cases[] = {
        {"empty", ""},
        {"no header", "Frame A { }"},
        {"binary format", "xof 0302bin 0064 Frame A { }"},
        {"old version", "xof 0201txt 0032 Frame A { }"},
        {"truncated object", "xof 0302txt 0064\nFrame A { Frame B { "},
        {"count beyond the data", "xof 0302txt 0064\nMesh { 1000000; 0;0;0;; 0;; }"},
        {"huge count", "xof 0302txt 0064\nMesh { 4294967295; }"},
        {"negative count", "xof 0302txt 0064\nMesh { -1; }"},
        {"face index out of range", "xof 0302txt 0064\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,3;; }"},
        {"face count beyond the data", "xof 0302txt 0064\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 900;0,1,2;; }"},
        {"material count beyond the data",
         "xof 0302txt 0064\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 4294967295; 1; 0;; } }"},
        {"material index count beyond the data",
         "xof 0302txt 0064\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 90000; 0;; } }"},
        {"material index not a number",
         "xof 0302txt 0064\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; -1;; } }"},
        {"template GUID not hex", "xof 0302txt 0064\ntemplate T { <3D82AB43-62DA-11cf-AB39-0020AF71E43Z> DWORD x; }"},
        {"template GUID too short", "xof 0302txt 0064\ntemplate T { <3D82AB43-62DA-11cf-AB39-0020AF71E43> }"},
        {"template GUID without dashes", "xof 0302txt 0064\ntemplate T { <3D82AB4362DA11cfAB390020AF71E433> }"},
        {"normal index out of range",
         "xof 0302txt 0064\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; MeshNormals { 1; 0;0;1;; 1; 3;0,0,1;; } }"},
        {"word for a number", "xof 0302txt 0064\nMesh { 1; nan;0;0;; 0;; }"},
        {"not a finite number", "xof 0302txt 0064\nMesh { 1; 1e999;0;0;; 0;; }"},
        {"malformed number", "xof 0302txt 0064\nMesh { 1; 1.2.3;0;0;; 0;; }"},
        {"unknown reference", "xof 0302txt 0064\nFrame A { { Nowhere } }"},
        {"reference to a mesh as material",
         "xof 0302txt 0064\nMesh M { 0;; 0;; }\nMesh { 3; 0;0;0;,1;0;0;,0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; {M} } }"},
        {"unterminated string",
         "xof 0302txt 0064\nMaterial X { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"abc; } }"},
        {"unterminated GUID", "xof 0302txt 0064\ntemplate T { <1234 }"},
        {"unterminated unknown object", "xof 0302txt 0064\nAnimationSet { Animation { { A } "},
        {"transform too short", "xof 0302txt 0064\nFrame A { FrameTransformMatrix { 1,0,0; } }"},
        {"nesting too deep", deepCopy.c_str()},
        {"control character", "xof 0302txt 0064\n\x01"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto scene = Frame();
        D3DRMLOADMEMORY memory = Memory(c.text);
        EXPECT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), D3DRMERR_BADFILE);
        EXPECT_TRUE(Impl(scene.get())->Children().empty());
        EXPECT_TRUE(Impl(scene.get())->Visuals().empty());
        rm::RefPtr<IDirect3DRMObject> leftover;
        // Several cases name a frame A. None may remain registered after its load failed.
        EXPECT_EQ(rm->GetNamedObject("A", leftover.put()), D3DRMERR_NOTFOUND);  // nothing half-made lives on
    }
}

// Material lists as real exporters write them: the declared count does not match the
// materials given or the indexes used. Each face gets the material its index names, or the
// default (white) when the list has none at that index.
TEST_F(XLoader, MaterialListsWithCountsThatDoNotMatchLoad)
{
    // Two faces whose colours come from a material list. The expected colours follow the indices:
    // "count larger than the materials" has one material and indices 1, 0. Index 1 names no
    // material, so face 0 gets the white default, and face 1 gets red. Indices 3 and 4294967295
    // with no materials both give white.
    constexpr D3DCOLOR kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kDefault = 0xFFFFFFFFu;
    struct Case {
        const char* what;
        const char* list;
        D3DCOLOR face0, face1;
    };
    const Case cases[] = {
        {"count 0, one material, index 0", "0; 2; 0, 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }", kRed, kRed},
        {"index past the materials given", "1; 2; 0, 1;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }", kRed, kDefault},
        {"count larger than the materials", "2; 2; 1, 0;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; }", kDefault, kRed},
        {"count smaller than the materials",
         "1; 2; 0, 1;; Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } Material { 0;0;1;1;; 0; 0;0;0;; 0;0;0;; }", kRed, kBlue},
        {"no materials at all", "0; 2; 3, 4294967295;;", kDefault, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string("xof 0302txt 0064\nMesh M { 4; 0;0;0;, 0;1;0;, 1;1;0;, 1;0;0;; 2; "
                                             "3;0,1,2;, 3;0,2,3;; MeshMaterialList { ") +
                                 c.list + " } }";
        auto scene = Frame();
        D3DRMLOADMEMORY memory = Memory(text);
        ASSERT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);
        ASSERT_EQ(Impl(scene.get())->Visuals().size(), 1u);
        auto* mesh = rm::As<rm::MeshBuilder>(Impl(scene.get())->Visuals()[0].get());
        ASSERT_NE(mesh, nullptr);
        // A bad list changes colours only: both faces of the quad are always loaded.
        ASSERT_EQ(mesh->Faces().size(), 2u);  // the geometry is whole
        EXPECT_EQ(mesh->Faces()[0].color, c.face0);
        EXPECT_EQ(mesh->Faces()[1].color, c.face1);
    }
}

// A mesh of n vertices and n - 2 faces in a fan: an honest text of about 40 bytes a vertex.
std::string LargeMeshText(int n)
{
    // For n = 4 the vertices are 0.5;0.25;0.125, 1.5;0.25;0.125, 2.5;0.25;0.125 and
    // 3.5;0.25;0.125. The faces are 0,1,2 and 0,2,3. Every entry, the last included, ends with
    // ";,".
    std::string text = "xof 0302txt 0064\nMesh Big {\n" + std::to_string(n) + ";\n";
    for (int i = 0; i < n; ++i)
        text += std::to_string(i % 1000) + ".5;" + std::to_string(i / 1000) + ".25;0.125;,\n";
    text += std::to_string(n - 2) + ";\n";
    for (int i = 1; i + 1 < n; ++i)
        text += "3;0," + std::to_string(i) + "," + std::to_string(i + 1) + ";,\n";
    return text + "}\n";
}

// Reads the VmSize line of /proc/self/status, which gives kB. For "VmSize:   123456 kB", stoull
// skips the spaces and stops at the unit, giving 123456 * 1024 bytes. It returns 0 when the line
// is missing.
std::size_t AddressSpaceBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Run in a child process under an address-space limit a little above what it already uses: the
// load runs out of memory, returns E_OUTOFMEMORY instead of throwing, and adds nothing.
TEST_F(XLoader, RunningOutOfMemoryFailsTheLoadAndLeavesTheSceneAsItWas)
{
#ifdef ZTARN_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves the address space an address-space limit would bound";
#endif
    // 200000 vertices, far more than the 2 MiB of headroom allowed below.
    const std::string text = LargeMeshText(200000);
    // The honest load runs in a child of its own: in this process the memory it frees would stay
    // in the allocator's heap, and the limited load below could then fit in it.
    const pid_t honest = fork();
    // fork failed when the pid is negative.
    ASSERT_GE(honest, 0);
    if (honest == 0) {
        auto scene = Frame();
        D3DRMLOADMEMORY memory = Memory(text);
        // _exit leaves the child without running destructors or gtest's exit handling. The status
        // alone carries the result.
        _exit(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr) == S_OK ? 0 : 1);
    }
    int honestStatus = 0;
    ASSERT_EQ(waitpid(honest, &honestStatus, 0), honest);
    // Without this check a text that failed for other reasons would look like an out-of-memory
    // success below.
    ASSERT_TRUE(WIFEXITED(honestStatus) && WEXITSTATUS(honestStatus) == 0) << "the text does not load without a limit";
    // The limited load runs in a process started afresh rather than in a fork of this one: the
    // tests this process ran before may have left free heap that the load would fit in.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The threadsafe style re-runs the test program to reach the death test, so the child starts
    // without this process's heap. The previous style is put back after.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto scene = Frame();
            D3DRMLOADMEMORY memory = Memory(text);
            rlimit limit{};
            getrlimit(RLIMIT_AS, &limit);
            limit.rlim_cur = AddressSpaceBytes() + (2u << 20);
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(10);
            const HRESULT hr = scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr);
            const bool untouched = Impl(scene.get())->Visuals().empty() && Impl(scene.get())->Children().empty();
            _exit(hr == E_OUTOFMEMORY ? (untouched ? 0 : 11) : hr == S_OK ? 12 : 13);
        },
        testing::ExitedWithCode(0), "")
        << "10: no limit set, 11: the scene changed, 12: loaded anyway, 13: other result";
    GTEST_FLAG_SET(death_test_style, style);
}

TEST_F(XLoader, SourcesAndArgumentChecks)
{
    auto scene = Frame();
    // A missing file, a null source, and a memory source passed with the stream flag are each
    // refused before any parsing.
    EXPECT_EQ(scene->Load(const_cast<char*>("/no/such/file.x"), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr),
              D3DRMERR_FILENOTFOUND);
    EXPECT_EQ(scene->Load(nullptr, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), D3DRMERR_BADVALUE);
    D3DRMLOADMEMORY memory = Memory(kScene);
    EXPECT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMSTREAM, nullptr, nullptr), D3DRMERR_BADVALUE);

    // Static, so the resource is registered once even when the test runs again. sizeof - 1 leaves
    // out the literal's terminating zero.
    static const ResourceRegistration resource("RM_TEST_SCENE", "X", kScene, sizeof kScene - 1);
    D3DRMLOADRESOURCE res;
    res.lpName = "RM_TEST_SCENE";
    res.lpType = "X";
    // kScene's one top-level frame, Root, becomes the only child.
    ASSERT_EQ(scene->Load(&res, nullptr, D3DRMLOAD_FROMRESOURCE, nullptr, nullptr), S_OK);
    EXPECT_EQ(Impl(scene.get())->Children().size(), 1u);
    res.lpName = "NO_SUCH_SCENE";
    // An unknown resource name is reported like a missing file.
    EXPECT_EQ(scene->Load(&res, nullptr, D3DRMLOAD_FROMRESOURCE, nullptr, nullptr), D3DRMERR_FILENOTFOUND);

    // Selecting one top-level object by name, through the retained-mode object's Load.
    auto other = Frame();
    // D3DRMLOAD_BYNAME loads only the top-level object named Quad. The mesh becomes a visual of
    // other and no frames are added.
    ASSERT_EQ(rm->Load(&memory, const_cast<char*>("Quad"), nullptr, 0, D3DRMLOAD_FROMMEMORY | D3DRMLOAD_BYNAME,
                       nullptr, nullptr, nullptr, nullptr, other.get()),
              S_OK);
    EXPECT_TRUE(Impl(other.get())->Children().empty());
    EXPECT_EQ(Impl(other.get())->Visuals().size(), 1u);
    // A name no top-level object has gives D3DRMERR_NOTFOUND.
    EXPECT_EQ(rm->Load(&memory, const_cast<char*>("Missing"), nullptr, 0, D3DRMLOAD_FROMMEMORY | D3DRMLOAD_BYNAME,
                       nullptr, nullptr, nullptr, nullptr, other.get()),
              D3DRMERR_NOTFOUND);
}

TEST_F(XLoader, TexturesComeThroughTheCallbackWhenOneIsGiven)
{
    // The raw string keeps two backslashes in the file's texture name.
    constexpr char text[] = R"(xof 0302txt 0032
Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,2,1;;
 MeshMaterialList { 1; 1; 0;;
  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { "dir\\wood.bmp"; } } }
 MeshTextureCoords { 3; 0;0;, 1;0;, 0;1;; } }
)";
    // What the callback needs: the retained-mode object to create textures with, and a record of
    // every name it was asked for.
    struct Context {
        IDirect3DRM* rm;
        std::vector<std::string> asked;
    } context{rm.get(), {}};
    // Each requested texture becomes a 1x1 texture of the pixel 0xFF123456, so the face's texture
    // can be recognised below.
    auto callback = [](char* name, void* arg, IDirect3DRMTexture** texture) -> HRESULT {
        auto* c = static_cast<Context*>(arg);
        c->asked.push_back(name);
        std::uint32_t pixel = 0xFF123456u;
        D3DRMIMAGE image;
        image.width = image.height = 1;
        image.bytes_per_line = 4;
        image.buffer1 = &pixel;
        return c->rm->CreateTexture(&image, texture);
    };
    auto scene = Frame();
    D3DRMLOADMEMORY memory = Memory(text);
    ASSERT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, callback, &context), S_OK);
    // The callback is asked once, and the file's backslash separator reaches it as a forward
    // slash.
    EXPECT_EQ(context.asked, (std::vector<std::string>{"dir/wood.bmp"}));
    auto* mesh = rm::As<rm::MeshBuilder>(Impl(scene.get())->Visuals().at(0).get());
    ASSERT_TRUE(mesh->Faces()[0].texture);
    EXPECT_EQ(mesh->Faces()[0].texture->Pixels()[0], 0xFF123456u);
    // The third texture coordinate, (0, 1), is kept.
    EXPECT_FLOAT_EQ(mesh->TexCoords()[2].v, 1);
}

TEST_F(XLoader, TexturesAreReadFromBesideTheFile)
{
    // The folder name includes the process id, so parallel runs of the test do not share files.
    const auto dir = std::filesystem::temp_directory_path() / ("rm_xload_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "maps");
    {
        // A 1x1 plain-text PPM with the pixel 0, 255, 0. Each stream is closed at the end of its
        // statement, before the load reads the files.
        std::ofstream(dir / "maps" / "one.ppm") << "P3 1 1 255 0 255 0\n";
        std::ofstream(dir / "scene.x") << "xof 0302txt 0064\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,2,1;;\n"
                                          " MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n"
                                          "  TextureFilename { \"maps\\\\one.ppm\"; } } } }\n";
    }
    std::vector<std::string> handed;
    auto scene = Frame();
    const std::string path = (dir / "scene.x").string();
    // With no texture callback the loader reads maps/one.ppm relative to scene.x's folder. The
    // load callback is handed each loaded object with the interface it is offered as.
    ASSERT_EQ(rm->Load(const_cast<char*>(path.c_str()), nullptr, nullptr, 0, D3DRMLOAD_FROMFILE,
                       [](IDirect3DRMObject* o, REFIID iid, void* arg) {
                           EXPECT_TRUE(iid == IID_IDirect3DRMMeshBuilder);
                           static_cast<std::vector<std::string>*>(arg)->push_back(ClassOf(o));
                       },
                       &handed, nullptr, nullptr, scene.get()),
              S_OK);
    // The folder is removed before the checks, so the texture must already have been read during
    // the load.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(handed, (std::vector<std::string>{"Builder"}));
    auto* mesh = rm::As<rm::MeshBuilder>(Impl(scene.get())->Visuals().at(0).get());
    ASSERT_TRUE(mesh->Faces()[0].texture);
    // The green PPM pixel arrives as 0xFF00FF00, opaque green.
    EXPECT_EQ(mesh->Faces()[0].texture->Pixels()[0], 0xFF00FF00u);
    EXPECT_EQ(mesh->Faces()[0].texture->FileName(), "maps/one.ppm");
}

// Inputs that were once troublesome (fuzz_*: found by the fuzzer; hostile_*: written to
// show a fault, each says which in its comment line): each must load or fail cleanly.
TEST_F(XLoader, TroublesomeInputsStayFixed)
{
    // Every .x file in the test data folder is fed as raw bytes, whatever its encoding or content.
    for (const auto& entry : std::filesystem::directory_iterator(ZTARN_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".x")
            continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto scene = Frame();
        D3DRMLOADMEMORY memory = Memory(bytes);
        HRESULT hr = scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr);
        // Success or D3DRMERR_BADFILE are the only results allowed. Any other result fails,
        // printed in hex, and a crash ends the run.
        EXPECT_TRUE(hr == S_OK || hr == D3DRMERR_BADFILE) << std::hex << hr;
    }
}

}  // namespace
