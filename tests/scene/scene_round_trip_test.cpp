// Scenes saved by the writer and read back by the reader: the real X-format files of the shared
// folder and the embedded cube scene come back with the same frames, transforms, meshes,
// materials, lights and wraps.
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"
#include "scene_test_support.h"

#include "rmkit/wraps.h"

#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// What a face shows: its colour and its material's values (power -1 when it has none).
std::vector<float> FaceLook(IDirect3DRMFace* face)
{
    std::vector<float> look{static_cast<float>(face->GetColor()), -1, 0, 0, 0, 0, 0, 0};
    TRmRef<IDirect3DRMMaterial> material;
    if (SUCCEEDED(face->GetMaterial(material.Put())) && material) {
        look[1] = material->GetPower();
        material->GetSpecular(&look[2], &look[3], &look[4]);
        material->GetEmissive(&look[5], &look[6], &look[7]);
    }
    return look;
}

// What the tests compare of a builder: name, counts, each face's look and the wrap values.
struct TBuilderView {
    std::string Name;
    int Vertices = 0;
    std::vector<std::vector<float>> Faces;
    std::vector<float> Wrap;  // empty without a TWrap
    bool operator==(const TBuilderView&) const = default;
};

// A frame and its subtree as the tests compare them.
struct TFrameView {
    std::string Name;
    std::vector<float> Transform;  // 16 values, row by row
    std::vector<TBuilderView> Builders;
    std::vector<TLightView> Lights;
    std::vector<TFrameView> Children;
};

TBuilderView ViewOf(IDirect3DRMMeshBuilder* builder)
{
    TBuilderView view{NameOf(builder), builder->GetVertexCount(), {}, {}};
    TRmRef<IDirect3DRMFaceArray> faces;
    builder->GetFaces(faces.Put());
    for (DWORD i = 0; faces && i < faces->GetSize(); ++i) {
        TRmRef<IDirect3DRMFace> face;
        faces->GetElement(i, face.Put());
        view.Faces.push_back(FaceLook(face.Get()));
    }
    const auto* appData = reinterpret_cast<const TAppData*>(builder->GetAppData());
    if (appData && appData->Wrap) {
        const TWrap& w = *appData->Wrap;
        view.Wrap = {static_cast<float>(w.type), w.ox, w.oy, w.oz, w.dx, w.dy, w.dz, w.ux, w.uy, w.uz,
                     w.ou, w.ov, w.su, w.sv};
    }
    return view;
}

// The frame's tree; the distinct builders met are added to builders.
TFrameView ViewOf(IDirect3DRMFrame* frame, std::set<void*>* builders)
{
    TFrameView view{NameOf(frame), std::vector<float>(16), {}, LightsOf(frame), {}};
    D3DRMMATRIX4D matrix;
    frame->GetTransform(matrix);
    for (int i = 0; i < 16; ++i)
        view.Transform[i] = matrix[i / 4][i % 4];
    TRmRef<IDirect3DRMVisualArray> visuals;
    frame->GetVisuals(visuals.Put());
    for (DWORD i = 0; visuals && i < visuals->GetSize(); ++i) {
        TRmRef<IDirect3DRMVisual> visual;
        visuals->GetElement(i, visual.Put());
        TRmRef<IDirect3DRMMeshBuilder> builder;
        if (SUCCEEDED(visual->QueryInterface(IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(builder.Put())))) {
            builders->insert(builder.Get());
            view.Builders.push_back(ViewOf(builder.Get()));
        }
    }
    TRmRef<IDirect3DRMFrameArray> children;
    frame->GetChildren(children.Put());
    for (DWORD i = 0; children && i < children->GetSize(); ++i) {
        TRmRef<IDirect3DRMFrame> child;
        children->GetElement(i, child.Put());
        view.Children.push_back(ViewOf(child.Get(), builders));
    }
    return view;
}

// The same tree: names, transforms within 1e-5 relative, builders, lights.
void ExpectSameTree(const TFrameView& expected, const TFrameView& actual)
{
    SCOPED_TRACE("frame " + expected.Name);
    EXPECT_EQ(actual.Name, expected.Name);
    for (int i = 0; i < 16; ++i)
        EXPECT_LE(std::fabs(actual.Transform[i] - expected.Transform[i]),
                  1e-5 * std::max(std::fabs(actual.Transform[i]), std::fabs(expected.Transform[i])))
            << "element " << i << ": " << expected.Transform[i] << " " << actual.Transform[i];
    EXPECT_TRUE(actual.Builders == expected.Builders);
    ASSERT_EQ(actual.Lights.size(), expected.Lights.size());
    for (std::size_t i = 0; i < expected.Lights.size(); ++i) {
        const TLightView& x = expected.Lights[i];
        const TLightView& y = actual.Lights[i];
        EXPECT_EQ(std::tie(y.Name, y.Type, y.Color, y.EnableFrame), std::tie(x.Name, x.Type, x.Color, x.EnableFrame));
        EXPECT_EQ((std::vector<float>{y.Attenuation.x, y.Attenuation.y, y.Attenuation.z, y.Penumbra, y.Range}),
                  (std::vector<float>{x.Attenuation.x, x.Attenuation.y, x.Attenuation.z, x.Penumbra, x.Range}));
    }
    ASSERT_EQ(actual.Children.size(), expected.Children.size());
    for (std::size_t i = 0; i < expected.Children.size(); ++i)
        ASSERT_NO_FATAL_FAILURE(ExpectSameTree(expected.Children[i], actual.Children[i]));
}

class SceneRoundTrip : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Direct3DRMCreate(FRM.Put()), S_OK); }

    // Saves scene (templates on) and releases it, so that the records' names find the loaded
    // frames, loads the text into a new root and compares the saved frame, which the new root
    // holds as its only child, with what scene was.
    void ExpectRoundTrip(TRmRef<IDirect3DRMFrame>* scene)
    {
        std::set<void*> expectedBuilders, actualBuilders;
        const TFrameView expected = ViewOf(scene->Get(), &expectedBuilders);
        const TTempSceneFile file("");
        ASSERT_EQ(SaveSceneFile(scene->Get(), file.Path().c_str(), D3DRMXOF_TEXT,
                                D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES),
                  S_OK);
        scene->Reset();
        TRmRef<IDirect3DRMFrame>& root = FLoaded;
        TRmRef<IDirect3DRMFrame> saved;
        ASSERT_EQ(FRM->CreateFrame(nullptr, root.Put()), S_OK);
        ASSERT_EQ(LoadSceneFile(root.Get(), file.Path().c_str(), nullptr), S_OK);
        TRmRef<IDirect3DRMFrameArray> top;
        ASSERT_EQ(root->GetChildren(top.Put()), S_OK);
        ASSERT_EQ(top->GetSize(), 1u);
        top->GetElement(0, saved.Put());
        ASSERT_NO_FATAL_FAILURE(ExpectSameTree(expected, ViewOf(saved.Get(), &actualBuilders)));
        EXPECT_EQ(actualBuilders.size(), expectedBuilders.size());
        EXPECT_TRUE(ViewOf(root.Get(), &actualBuilders).Builders.empty());
    }

    TMessageBoxScript FBoxes;
    TRmRef<IDirect3DRM> FRM;
    TRmRef<IDirect3DRMFrame> FLoaded;  // the root the saved text was last loaded into
};

TEST_F(SceneRoundTrip, EverySharedFileTheLoaderReadsComesBackTheSame)
{
    const std::filesystem::path folder = ZTARN_SHARED_DIR "/xfiles";
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no X-format files: the folder " << folder << " is absent";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".x")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int read = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        TRmRef<IDirect3DRMFrame> scene;
        ASSERT_EQ(FRM->CreateFrame(nullptr, scene.Put()), S_OK);
        if (FAILED(LoadSceneFile(scene.Get(), path.c_str(), nullptr)))
            continue;  // not a file the loader reads
        ++read;
        ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(&scene));
    }
    EXPECT_GT(read, 0);
}

TEST_F(SceneRoundTrip, TheCubeSceneComesBackWithItsCubiesCamerasAndLights)
{
    TRmRef<IDirect3DRMFrame> scene;
    ASSERT_EQ(FRM->CreateFrame(nullptr, scene.Put()), S_OK);
    ASSERT_EQ(LoadSceneID(scene.Get(), "ZTARN_SCENE", nullptr), S_OK);
    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(&scene));
    EXPECT_TRUE(FBoxes.Shown().empty());

    TRmRef<IDirect3DRMFrame> center, right, left;
    FindNamedObject(FRM.Get(), "ZTarnCenter", IID_IDirect3DRMFrame, &center);
    FindNamedObject(FRM.Get(), "RightCameraFrame", IID_IDirect3DRMFrame, &right);
    FindNamedObject(FRM.Get(), "LeftCameraFrame", IID_IDirect3DRMFrame, &left);
    ASSERT_TRUE(center && right && left);
    TRmRef<IDirect3DRMFrameArray> cubies;
    ASSERT_EQ(center->GetChildren(cubies.Put()), S_OK);
    EXPECT_EQ(cubies->GetSize(), 26u);
    EXPECT_EQ(LightNamesOf(right.Get()), std::vector<std::string>{"POINT"});
    EXPECT_EQ(LightNamesOf(left.Get()), std::vector<std::string>{"POINT"});
}

}  // namespace
