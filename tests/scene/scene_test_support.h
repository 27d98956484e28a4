/*
 * Collects what the scene tests compare. NameOf turns any object into a string, with a fixed
 * marker for null. LightsOf copies each light of a frame into a plain TLightView so results can be
 * checked field by field, and LightNamesOf keeps only their names. TTempSceneFile writes text to a
 * fresh path and deletes it when the object goes away. Its paths join the process id with a
 * per-process counter, so separate processes and several files in one test never share a name.
 */
#pragma once
// Small helpers for the scene reader's tests: object names, a frame's lights, temporary files.

#include "scene/rm_ref.h"

#include "rmkit/object_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

// The object's whole name, however long.
inline std::string NameOf(IDirect3DRMObject* object) { return object ? WholeObjectName(object) : "<no name>"; }

// A light as the tests look at it.
struct TLightView {
    std::string Name;
    D3DRMLIGHTTYPE Type = D3DRMLIGHT_AMBIENT;
    D3DCOLOR Color = 0;
    D3DVECTOR Attenuation;  // constant, linear, quadratic
    float Penumbra = 0;
    float Range = 0;
    std::string EnableFrame;  // empty for none
};

// Returns an empty vector when the frame is null, GetLights fails, or no array comes back.
// Elements whose GetElement fails are skipped, so the result can be shorter than the array's size.
inline std::vector<TLightView> LightsOf(IDirect3DRMFrame* frame)
{
    std::vector<TLightView> views;
    TRmRef<IDirect3DRMLightArray> lights;
    if (!frame || FAILED(frame->GetLights(lights.Put())) || !lights)
        return views;
    for (DWORD i = 0; i < lights->GetSize(); ++i) {
        TRmRef<IDirect3DRMLight> light;
        if (FAILED(lights->GetElement(i, light.Put())))
            continue;
        TLightView view;
        view.Name = NameOf(light.Get());
        view.Type = light->GetType();
        view.Color = light->GetColor();
        // The three terms land in x, y and z in that order, which is how the tests read
        // Attenuation.x, .y and .z.
        view.Attenuation = {light->GetConstantAttenuation(), light->GetLinearAttenuation(),
                            light->GetQuadraticAttenuation()};
        view.Penumbra = light->GetPenumbra();
        view.Range = light->GetRange();
        TRmRef<IDirect3DRMFrame> enable;
        // EnableFrame stays empty both when the light has no enable frame and when the call fails.
        if (SUCCEEDED(light->GetEnableFrame(enable.Put())) && enable)
            view.EnableFrame = NameOf(enable.Get());
        views.push_back(view);
    }
    return views;
}

// Names come in the same order as the lights in LightsOf.
inline std::vector<std::string> LightNamesOf(IDirect3DRMFrame* frame)
{
    std::vector<std::string> names;
    for (const TLightView& light : LightsOf(frame))
        names.push_back(light.Name);
    return names;
}

// A file in the temporary directory with the given text, removed with the object.
class TTempSceneFile {
public:
    // The counter is incremented before use, so a process's first file ends in _1.x. For example,
    // the second file made in process 4242 is ztarn_scene_test_4242_2.x.
    explicit TTempSceneFile(const std::string& text)
        : FPath(std::filesystem::temp_directory_path() /
                ("ztarn_scene_test_" + std::to_string(getpid()) + "_" + std::to_string(++Counter()) + ".x"))
    {
        // Binary mode keeps line endings as given. The temporary stream closes at the end of the
        // statement, so the file is complete before the constructor returns.
        std::ofstream(FPath, std::ios::binary) << text;
    }
    ~TTempSceneFile() { std::filesystem::remove(FPath); }
    // Copying is deleted so only one object owns the path and the file is removed once.
    TTempSceneFile(const TTempSceneFile&) = delete;
    TTempSceneFile& operator=(const TTempSceneFile&) = delete;

    std::string Path() const { return FPath.string(); }

private:
    // A function-local static gives one counter shared by every instance in the process, even
    // though the class lives in a header.
    static int& Counter()
    {
        static int counter = 0;
        return counter;
    }
    std::filesystem::path FPath;
};
