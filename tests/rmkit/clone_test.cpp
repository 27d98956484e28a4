// Class tests, and cloning frame hierarchies (names, shared or copied builders, the cube).
#include "rmkit/class_tests.h"
#include "rmkit/clone.h"

#include "render_fixture.h"
#include "rmkit/object_names.h"
#include "throwing_object.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

using namespace rmkit_test;

// Fixture on top of RenderTest's scene and library object; its helpers make named frames and read
// a frame's visuals or children back as vectors, so tests can index and compare the structure a
// clone produced.
class CloneTest : public RenderTest {
protected:
    // A null name leaves the frame unnamed, which BuildSource uses for the grandchild whose copy
    // is expected to be named "_clone".
    RefPtr<IDirect3DRMFrame> Named(IDirect3DRMFrame* parent, const char* name)
    {
        RefPtr<IDirect3DRMFrame> frame = NewFrame(parent);
        if (name)
            frame->SetName(name);
        return frame;
    }

    // The vector keeps the order the frame's getter gives, and the tests index it from zero.
    static std::vector<RefPtr<IDirect3DRMVisual>> VisualsOf(IDirect3DRMFrame* frame)
    {
        return ElementsOf<IDirect3DRMVisual>(frame, &IDirect3DRMFrame::GetVisuals);
    }

    static std::vector<RefPtr<IDirect3DRMFrame>> ChildrenOf(IDirect3DRMFrame* frame)
    {
        return ElementsOf<IDirect3DRMFrame>(frame, &IDirect3DRMFrame::GetChildren);
    }

    // "Src" (moved and turned, showing builder "Mesh") with child "Kid" (showing "KidMesh")
    // and an unnamed grandchild.
    void BuildSource()
    {
        FSource = Named(FScene.get(), "Src");
        // REPLACE then AFTER gives a transform with both a turn of 0.5 about Y and a move of (1,
        // 2, 3), so the matrix comparison in the clone test checks rotation and translation parts
        // together.
        FSource->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, 0.5f);
        FSource->AddTranslation(D3DRMCOMBINE_AFTER, 1, 2, 3);
        // Kept as a member so the sharing test can compare the clone's visual pointer with this
        // exact builder.
        FMesh = BoxMesh({{0, 0, 0}, {1, 1, 1}}, 0xFFFF0000);
        FMesh->SetName("Mesh");
        FSource->AddVisual(FMesh.get());
        RefPtr<IDirect3DRMFrame> kid = Named(FSource.get(), "Kid");
        RefPtr<IDirect3DRMMeshBuilder> kidMesh = BoxMesh({{0, 0, 0}, {2, 2, 2}}, 0xFF00FF00);
        kidMesh->SetName("KidMesh");
        kid->AddVisual(kidMesh.get());
        // The returned frame is dropped here; tests reach the grandchild only through ChildrenOf
        // of the kid.
        Named(kid.get(), nullptr);
    }

    // Set only by BuildSource, so every test that reads FSource or FMesh calls it first.
    RefPtr<IDirect3DRMFrame> FSource;
    RefPtr<IDirect3DRMMeshBuilder> FMesh;
};

// Each object is run through all seven class tests: exactly the test at its kind index must say
// yes and every other no, with IsVisual checked apart.
TEST_F(CloneTest, ClassTestsTellEachKindOfObject)
{
    RefPtr<IDirect3DRMFrame> frame = NewFrame(nullptr);
    RefPtr<IDirect3DRMMeshBuilder> builder = BoxMesh({{0, 0, 0}, {1, 1, 1}}, 0xFFFFFFFF);
    RefPtr<IDirect3DRMFaceArray> faces;
    RefPtr<IDirect3DRMFace> face;
    builder->GetFaces(faces.put());
    faces->GetElement(0, face.put());
    RefPtr<IDirect3DRMLight> light;
    FRM->CreateLight(D3DRMLIGHT_POINT, 0xFFFFFFFF, light.put());
    RefPtr<IDirect3DRMMaterial> material;
    FRM->CreateMaterial(1, material.put());

    using Test = bool (*)(IDirect3DRMObject*);
    // The order is what the kind numbers in the cases mean, e.g. 3 is IsBuilder and 5 is IsLight;
    // no case has kind 2, 4 or 6, so IsMesh, IsTexture and IsShadow must answer false for all of
    // them.
    const Test tests[] = {IsFrame, IsFace, IsMesh, IsBuilder, IsTexture, IsLight, IsShadow};
    struct Case {
        const char* what;
        IDirect3DRMObject* object;
        int kind;  // index into tests, -1 for none of them
        bool visual;
    };
    // A builder is not taken for a mesh (kind 3, not 2), a material matches no test, and a null
    // object answers false everywhere instead of failing.
    const Case cases[] = {
        {"frame", frame.get(), 0, true},          {"face", face.get(), 1, false},
        {"builder", builder.get(), 3, true},      {"light", light.get(), 5, false},
        {"material", material.get(), -1, false},  {"null", nullptr, -1, false},
    };
    for (const Case& c : cases) {
        // The bound 7 is the length of tests; adding a test means raising it.
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(tests[k](c.object), k == c.kind) << c.what << ", test " << k;
        EXPECT_EQ(IsVisual(c.object), c.visual) << c.what;
    }
    EXPECT_FALSE(IsOfClass(frame.get(), "frame")) << "case counts";
    // A prefix of the class name does not match either: the comparison is of the whole string.
    EXPECT_FALSE(IsOfClass(frame.get(), "Fram"));
}

// The class tests once swallowed every exception, running out of memory included, and
// answered "no class"; the library itself raises nothing that stands for an access violation.
TEST(ClassTests, AnExceptionOfTheQueryPassesOnInsteadOfAnsweringNoClass)
{
    // Both the out-of-memory error and an ordinary one must come out of the class tests unchanged;
    // only the out-of-memory round also tries IsBuilder.
    for (bool outOfMemory : {true, false}) {
        // The lambda, capturing the flag by value, decides which exception the fake object raises.
        ThrowingObject object([outOfMemory] {
            if (outOfMemory)
                throw std::bad_alloc();
            throw std::runtime_error("query failed");
        });
        if (outOfMemory) {
            EXPECT_THROW(IsOfClass(&object, "Frame"), std::bad_alloc);
            EXPECT_THROW(IsBuilder(&object), std::bad_alloc);
            EXPECT_THROW(IsVisual(&object), std::bad_alloc);
        } else {
            EXPECT_THROW(IsOfClass(&object, "Frame"), std::runtime_error);
            EXPECT_THROW(IsVisual(&object), std::runtime_error);
        }
    }
}

// A copy's name was once made from whatever the name buffer held when the original's name did
// not fit it (here "Other"), and a fixed buffer cuts it.
TEST_F(CloneTest, ACopyOfAnObjectWithALongNameIsNamedAfterItsWholeName)
{
    // Each name is 300 characters, longer than the 255 that ObjectName gives back, so a correct
    // copy name proves the whole name was read.
    const std::string frameName(300, 'f'), childName(300, 'c'), meshName(300, 'm');
    RefPtr<IDirect3DRMFrame> source = Named(FScene.get(), frameName.c_str());
    Named(source.get(), childName.c_str());
    RefPtr<IDirect3DRMMeshBuilder> mesh = BoxMesh({{0, 0, 0}, {1, 1, 1}}, 0xFFFF0000);
    mesh->SetName(meshName.c_str());
    source->AddVisual(mesh.get());
    // Reading "Other" through ObjectName leaves it in that call's shared buffer just before
    // CloneFrame runs, so a copy made from the buffer would come out as "Other_clone".
    RefPtr<IDirect3DRMFrame> other = Named(FScene.get(), "Other");
    ASSERT_STREQ(ObjectName(other.get()), "Other");

    // CloneFrame fills an existing frame rather than making one; true asks for copied builders so
    // the mesh copy gets a suffixed name too.
    RefPtr<IDirect3DRMFrame> clone = NewFrame(FScene.get());
    CloneFrame(clone.get(), source.get(), true);
    EXPECT_EQ(NameOf(clone.get()), frameName + "_clone");
    const std::vector<RefPtr<IDirect3DRMVisual>> visuals = VisualsOf(clone.get());
    ASSERT_EQ(visuals.size(), 1u);
    EXPECT_EQ(NameOf(visuals[0].get()), meshName + "_clone");
    const std::vector<RefPtr<IDirect3DRMFrame>> kids = ChildrenOf(clone.get());
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(NameOf(kids[0].get()), childName + "_clone");
}

// CanCloneInto refuses a target that is the source itself or any frame below it, and refuses null
// on either side; a sibling, a parentless frame and the source's own parent are all allowed.
TEST_F(CloneTest, NeverIntoItselfOrItsOwnSubtree)
{
    BuildSource();
    RefPtr<IDirect3DRMFrame> kid = ChildrenOf(FSource.get())[0];
    RefPtr<IDirect3DRMFrame> grandchild = ChildrenOf(kid.get())[0];
    RefPtr<IDirect3DRMFrame> sibling = NewFrame(FScene.get());
    RefPtr<IDirect3DRMFrame> lonely = NewFrame(nullptr);
    EXPECT_FALSE(CanCloneInto(FSource.get(), FSource.get()));
    EXPECT_FALSE(CanCloneInto(kid.get(), FSource.get()));
    EXPECT_FALSE(CanCloneInto(grandchild.get(), FSource.get()));
    EXPECT_FALSE(CanCloneInto(nullptr, FSource.get()));
    EXPECT_FALSE(CanCloneInto(sibling.get(), nullptr));
    EXPECT_TRUE(CanCloneInto(sibling.get(), FSource.get()));
    EXPECT_TRUE(CanCloneInto(lonely.get(), FSource.get()));
    EXPECT_TRUE(CanCloneInto(FScene.get(), FSource.get())) << "into its own parent";

    // CloneFrame is called into a forbidden target anyway and must leave it untouched: the
    // grandchild keeps its empty name and gains no visuals or children.
    CloneFrame(grandchild.get(), FSource.get(), true);
    EXPECT_EQ(NameOf(grandchild.get()), "");
    EXPECT_TRUE(VisualsOf(grandchild.get()).empty());
    EXPECT_TRUE(ChildrenOf(grandchild.get()).empty());
}

TEST_F(CloneTest, TheCloneCarriesTransformNamesAndSharedOrCopiedBuilders)
{
    BuildSource();
    // Both modes clone the same source into fresh frames under the scene, and each round's
    // failures are tagged with the mode.
    for (bool copyBuilders : {false, true}) {
        RefPtr<IDirect3DRMFrame> clone = NewFrame(FScene.get());
        CloneFrame(clone.get(), FSource.get(), copyBuilders);
        const std::string what = copyBuilders ? "copying builders" : "sharing builders";

        EXPECT_EQ(NameOf(clone.get()), "Src_clone") << what;
        D3DRMMATRIX4D original, copied;
        FSource->GetTransform(original);
        clone->GetTransform(copied);
        // All sixteen entries are compared with a float tolerance, so rounding in the copy does
        // not fail the test.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_FLOAT_EQ(copied[r][c], original[r][c]) << what;

        const std::vector<RefPtr<IDirect3DRMVisual>> visuals = VisualsOf(clone.get());
        ASSERT_EQ(visuals.size(), 1u) << what;
        if (copyBuilders) {
            // A copied builder is a different object, named after the original with the suffix,
            // and still passes IsBuilder.
            EXPECT_NE(visuals[0].get(), static_cast<IDirect3DRMVisual*>(FMesh.get()));
            EXPECT_EQ(NameOf(visuals[0].get()), "Mesh_clone");
            EXPECT_TRUE(IsBuilder(visuals[0].get()));
        } else {
            EXPECT_EQ(visuals[0].get(), static_cast<IDirect3DRMVisual*>(FMesh.get())) << "one builder, two frames";
        }

        const std::vector<RefPtr<IDirect3DRMFrame>> kids = ChildrenOf(clone.get());
        ASSERT_EQ(kids.size(), 1u) << what;
        EXPECT_EQ(NameOf(kids[0].get()), "Kid_clone") << what;
        const std::vector<RefPtr<IDirect3DRMVisual>> kidVisuals = VisualsOf(kids[0].get());
        ASSERT_EQ(kidVisuals.size(), 1u) << what << ": visuals are carried once, not twice";
        // A shared builder keeps its own name; only copies get "_clone".
        EXPECT_EQ(NameOf(kidVisuals[0].get()), copyBuilders ? "KidMesh_clone" : "KidMesh");
        const std::vector<RefPtr<IDirect3DRMFrame>> grandchildren = ChildrenOf(kids[0].get());
        ASSERT_EQ(grandchildren.size(), 1u) << what;
        EXPECT_EQ(NameOf(grandchildren[0].get()), "_clone") << what << ": an unnamed frame's copy";
    }
}

// The centre's whole subtree is cloned with shared builders and the original removed, and the
// rendered picture must not change by a single pixel.
TEST_F(CloneTest, ACloneOfTheCubesCentreRendersTheSamePicture)
{
    ASSERT_NO_FATAL_FAILURE(LoadCube());
    FDevice->SetQuality(D3DRMRENDER_GOURAUD);  // as the game draws, with its lights
    int x = 0;
    for (const char* camera : {"LeftCameraFrame", "RightCameraFrame"}) {
        // Qualified because the fixture's two-argument Named hides the base class overload. The
        // two viewports sit side by side, each kHeight square, at x 0 and x kHeight.
        RefPtr<IDirect3DRMViewport> v = AddViewport(RenderTest::Named(camera).get(), x, 0, kHeight);
        v->SetProjection(D3DRMPROJECT_ORTHOGRAPHIC);
        v->SetField(6);
        x += kHeight;
    }
    ASSERT_NO_FATAL_FAILURE(Render());
    // Copied now, because the second Render overwrites FSurface.
    const std::vector<std::uint32_t> original = FSurface.pixels;
    // More than a tenth of the device must differ from the background, so an empty picture cannot
    // pass the comparison below.
    ASSERT_GT(kWidth * kHeight - FSurface.Count(kBackgroundRgb), kWidth * kHeight / 10) << "the cube is drawn";

    RefPtr<IDirect3DRMFrame> center = RenderTest::Named("ZTarnCenter");
    RefPtr<IDirect3DRMFrame> parent;
    // The clone goes into the centre's own parent, which CanCloneInto allows.
    ASSERT_EQ(center->GetParent(parent.put()), S_OK);
    RefPtr<IDirect3DRMFrame> clone = NewFrame(parent.get());
    CloneFrame(clone.get(), center.get(), false);
    // With the original gone only the clone draws, so anything the clone lost would change the
    // picture; the center reference still keeps the original alive for the child comparison below.
    ASSERT_EQ(parent->DeleteChild(center.get()), S_OK);
    ASSERT_NO_FATAL_FAILURE(Render());

    int differing = 0;
    for (size_t i = 0; i < original.size(); ++i)
        differing += (original[i] & 0xFFFFFFu) != (FSurface.pixels[i] & 0xFFFFFFu);
    EXPECT_EQ(differing, 0);

    EXPECT_EQ(NameOf(clone.get()), "ZTarnCenter_clone");
    const std::vector<RefPtr<IDirect3DRMFrame>> cubies = ChildrenOf(clone.get());
    const std::vector<RefPtr<IDirect3DRMFrame>> originals = ChildrenOf(center.get());
    ASSERT_EQ(cubies.size(), 26u);
    for (size_t i = 0; i < cubies.size(); ++i) {
        // Children are compared index by index, so the clone must keep the original's order of
        // children as well as their names.
        EXPECT_EQ(NameOf(cubies[i].get()), NameOf(originals[i].get()) + "_clone");
        EXPECT_EQ(VisualsOf(cubies[i].get())[0].get(), VisualsOf(originals[i].get())[0].get()) << "shared builders";
    }
}

}  // namespace
