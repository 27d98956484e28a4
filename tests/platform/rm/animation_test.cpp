// Animation sets and skinned meshes read from X-format text: poses at key times and between
// keys against transforms and vertex positions worked out by hand, hostile texts, and the
// shared files that carry animation.
#include "rm_fixture.h"

#include "platform/rm/interface/animation.h"
#include "platform/rm/interface/load_report.h"

#include <cmath>
#include <filesystem>

namespace {

using Animations = RmTest;

D3DRMLOADMEMORY Memory(std::string_view text)
{
    D3DRMLOADMEMORY m;
    m.lpMemory = const_cast<char*>(text.data());
    m.dSize = static_cast<DWORD>(text.size());
    return m;
}

// Spin: rotation (identity to 90 degrees about z), scale (1 to 3 in x) and position (0 to
// (10, 20, 30)) over ticks 0..10, open. Grow: matrix keys, identity to scale 2 and x + 4 over
// ticks 0..4, closed. Ten ticks a second.
constexpr char kAnimated[] = R"(xof 0303txt 0032
AnimTicksPerSecond { 10; }
Frame Spin { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,2,3,1;; } }
Frame Grow { }
AnimationSet Moves {
 Animation {
  { Spin }
  AnimationOptions { 1; 1; }
  AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 10; 4; 0.70710678,0,0,0.70710678;;; }
  AnimationKey { 1; 2; 0; 3; 1,1,1;;, 10; 3; 3,1,1;;; }
  AnimationKey { 2; 2; 10; 3; 10,20,30;;, 0; 3; 0,0,0;;; }
 }
 Animation Grow {
  AnimationKey { 4; 2; 0; 16; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;, 4; 16; 2,0,0,0, 0,2,0,0, 0,0,2,0, 4,0,0,1;;; }
 }
}
AnimationSet Still { Animation { {Spin} AnimationKey { 2; 1; 0; 3; 7,7,7;;; } } }
)";

struct FramePose {
    double seconds;
    const char* frame;
    float m[4][4];
};

void ExpectTransform(IDirect3DRMFrame* frame, const float (&expected)[4][4], const std::string& what)
{
    D3DRMMATRIX4D m;
    ASSERT_EQ(frame->GetTransform(m), S_OK);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m[r][c], expected[r][c], 1e-5) << what << " row " << r << " column " << c;
}

rm::RefPtr<IDirect3DRMFrame> Named(IDirect3DRM* rm, const char* name)
{
    rm::RefPtr<IDirect3DRMObject> object;
    rm::RefPtr<IDirect3DRMFrame> frame;
    if (SUCCEEDED(rm->GetNamedObject(name, object.put())) && object)
        object->QueryInterface(IID_IDirect3DRMFrame, reinterpret_cast<void**>(frame.put()));
    return frame;
}

TEST_F(Animations, KeysPoseTheirFramesAtAndBetweenKeysOpenAndClosed)
{
    auto scene = Frame();
    D3DRMLOADMEMORY memory = Memory(kAnimated);
    ASSERT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);
    const auto sets = rm::AnimationSetsOf(scene.get());
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "Moves");
    EXPECT_DOUBLE_EQ(sets[0].seconds, 1.0);
    EXPECT_DOUBLE_EQ(sets[0].ticksPerSecond, 10);
    EXPECT_EQ(sets[0].animations, 2u);

    auto spin = Named(rm.get(), "Spin");
    auto grow = Named(rm.get(), "Grow");
    ASSERT_TRUE(spin && grow);
    const float c = std::cos(0.25f * 3.14159265f), s = std::sin(0.25f * 3.14159265f);
    const FramePose poses[] = {
        // At the first key: the keys' values, not the rest transform.
        {0.0, "Spin", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        // Halfway: 45 degrees, x scale 2, position halfway.
        {0.5, "Spin", {{2 * c, -2 * s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {5, 10, 15, 1}}},
        {1.0, "Spin", {{0, -3, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}}},
        // Open: past the last key it holds.
        {2.5, "Spin", {{0, -3, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}}},
        // Matrix keys blend entry by entry.
        {0.1, "Grow", {{1.25f, 0, 0, 0}, {0, 1.25f, 0, 0}, {0, 0, 1.25f, 0}, {1, 0, 0, 1}}},
        {0.3, "Grow", {{1.75f, 0, 0, 0}, {0, 1.75f, 0, 0}, {0, 0, 1.75f, 0}, {3, 0, 0, 1}}},
        // Closed: wraps around its span of 4 ticks; tick 4 is tick 0 again, 0.6 s is tick 2.
        {0.4, "Grow", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
        {0.6, "Grow", {{1.5f, 0, 0, 0}, {0, 1.5f, 0, 0}, {0, 0, 1.5f, 0}, {2, 0, 0, 1}}},
    };
    for (const FramePose& p : poses) {
        ASSERT_EQ(rm::PoseAnimationSet(scene.get(), 0, p.seconds), S_OK);
        ExpectTransform(std::string(p.frame) == "Spin" ? spin.get() : grow.get(), p.m,
                        std::string(p.frame) + " at " + std::to_string(p.seconds));
    }
    // A set with position keys only takes turn and scale from the rest transform, whatever
    // the last pose; RestPose puts the file's transform back.
    ASSERT_EQ(rm::PoseAnimationSet(scene.get(), 1, 0), S_OK);
    ExpectTransform(spin.get(), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {7, 7, 7, 1}}, "Still");
    ASSERT_EQ(rm::RestPose(scene.get()), S_OK);
    ExpectTransform(spin.get(), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}}, "rest");
    EXPECT_EQ(rm::PoseAnimationSet(scene.get(), 2, 0), D3DRMERR_BADVALUE);
    EXPECT_EQ(rm::PoseAnimationSet(nullptr, 0, 0), D3DRMERR_BADVALUE);
}

// Two bones in a line up y: Lower at the origin, Upper one unit up under it. The mesh's
// vertices: (0,0,0) on Lower, (0,2,0) on Upper, (0,1.5,0) on both with weights 0.5 and 1.5
// (normalised to 0.25 and 0.75). Upper bends 90 degrees about z.
constexpr char kSkinned[] = R"(xof 0303txt 0032
Frame Lower {
 Frame Upper { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,1,0,1;; } }
}
Frame Body {
 Mesh Arm {
  3; 0;0;0;, 0;2;0;, 0;1.5;0;;
  1; 3; 0,1,2;;
  MeshNormals { 3; 1;0;0;, 1;0;0;, 1;0;0;; 1; 3; 0,1,2;; }
  XSkinMeshHeader { 2; 2; 2; }
  SkinWeights { "Lower"; 2; 0, 2; 1, 0.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  SkinWeights { "Upper"; 2; 1, 2; 1, 1.5; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-1,0,1;; }
 }
}
AnimationSet Bend { Animation { {Upper} AnimationOptions { 1; 1; } AnimationKey { 0; 2; 0; 4; 1,0,0,0;;, 1; 4; 0.70710678,0,0,0.70710678;;; } } }
)";

std::vector<D3DVECTOR> Vertices(IDirect3DRMMeshBuilder* mesh, std::vector<D3DVECTOR>* normals = nullptr)
{
    DWORD vc = 0, nc = 0, fd = 0;
    mesh->GetVertices(&vc, nullptr, &nc, nullptr, &fd, nullptr);
    std::vector<D3DVECTOR> v(vc), n(nc);
    std::vector<DWORD> faces(fd);
    mesh->GetVertices(&vc, v.data(), &nc, n.data(), &fd, faces.data());
    if (normals)
        *normals = n;
    return v;
}

TEST_F(Animations, SkinnedVerticesFollowTheirBonesBlendedByNormalisedWeights)
{
    auto scene = Frame();
    D3DRMLOADMEMORY memory = Memory(kSkinned);
    ASSERT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);
    rm::RefPtr<IDirect3DRMObject> object;
    ASSERT_EQ(rm->GetNamedObject("Arm", object.put()), S_OK);
    rm::RefPtr<IDirect3DRMMeshBuilder> arm;
    ASSERT_EQ(object->QueryInterface(IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(arm.put())), S_OK);

    ASSERT_EQ(rm::PoseAnimationSet(scene.get(), 0, 0), S_OK);  // key 0: rest
    auto v = Vertices(arm.get());
    EXPECT_VEC_NEAR(v[1], 0, 2, 0, 1e-5);
    EXPECT_VEC_NEAR(v[2], 0, 1.5f, 0, 1e-5);

    // Bent: Upper's points turn about (0,1,0): (0,2,0) goes to (1,1,0), (0,1.5,0) to
    // (0.5,1,0); the shared vertex is 0.25 (0,1.5,0) + 0.75 (0.5,1,0) = (0.375,1.125,0).
    ASSERT_EQ(rm::PoseAnimationSet(scene.get(), 0, 1.0 / 30), S_OK);
    std::vector<D3DVECTOR> n;
    v = Vertices(arm.get(), &n);
    EXPECT_VEC_NEAR(v[0], 0, 0, 0, 1e-5);
    EXPECT_VEC_NEAR(v[1], 1, 1, 0, 1e-5);
    EXPECT_VEC_NEAR(v[2], 0.375f, 1.125f, 0, 1e-5);
    // (1,0,0) turned with Upper: (0,-1,0).
    EXPECT_VEC_NEAR(n[1], 0, -1, 0, 1e-5);
    EXPECT_VEC_NEAR(n[0], 1, 0, 0, 1e-5);

    ASSERT_EQ(rm::RestPose(scene.get()), S_OK);
    v = Vertices(arm.get());
    EXPECT_VEC_NEAR(v[1], 0, 2, 0, 1e-6);
}

struct HostileCase {
    const char* what;
    const char* body;       // after the header; frames F and G and a mesh M of 3 vertices in F
    const char* refused;    // the loader's reason, or null when the text loads
};

constexpr char kHostileScene[] = R"(xof 0303txt 0032
Frame F { Mesh M { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0,1,2;; %SKIN% } }
Frame G { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 5,0,0,1;; } }
)";

TEST_F(Animations, HostileAnimationDataIsRefusedWithAReasonOrHandled)
{
    const HostileCase cases[] = {
        {"keys out of order are sorted",
         "AnimationSet S { Animation { {G} AnimationKey { 2; 3; 10; 3; 10,0,0;;, 0; 3; 0,0,0;;, 5; 3; 20,0,0;;; } } }",
         nullptr},
        {"a key at a negative time is dropped",
         "AnimationSet S { Animation { {G} AnimationKey { 4; 2; 0; 16; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;;, -1; 16; "
         "2,0,0,0,0,2,0,0,0,0,2,0,0,0,0,1;;; } } }",
         nullptr},
        {"a set naming a missing frame drives nothing",
         "AnimationSet S { Animation { {Nowhere} AnimationKey { 2; 1; 0; 3; 1,1,1;;; } } }", nullptr},
        {"a bone without its frame", "@SkinWeights { \"Nobody\"; 1; 0; 1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }",
         nullptr},
        {"a bone index beyond the mesh", "@SkinWeights { \"G\"; 1; 3; 1; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }",
         "index out of range"},
        {"key count beyond the data", "AnimationSet S { Animation { {G} AnimationKey { 2; 99999; 0; 3; 1,1,1;;; } } }",
         "count larger than the data that follows"},
        {"weight count beyond the data", "@SkinWeights { \"G\"; 4000; 0; 1; }", "count larger than the data that follows"},
        {"a rotation key of three values", "AnimationSet S { Animation { {G} AnimationKey { 0; 1; 0; 3; 1,1,1;;; } } }",
         "animation key values do not fit its kind"},
        {"a key without its values", "AnimationSet S { Animation { {G} AnimationKey { 1; 1; 0; } } }",
         "count expected"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kHostileScene;
        std::string body = c.body;
        const bool inMesh = body[0] == '@';
        text.replace(text.find("%SKIN%"), 6, inMesh ? body.substr(1) : "");
        if (!inMesh)
            text += body + "\n";
        auto scene = Frame();
        D3DRMLOADMEMORY memory = Memory(text);
        const HRESULT hr = scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr);
        if (c.refused) {
            EXPECT_EQ(hr, D3DRMERR_BADFILE);
            EXPECT_EQ(rm::LastLoadDiagnostic().reason, c.refused);
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        for (const auto& set : rm::AnimationSetsOf(scene.get()))
            for (double t : {0.0, 0.2, 1.0, 100.0})
                EXPECT_EQ(rm::PoseAnimationSet(scene.get(), 0, t), S_OK) << set.name;
    }
    // The sorted keys: at tick 5 the position is the key of tick 5.
    auto scene = Frame();
    std::string text = std::string(kHostileScene).replace(std::string(kHostileScene).find("%SKIN%"), 6, "") +
                       cases[0].body;
    D3DRMLOADMEMORY memory = Memory(text);
    ASSERT_EQ(scene->Load(&memory, nullptr, D3DRMLOAD_FROMMEMORY, nullptr, nullptr), S_OK);
    ASSERT_EQ(rm::PoseAnimationSet(scene.get(), 0, 5 / rm::kDefaultTicksPerSecond), S_OK);
    D3DVECTOR p;
    Named(rm.get(), "G")->GetPosition(scene.get(), &p);
    EXPECT_VEC_NEAR(p, 20, 0, 0, 1e-5);
    EXPECT_EQ(rm::AnimationSetsOf(scene.get())[0].animations, 1u);
}

TEST_F(Animations, SharedAnimatedFilesPlay)
{
    const std::filesystem::path dir = ZTARN_SHARED_DIR "/xfiles";
    if (!std::filesystem::exists(dir))
        GTEST_SKIP() << "no shared X files at " << dir;
    for (const char* file : {"mtg_character.x", "blitz_ladders.x", "irr_earth.x"}) {
        SCOPED_TRACE(file);
        auto scene = Frame();
        const std::string path = (dir / file).string();
        ASSERT_EQ(scene->Load(const_cast<char*>(path.c_str()), nullptr, D3DRMLOAD_FROMFILE, nullptr, nullptr), S_OK);
        const auto sets = rm::AnimationSetsOf(scene.get());
        ASSERT_FALSE(sets.empty());
        EXPECT_GT(sets[0].animations, 0u);
        for (std::size_t i = 0; i < sets.size(); ++i)
            for (double t : {0.0, sets[i].seconds / 3, sets[i].seconds})
                EXPECT_EQ(rm::PoseAnimationSet(scene.get(), i, t), S_OK);
    }
}

}  // namespace
