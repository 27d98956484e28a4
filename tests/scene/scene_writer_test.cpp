// The scene writer: its number format, the text it writes for meshes, frames, lights and
// wraps, what the scene reader gives back from it, and its failures.
#include "scene/scene_fields.h"
#include "scene/scene_numbers.h"
#include "scene/scene_reader.h"
#include "scene/scene_writer.h"
#include "scene_test_support.h"
#include "tests/support/comma_locale.h"

#include "rmkit/wraps.h"

#include "platform/ui/message_box.h"
#include "tests/support/unprivileged_user.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps any carriage returns, so comparisons see the bytes exactly as written.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts non-overlapping matches, because each search resumes after the previous match. For
// example, "aaaa" holds "aa" twice.
int Occurrences(const std::string& text, const std::string& what)
{
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// SceneNumber always gives six significant digits with a point, so 1234567 becomes "1.23457e+06"
// (11 characters). SceneRecordNumber keeps at most nine characters by using fewer digits, so
// 1234567 becomes "1.235e+06" and -0.05 becomes "-0.050000". Nine characters is what a reader's
// 10-byte field buffer keeps.
TEST(SceneNumbers, SixSignificantDigitsAlwaysWithAPoint)
{
    struct Case {
        float Value;
        const char* Scene;   // transforms
        const char* Record;  // custom records: at most 9 characters
    };
    const Case cases[] = {
        {1, "1.00000", "1.00000"},
        {0.5f, "0.500000", "0.500000"},
        {256, "256.000", "256.000"},
        {-7.37101e-09f, "-7.37101e-09", "-7.37e-09"},
        {0, "0.00000", "0.00000"},
        {-2, "-2.00000", "-2.00000"},
        {8.98804f, "8.98804", "8.98804"},
        {-0.05f, "-0.0500000", "-0.050000"},
        {1234567, "1.23457e+06", "1.235e+06"},
        {-1e-30f, "-1.00000e-30", "-1.00e-30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SceneNumber(c.Value), c.Scene) << c.Value;
        EXPECT_EQ(SceneRecordNumber(c.Value), c.Record) << c.Value;
    }
}

// Under a locale with a decimal comma the numbers are written and read with a point all the same.
TEST(SceneNumbers, APointUnderACommaLocale)
{
    const TCommaDecimalLocale comma;
    // Skips rather than fails when a comma locale cannot be set up on this system.
    if (!comma.Made()) GTEST_SKIP() << TCommaDecimalLocale::SkipMessage();
    EXPECT_EQ(SceneNumber(0.5f), "0.500000");
    EXPECT_EQ(SceneNumber(-7.37101e-09f), "-7.37101e-09");
    EXPECT_EQ(SceneRecordNumber(-0.05f), "-0.050000");
    EXPECT_EQ(SceneFloat("0.5"), 0.5f);
    EXPECT_EQ(SceneFloat("-7.37e-09"), -7.37e-09f);
    // Reading stops at the comma, so "2,5" yields 2.
    EXPECT_EQ(SceneFloat("2,5"), 2.0f) << "a comma ends the number as under \"C\"";
}

// A small scene to save: frames, builders, a light and a wrap, and a file to save it to.
class SceneWriterTest : public testing::Test {
protected:
    // Each test gets its own RM object and an unnamed root frame to save.
    void SetUp() override
    {
        ASSERT_EQ(Direct3DRMCreate(FRM.Put()), S_OK);
        ASSERT_EQ(FRM->CreateFrame(nullptr, FScene.Put()), S_OK);
    }
    // Runs even when a test fails, so no output file is left behind.
    void TearDown() override { std::filesystem::remove(FPath); }

    // A null name leaves the frame unnamed.
    void AddFrame(IDirect3DRMFrame* parent, const char* name, TRmRef<IDirect3DRMFrame>* frame)
    {
        ASSERT_EQ(FRM->CreateFrame(parent, frame->Put()), S_OK);
        if (name)
            (*frame)->SetName(name);
    }
    // A one-triangle builder.
    void AddBuilder(const char* name, TRmRef<IDirect3DRMMeshBuilder>* builder)
    {
        ASSERT_EQ(FRM->CreateMeshBuilder(builder->Put()), S_OK);
        D3DVECTOR vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        // The face list is a vertex count (3), the indices 0, 1, 2, and a terminating 0.
        DWORD faces[] = {3, 0, 1, 2, 0};
        ASSERT_EQ((*builder)->AddFaces(3, vertices, 0, nullptr, faces, nullptr), S_OK);
        if (name)
            (*builder)->SetName(name);
    }
    // Uses EXPECT rather than ASSERT so the text is still returned and checked after a failed
    // save.
    std::string SaveText(D3DRMSAVEOPTIONS flags = D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES)
    {
        EXPECT_EQ(SaveSceneFile(FScene.Get(), FPath.c_str(), D3DRMXOF_TEXT, flags), S_OK);
        return ReadText(FPath);
    }
    // The saved scene loaded into a new root frame.
    void LoadBack(TRmRef<IDirect3DRMFrame>* root)
    {
        // The saved top frame is loaded as a child of this fresh root.
        ASSERT_EQ(FRM->CreateFrame(nullptr, root->Put()), S_OK);
        ASSERT_EQ(LoadSceneFile(root->Get(), FPath.c_str(), nullptr), S_OK);
    }

    TMessageBoxScript FBoxes;
    TRmRef<IDirect3DRM> FRM;
    TRmRef<IDirect3DRMFrame> FScene;
    // One output path per process, removed in TearDown.
    const std::string FPath = (std::filesystem::temp_directory_path() /
                               ("ztarn_writer_test_" + std::to_string(getpid()) + ".x")).string();
};

// Shared is written once, before Frame A, and each frame then refers to it as {Shared}. The
// unnamed builder is written in place in each frame, which gives two "\nMesh {". Empty, having no
// faces, is not written at all. The unnamed scene frame is written as "Frame  {" with two spaces.
TEST_F(SceneWriterTest, ANamedMeshIsWrittenOnceAndReferredToAnUnnamedOneInPlace)
{
    TRmRef<IDirect3DRMFrame> a, b;
    AddFrame(FScene.Get(), "A", &a);
    AddFrame(FScene.Get(), "B", &b);
    TRmRef<IDirect3DRMMeshBuilder> shared, loose, empty;
    AddBuilder("Shared", &shared);
    AddBuilder(nullptr, &loose);
    ASSERT_EQ(FRM->CreateMeshBuilder(empty.Put()), S_OK);
    empty->SetName("Empty");
    for (IDirect3DRMFrame* frame : {a.Get(), b.Get()}) {
        frame->AddVisual(shared.Get());
        frame->AddVisual(loose.Get());
        frame->AddVisual(empty.Get());
    }
    const std::string text = SaveText();
    EXPECT_EQ(Occurrences(text, "Mesh Shared {"), 1);
    EXPECT_LT(text.find("Mesh Shared {"), text.find("Frame A {"));
    EXPECT_EQ(Occurrences(text, "{Shared}"), 2);
    EXPECT_EQ(Occurrences(text, "\nMesh {"), 2);
    EXPECT_EQ(Occurrences(text, "Empty"), 0);  // a builder without faces is not written
    EXPECT_NE(text.find("Frame  {\nFrameTransformMatrix {\n1.00000,0.00000,0.00000,0.00000,\n"), std::string::npos);
    EXPECT_NE(text.find("0.00000,0.00000,0.00000,1.00000;;\n}\n"), std::string::npos);
    EXPECT_NE(text.find("\n#Additional data for Y-Forge:\n"), std::string::npos);

    TRmRef<IDirect3DRMFrame> root;
    LoadBack(&root);
    TRmRef<IDirect3DRMObject> object;
    // A name lookup finds the original B, not the loaded one. That is why the loaded frames below
    // are reached by position.
    ASSERT_EQ(FRM->GetNamedObject("B", object.Put()), S_OK);  // the original B
    TRmRef<IDirect3DRMFrameArray> top, children;
    ASSERT_EQ(root->GetChildren(top.Put()), S_OK);
    ASSERT_EQ(top->GetSize(), 1u);
    TRmRef<IDirect3DRMFrame> saved, loadedA, loadedB;
    top->GetElement(0, saved.Put());
    ASSERT_EQ(saved->GetChildren(children.Put()), S_OK);
    ASSERT_EQ(children->GetSize(), 2u);
    // Children come back in saved order: A, then B.
    children->GetElement(0, loadedA.Put());
    children->GetElement(1, loadedB.Put());
    TRmRef<IDirect3DRMVisualArray> visualsA, visualsB;
    loadedA->GetVisuals(visualsA.Put());
    loadedB->GetVisuals(visualsB.Put());
    // Each frame has two visuals, because the faceless builder was dropped.
    ASSERT_EQ(visualsA->GetSize(), 2u);
    ASSERT_EQ(visualsB->GetSize(), 2u);
    TRmRef<IDirect3DRMVisual> sharedA, sharedB, looseA, looseB;
    visualsA->GetElement(0, sharedA.Put());
    visualsB->GetElement(0, sharedB.Put());
    visualsA->GetElement(1, looseA.Put());
    visualsB->GetElement(1, looseB.Put());
    EXPECT_EQ(sharedA.Get(), sharedB.Get());  // one builder again
    EXPECT_NE(looseA.Get(), looseB.Get());
}

TEST_F(SceneWriterTest, TwoBuildersOfOneNameAreBothKept)
{
    TRmRef<IDirect3DRMFrame> a, b;
    AddFrame(FScene.Get(), "A", &a);
    AddFrame(FScene.Get(), "B", &b);
    TRmRef<IDirect3DRMMeshBuilder> first, second;
    AddBuilder("Twin", &first);
    AddBuilder("Twin", &second);
    // The second builder now has 4 vertices against the first's 3.
    second->AddVertex(5, 5, 5);
    a->AddVisual(first.Get());
    b->AddVisual(second.Get());
    SaveText();

    TRmRef<IDirect3DRMFrame> root;
    LoadBack(&root);
    TRmRef<IDirect3DRMMeshBuilder> all;
    ASSERT_EQ(FRM->CreateMeshBuilder(all.Put()), S_OK);
    ASSERT_EQ(all->AddFrame(root.Get()), S_OK);
    // Collecting the whole loaded tree into one builder counts 3 + 4 = 7 vertices. That shows both
    // Twins came back, not one referred to twice.
    EXPECT_EQ(all->GetVertexCount(), 3 + 4);
}

TEST_F(SceneWriterTest, LightsAndWrapsComeBackFromTheirRecords)
{
    TRmRef<IDirect3DRMFrame> lamp, target, unnamed;
    AddFrame(FScene.Get(), "Lamp", &lamp);
    AddFrame(FScene.Get(), "Target", &target);
    AddFrame(FScene.Get(), nullptr, &unnamed);
    TRmRef<IDirect3DRMLight> spot, hidden;
    ASSERT_EQ(FRM->CreateLightRGB(D3DRMLIGHT_SPOT, 1, 0.5f, 0.25f, spot.Put()), S_OK);
    spot->SetName("Spot");
    spot->SetEnableFrame(target.Get());
    spot->SetConstantAttenuation(0.75f);
    spot->SetLinearAttenuation(0.00123456f);  // longer than a record's number field in six digits
    spot->SetQuadraticAttenuation(1e-5f);
    spot->SetPenumbra(0.3f);
    spot->SetRange(100);
    lamp->AddLight(spot.Get());
    ASSERT_EQ(FRM->CreateLightRGB(D3DRMLIGHT_POINT, 1, 1, 1, hidden.Put()), S_OK);
    unnamed->AddLight(hidden.Get());  // an unnamed frame's light cannot be placed: not written

    TRmRef<IDirect3DRMMeshBuilder> wrapped;
    AddBuilder("Wrapped", &wrapped);
    target->AddVisual(wrapped.Get());
    // The builder's app data carries the wrap. DestroyAppData is registered to run when the
    // builder is destroyed.
    auto* appData = new TAppData;
    wrapped->SetAppData(reinterpret_cast<DWORD_PTR>(appData));
    wrapped->AddDestroyCallback(DestroyAppData, nullptr);
    appData->Wrap = new TWrap;
    TWrap& wrap = *appData->Wrap;
    wrap.type = D3DRMWRAP_CYLINDER;
    wrap.ox = 1, wrap.oy = 2, wrap.oz = 3;
    wrap.dx = 0, wrap.dy = 0, wrap.dz = 1;
    wrap.ux = 0, wrap.uy = 1, wrap.uz = 0;
    wrap.ou = 0.25f, wrap.ov = -0.5f, wrap.su = 2, wrap.sv = 4;

    const std::string text = SaveText();
    // Only Spot gets a record. The template declaration is not counted because "template" stands
    // before its YF_Light, not a newline.
    EXPECT_EQ(Occurrences(text, "\nYF_Light "), 1);
    // The record holds the frame, the enable frame, type 2 (D3DRMLIGHT_SPOT), then the
    // attenuations in record form. 0.00123456 becomes "0.0012346" and 1e-5 becomes "1.000e-05".
    // The colour is stored as 8-bit channels: 0.5 maps to 128/255 = 0.501961 and 0.25 to 64/255 =
    // 0.250980.
    EXPECT_NE(text.find("YF_Light Spot {\n \"Lamp\";\n \"Target\";\n 2;\n 0.750000; 0.0012346; 1.000e-05;;\n"
                        " 1.00000; 0.501961; 0.250980;;\n 0.300000;\n 100.000;\n}\n"),
              std::string::npos);
    // The wrap record gives an empty first string, type 1 (D3DRMWRAP_CYLINDER), then origin,
    // direction, up, offsets and scales.
    EXPECT_NE(text.find("YF_Wrap Wrapped {\n \"\";\n 1;\n 1.00000; 2.00000; 3.00000;;\n"
                        " 0.00000; 0.00000; 1.00000;;\n 0.00000; 1.00000; 0.00000;;\n 0.250000; -0.500000;\n"
                        " 2.00000; 4.00000;\n}\n"),
              std::string::npos);

    // Loaded back beside the originals, the names find the originals first: load into a
    // fresh process-wide state by releasing the originals.
    lamp.Reset(), target.Reset(), unnamed.Reset(), spot.Reset(), hidden.Reset(), wrapped.Reset();
    // Releasing the scene as well leaves only the loaded objects to be found by name.
    FScene.Reset();
    TRmRef<IDirect3DRMFrame> root;
    LoadBack(&root);
    TRmRef<IDirect3DRMFrame> loadedLamp;
    // Looks up an object by name and interface and stores it in loadedLamp, which stays empty when
    // nothing matches.
    FindNamedObject(FRM.Get(), "Lamp", IID_IDirect3DRMFrame, &loadedLamp);
    ASSERT_TRUE(loadedLamp);
    const std::vector<TLightView> lights = LightsOf(loadedLamp.Get());
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0].Name, "Spot");
    EXPECT_EQ(lights[0].Type, D3DRMLIGHT_SPOT);
    EXPECT_EQ(lights[0].EnableFrame, "Target");
    EXPECT_FLOAT_EQ(lights[0].Attenuation.x, 0.75f);
    // The tolerance covers the record's rounding: "0.0012346" differs from 0.00123456 by about
    // 4e-9.
    EXPECT_NEAR(lights[0].Attenuation.y, 0.00123456f, 1e-7);
    EXPECT_NEAR(lights[0].Attenuation.z, 1e-5f, 1e-9);
    EXPECT_FLOAT_EQ(lights[0].Penumbra, 0.3f);
    EXPECT_FLOAT_EQ(lights[0].Range, 100);
    // D3DRMCreateColorRGB rounds the same way, so the 8-bit colour compares exactly.
    EXPECT_EQ(lights[0].Color, D3DRMCreateColorRGB(1, 0.5f, 0.25f));

    TRmRef<IDirect3DRMMeshBuilder> loadedWrapped;
    FindNamedObject(FRM.Get(), "Wrapped", IID_IDirect3DRMMeshBuilder, &loadedWrapped);
    ASSERT_TRUE(loadedWrapped);
    // The wrap comes back through the loaded builder's own app data.
    const auto* loadedData = reinterpret_cast<const TAppData*>(loadedWrapped->GetAppData());
    ASSERT_TRUE(loadedData && loadedData->Wrap);
    const TWrap& back = *loadedData->Wrap;
    EXPECT_EQ(back.type, static_cast<DWORD>(D3DRMWRAP_CYLINDER));
    EXPECT_EQ((std::vector<float>{back.ox, back.oy, back.oz, back.dx, back.dy, back.dz, back.ux, back.uy, back.uz,
                                  back.ou, back.ov, back.su, back.sv}),
              (std::vector<float>{1, 2, 3, 0, 0, 1, 0, 1, 0, 0.25f, -0.5f, 2, 4}));
}

// Names longer than the 255 characters a fixed name buffer holds were once written as the
// name of the object asked before: "Frame Before {" twice, a shared mesh written twice.
TEST_F(SceneWriterTest, NamesLongerThan255CharactersAreWrittenWholeNeverAsAnotherObjects)
{
    // All 300 characters long, past the 255 a fixed name buffer holds.
    const std::string first(300, 'f'), second(300, 's'), meshName(300, 'm');
    TRmRef<IDirect3DRMFrame> before, a, b;
    AddFrame(FScene.Get(), "Before", &before);
    AddFrame(FScene.Get(), first.c_str(), &a);
    AddFrame(FScene.Get(), second.c_str(), &b);
    TRmRef<IDirect3DRMMeshBuilder> shared;
    AddBuilder(meshName.c_str(), &shared);
    a->AddVisual(shared.Get());
    b->AddVisual(shared.Get());

    const std::string text = SaveText();
    EXPECT_EQ(Occurrences(text, "Frame Before {"), 1);
    EXPECT_EQ(Occurrences(text, "Frame " + first + " {"), 1);
    EXPECT_EQ(Occurrences(text, "Frame " + second + " {"), 1);
    EXPECT_EQ(Occurrences(text, "Mesh " + meshName + " {"), 1);
    // One declaration and two references, one from each frame.
    EXPECT_EQ(Occurrences(text, "{" + meshName + "}"), 2);

    before.Reset(), a.Reset(), b.Reset(), shared.Reset();
    FScene.Reset();
    TRmRef<IDirect3DRMFrame> root, loadedA, loadedB;
    LoadBack(&root);
    FindNamedObject(FRM.Get(), first, IID_IDirect3DRMFrame, &loadedA);
    FindNamedObject(FRM.Get(), second, IID_IDirect3DRMFrame, &loadedB);
    ASSERT_TRUE(loadedA && loadedB);
    TRmRef<IDirect3DRMVisualArray> visualsA, visualsB;
    loadedA->GetVisuals(visualsA.Put());
    loadedB->GetVisuals(visualsB.Put());
    ASSERT_EQ(visualsA->GetSize(), 1u);
    ASSERT_EQ(visualsB->GetSize(), 1u);
    TRmRef<IDirect3DRMVisual> meshA, meshB;
    visualsA->GetElement(0, meshA.Put());
    visualsB->GetElement(0, meshB.Put());
    EXPECT_EQ(meshA.Get(), meshB.Get()) << "one builder again";
    EXPECT_EQ(NameOf(meshA.Get()), meshName);
}

// The quoted frame name of a light record once had to fit the reader's 255 characters with its
// quotes: at 254 the light was silently lost on reload although the save reported success.
TEST_F(SceneWriterTest, RecordsOfNamesOfAnyLengthBringBackTheirLightsAndWraps)
{
    // The lengths 253 to 257 bracket the point where a quoted name (length + 2) passes 255
    // characters. 1 and 1000 cover the extremes.
    for (const std::size_t length : {1u, 253u, 254u, 255u, 256u, 257u, 300u, 1000u}) {
        SCOPED_TRACE("names of " + std::to_string(length) + " characters");
        const std::string lampName(length, 'f'), targetName(length, 't'), lightName(length, 'l'),
            builderName(length, 'w');
        // Each length saves a scene of its own.
        ASSERT_EQ(FRM->CreateFrame(nullptr, FScene.Put()), S_OK);
        TRmRef<IDirect3DRMFrame> lamp, target;
        AddFrame(FScene.Get(), lampName.c_str(), &lamp);
        AddFrame(FScene.Get(), targetName.c_str(), &target);
        TRmRef<IDirect3DRMLight> light;
        ASSERT_EQ(FRM->CreateLightRGB(D3DRMLIGHT_SPOT, 1, 0.5f, 0.25f, light.Put()), S_OK);
        light->SetName(lightName.c_str());
        light->SetEnableFrame(target.Get());
        light->SetRange(100);
        lamp->AddLight(light.Get());
        TRmRef<IDirect3DRMMeshBuilder> wrapped;
        AddBuilder(builderName.c_str(), &wrapped);
        target->AddVisual(wrapped.Get());
        auto* appData = new TAppData;
        wrapped->SetAppData(reinterpret_cast<DWORD_PTR>(appData));
        wrapped->AddDestroyCallback(DestroyAppData, nullptr);
        appData->Wrap = new TWrap;
        // Only the type and su are set, which is enough to show the wrap record was read.
        appData->Wrap->type = D3DRMWRAP_SPHERE;
        appData->Wrap->su = 3;

        SaveText();
        lamp.Reset(), target.Reset(), light.Reset(), wrapped.Reset();
        FScene.Reset();
        TRmRef<IDirect3DRMFrame> root, loadedLamp;
        LoadBack(&root);
        FindNamedObject(FRM.Get(), lampName, IID_IDirect3DRMFrame, &loadedLamp);
        ASSERT_TRUE(loadedLamp);
        const std::vector<TLightView> lights = LightsOf(loadedLamp.Get());
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_EQ(lights[0].Name, lightName);
        EXPECT_EQ(lights[0].Type, D3DRMLIGHT_SPOT);
        EXPECT_EQ(lights[0].EnableFrame, targetName);
        EXPECT_FLOAT_EQ(lights[0].Range, 100);

        TRmRef<IDirect3DRMMeshBuilder> loadedWrapped;
        FindNamedObject(FRM.Get(), builderName, IID_IDirect3DRMMeshBuilder, &loadedWrapped);
        ASSERT_TRUE(loadedWrapped);
        const auto* loadedData = reinterpret_cast<const TAppData*>(loadedWrapped->GetAppData());
        ASSERT_TRUE(loadedData && loadedData->Wrap);
        EXPECT_EQ(loadedData->Wrap->type, static_cast<DWORD>(D3DRMWRAP_SPHERE));
        EXPECT_FLOAT_EQ(loadedData->Wrap->su, 3);
        root.Reset(), loadedLamp.Reset(), loadedWrapped.Reset();  // the next length finds its own objects
    }
}

// Without D3DRMXOFSAVE_TEMPLATES, the file holds the header, the frames with identity matrices,
// and the trailing marker line for custom records, even though there are none.
TEST_F(SceneWriterTest, TemplatesOnlyWhenAskedAndTheCustomOnesOnlyInTheFullScene)
{
    TRmRef<IDirect3DRMFrame> a;
    AddFrame(FScene.Get(), "A", &a);
    const std::string plain = SaveText(D3DRMXOFSAVE_ALL);
    EXPECT_EQ(plain, "xof 0302txt 0064\nHeader {1; 0; 1;}\nFrame  {\nFrameTransformMatrix {\n"
                     "1.00000,0.00000,0.00000,0.00000,\n0.00000,1.00000,0.00000,0.00000,\n"
                     "0.00000,0.00000,1.00000,0.00000,\n0.00000,0.00000,0.00000,1.00000;;\n}\n"
                     "Frame A {\nFrameTransformMatrix {\n1.00000,0.00000,0.00000,0.00000,\n"
                     "0.00000,1.00000,0.00000,0.00000,\n0.00000,0.00000,1.00000,0.00000,\n"
                     "0.00000,0.00000,0.00000,1.00000;;\n}\n}\n}\n#Additional data for Y-Forge:\n");

    const std::string full = SaveText();
    // The custom template declarations appear only when templates are asked for.
    EXPECT_NE(full.find("#Templates for Y-Forge\ntemplate YF_Light {\n <F3BBF980-7B14-11d1-BFE2-444553540000>\n"
                        " STRING   FrameName;\n STRING   EnableFrameName;\n BYTE     LightType;\n"),
              std::string::npos);
    EXPECT_NE(full.find("template YF_Wrap {\n <2557EAA0-35E4-11D2-AB8B-444553540000>\n STRING   BuilderName;\n"),
              std::string::npos);

    // The standard declarations are those the embedded cube scene carries.
    std::string embedded = ReadText(ZTARN_SCENE_FILE);
    // Dropping carriage returns lets a file with CRLF line endings compare with the writer's LF
    // output.
    std::erase(embedded, '\r');
    // Takes the text from "template Header {" up to the custom-templates marker, or to the end
    // when the marker is absent.
    const auto standard = [](const std::string& text) {
        const auto start = text.find("template Header {");
        return text.substr(start, text.find("#Templates for Y-Forge") - start);
    };
    EXPECT_EQ(standard(full), standard(embedded));

    // The standard save writes the same standard templates but no custom marker or YF_ records.
    // Binary output is refused with D3DRMERR_NOTDONEYET.
    ASSERT_EQ(SaveStandardSceneFile(FScene.Get(), FPath.c_str(), D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES),
              S_OK);
    const std::string standardOnly = ReadText(FPath);
    EXPECT_EQ(standardOnly.substr(0, standardOnly.find("Header {1")),
              "xof 0302txt 0064\n" + standard(embedded));
    EXPECT_EQ(Occurrences(standardOnly, "Y-Forge"), 0);
    EXPECT_EQ(Occurrences(standardOnly, "YF_"), 0);
    EXPECT_EQ(SaveStandardSceneFile(FScene.Get(), FPath.c_str(), D3DRMXOF_BINARY, D3DRMXOFSAVE_ALL),
              D3DRMERR_NOTDONEYET);
}

TEST_F(SceneWriterTest, FailuresLeaveNoFileBehind)
{
    // A null scene or a null path is rejected with D3DRMERR_BADVALUE before any file is made.
    EXPECT_EQ(SaveSceneFile(nullptr, FPath.c_str(), D3DRMXOF_TEXT, 0), D3DRMERR_BADVALUE);
    EXPECT_EQ(SaveSceneFile(FScene.Get(), nullptr, D3DRMXOF_TEXT, 0), D3DRMERR_BADVALUE);
    EXPECT_EQ(SaveStandardSceneFile(nullptr, FPath.c_str(), D3DRMXOF_TEXT, 0), D3DRMERR_BADVALUE);
    EXPECT_EQ(SaveStandardSceneFile(FScene.Get(), nullptr, D3DRMXOF_TEXT, 0), D3DRMERR_BADVALUE);
    EXPECT_FALSE(std::filesystem::exists(FPath));

    // A file for a directory: nothing can be made below it.
    std::ofstream(FPath) << "kept";
    const std::string below = FPath + "/scene.x";
    // The failure is both returned and left in LastLoadResult, and the existing file is not
    // touched.
    EXPECT_EQ(SaveSceneFile(FScene.Get(), below.c_str(), D3DRMXOF_TEXT, 0), D3DRMERR_FILENOTFOUND);
    EXPECT_EQ(LastLoadResult, D3DRMERR_FILENOTFOUND);
    EXPECT_EQ(ReadText(FPath), "kept");

    // A directory in the file's place stays a directory, with nothing left beside it.
    const std::filesystem::path folder = FPath + ".dir";
    std::filesystem::create_directory(folder);
    const std::filesystem::path target = folder / "scene.x";
    // The target path is itself a directory.
    std::filesystem::create_directory(target);
    EXPECT_EQ(SaveSceneFile(FScene.Get(), target.c_str(), D3DRMXOF_TEXT, 0), D3DRMERR_FILENOTFOUND);
    EXPECT_TRUE(std::filesystem::is_directory(target));
    // Afterwards the folder holds only the target directory, so no temporary or partial file is
    // left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(SceneWriterTest, AWriteProtectedFileIsRefusedAndStaysWhole)
{
    // The user's own folder, so that only the file's protection stands in the way.
    const std::filesystem::path folder = FPath + ".own";
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / "scene.x";
    std::ofstream(file) << "kept";
    // Read-only for everyone, including the owner.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    // The test moves to an unprivileged user because a privileged process ignores permission bits
    // and the save would succeed.
    ASSERT_TRUE(GiveToUnprivilegedUser(folder) && GiveToUnprivilegedUser(file));
    // True only when both the returned value and LastLoadResult report D3DRMERR_FILENOTFOUND.
    EXPECT_TRUE(AsUnprivilegedUser([&] {
        return SaveSceneFile(FScene.Get(), file.c_str(), D3DRMXOF_TEXT, 0) == D3DRMERR_FILENOTFOUND &&
               LastLoadResult == D3DRMERR_FILENOTFOUND;
    }));
    EXPECT_EQ(ReadText(file.string()), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(SceneWriterTest, AUsersTemporaryMeshFileIsLeftAlone)
{
    TRmRef<IDirect3DRMFrame> a;
    AddFrame(FScene.Get(), "A", &a);
    TRmRef<IDirect3DRMMeshBuilder> mesh;
    AddBuilder("M", &mesh);
    a->AddVisual(mesh.Get());
    // A file of this name in the current directory must survive a save that writes a mesh.
    const std::filesystem::path own = std::filesystem::current_path() / "~mesh.tmp";
    const bool existed = std::filesystem::exists(own);
    if (!existed)
        std::ofstream(own) << "the user's own file";
    const std::string before = ReadText(own.string());
    EXPECT_NE(SaveText().find("Mesh M {"), std::string::npos);
    EXPECT_EQ(ReadText(own.string()), before);
    if (!existed)
        std::filesystem::remove(own);
}

// Blanks, '/', '{' and '}' become '_', and a leading digit gets a '_' in front. "a/b{c}" becomes
// "a_b_c_" and "2nd" becomes "_2nd". References and records use the same rewritten names, and the
// loaded objects carry them.
TEST_F(SceneWriterTest, NamesTheTextCannotHoldAreWrittenAsWordsEverywhere)
{
    TRmRef<IDirect3DRMFrame> lamp, second;
    AddFrame(FScene.Get(), "Lamp post", &lamp);
    AddFrame(FScene.Get(), "2nd", &second);
    TRmRef<IDirect3DRMMeshBuilder> mesh;
    AddBuilder("a/b{c}", &mesh);
    lamp->AddVisual(mesh.Get());
    second->AddVisual(mesh.Get());
    TRmRef<IDirect3DRMLight> light;
    ASSERT_EQ(FRM->CreateLightRGB(D3DRMLIGHT_POINT, 1, 1, 1, light.Put()), S_OK);
    light->SetName("my light");
    light->SetEnableFrame(second.Get());
    lamp->AddLight(light.Get());
    const std::string text = SaveText();
    EXPECT_NE(text.find("\nMesh a_b_c_ {"), std::string::npos);
    EXPECT_EQ(Occurrences(text, "{a_b_c_}"), 2);
    EXPECT_NE(text.find("YF_Light my_light {\n \"Lamp_post\";\n \"_2nd\";\n"), std::string::npos);

    lamp.Reset(), second.Reset(), mesh.Reset(), light.Reset();
    FScene.Reset();
    TRmRef<IDirect3DRMFrame> root, loadedLamp;
    LoadBack(&root);
    FindNamedObject(FRM.Get(), "Lamp_post", IID_IDirect3DRMFrame, &loadedLamp);
    ASSERT_TRUE(loadedLamp);
    const std::vector<TLightView> lights = LightsOf(loadedLamp.Get());
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0].Name, "my_light");
    EXPECT_EQ(lights[0].EnableFrame, "_2nd");
}

}  // namespace

// SaveSceneContentsFile writes the frame's children and visuals but not the frame itself, so its
// name never appears. Loading that file into an empty root makes the root hold them directly.
TEST_F(SceneWriterTest, TheContentsAloneReadBackAsTheyWereWithoutAFrameAround)
{
    // What a load into an empty frame gives: frames below it, and meshes of its own (named,
    // unnamed, and one a child frame shows too).
    TRmRef<IDirect3DRMFrame> a, inner;
    AddFrame(FScene.Get(), "A", &a);
    AddFrame(a.Get(), "Inner", &inner);
    TRmRef<IDirect3DRMMeshBuilder> named, loose, inFrame;
    AddBuilder("Named", &named);
    AddBuilder(nullptr, &loose);
    AddBuilder("InFrame", &inFrame);
    FScene->AddVisual(named.Get());
    FScene->AddVisual(loose.Get());
    inner->AddVisual(inFrame.Get());
    FScene->SetName("NotWritten");

    ASSERT_EQ(SaveSceneContentsFile(FScene.Get(), FPath.c_str(), D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES), S_OK);
    const std::string text = ReadText(FPath);
    EXPECT_EQ(Occurrences(text, "NotWritten"), 0);
    // Only A and Inner are written as frames.
    EXPECT_EQ(Occurrences(text, "\nFrame "), 2);

    TRmRef<IDirect3DRMFrame> root;
    LoadBack(&root);
    TRmRef<IDirect3DRMFrameArray> top, below;
    ASSERT_EQ(root->GetChildren(top.Put()), S_OK);
    ASSERT_EQ(top->GetSize(), 1u);
    TRmRef<IDirect3DRMFrame> loadedA, loadedInner;
    top->GetElement(0, loadedA.Put());
    EXPECT_EQ(NameOf(loadedA.Get()), "A");
    ASSERT_EQ(loadedA->GetChildren(below.Put()), S_OK);
    ASSERT_EQ(below->GetSize(), 1u);
    below->GetElement(0, loadedInner.Put());
    TRmRef<IDirect3DRMVisualArray> rootVisuals, innerVisuals;
    root->GetVisuals(rootVisuals.Put());
    loadedInner->GetVisuals(innerVisuals.Put());
    // The root gets its two meshes, while InFrame stays with Inner.
    ASSERT_EQ(rootVisuals->GetSize(), 2u) << text;
    ASSERT_EQ(innerVisuals->GetSize(), 1u);
    TRmRef<IDirect3DRMVisual> first, second;
    rootVisuals->GetElement(0, first.Put());
    rootVisuals->GetElement(1, second.Put());
    const std::string names = NameOf(first.Get()) + "," + NameOf(second.Get());
    // The order of the named and unnamed meshes is not fixed, so either order passes. The unnamed
    // one reads back as an empty name.
    EXPECT_TRUE(names == "Named," || names == ",Named") << names;
}
