// The game on the cube scene as the scene writer saves it, in place of the embedded text.
#include "game_form_fixture.h"

#include "scene/scene_reader.h"
#include "scene/scene_writer.h"

#include "platform/sys/resources.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The embedded cube scene loaded and saved again as scene text.
std::string SavedCubeScene()
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("ztarn_saved_cube_" + std::to_string(getpid()) + ".x")).string();
    IDirect3DRM* rm = nullptr;
    IDirect3DRMFrame* scene = nullptr;
    HRESULT saved = E_FAIL;
    if (SUCCEEDED(Direct3DRMCreate(&rm)) && SUCCEEDED(rm->CreateFrame(nullptr, &scene)) &&
        SUCCEEDED(LoadSceneID(scene, "ZTARN_SCENE", nullptr)))
        saved = SaveSceneFile(scene, path.c_str(), D3DRMXOF_TEXT, D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES);
    if (scene) scene->Release();
    if (rm) rm->Release();
    EXPECT_EQ(saved, S_OK);
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    std::remove(path.c_str());
    return text.str();
}

struct TGameAfterTurns {
    TCubiePlaces Places;
    QImage Picture;  // both viewports as rendered
};

// The cubies' places and the view's picture after a few turns of a form built on the scene
// resource.
TGameAfterTurns PlayTurns(const char* sceneResource)
{
    TMessageBoxScript boxes;
    Application->OnIdle = {};
    TCubeForm form(nullptr, sceneResource);
    EXPECT_TRUE(boxes.Shown().empty());
    if (!form.ICubeCenter) {
        ADD_FAILURE() << "no cube centre in " << sceneResource;
        return {};
    }
    for (int turn : {1, 5, 9, 3})
        form.PlayMove(turn);
    form.D3dView->Redraw();
    TGameAfterTurns game{CubiePlaces(form), form.D3dView->Picture().copy()};
    Application->OnIdle = {};
    return game;
}

TEST(GameOnSavedScene, TurnsTheLayersAsOnTheEmbeddedScene)
{
    const std::string text = SavedCubeScene();
    ASSERT_NE(text.find("Frame ZTarnCenter {"), std::string::npos);
    const ResourceRegistration registration("TEST_SAVED_SCENE", "X", text.data(), text.size());
    const TGameAfterTurns expected = PlayTurns("ZTARN_SCENE");
    const TGameAfterTurns actual = PlayTurns("TEST_SAVED_SCENE");
    ASSERT_NO_FATAL_FAILURE(ExpectSamePlaces(expected.Places, actual.Places));
    EXPECT_FALSE(expected.Picture.isNull());
    EXPECT_TRUE(actual.Picture == expected.Picture);  // same cameras, lights and colours
}

}  // namespace
