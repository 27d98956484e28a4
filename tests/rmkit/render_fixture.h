#pragma once
// A device drawing into memory for the toolkit's rendered checks: viewports, whole redraws,
// the game's cube scene, a box mesh, and the regions of one colour in a viewport's picture.
#include "tests/platform/rm/device_fixture.h"

#include "rmkit/object_names.h"
#include "scene/scene_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace rmkit_test {

using rm::RefPtr;

// The object's whole name, however long.
inline std::string NameOf(IDirect3DRMObject* object) { return WholeObjectName(object); }

// Every element of a frame's snapshot array (visuals, children), as counted references.
template <class Element, class Array>
std::vector<RefPtr<Element>> ElementsOf(IDirect3DRMFrame* frame, HRESULT (IDirect3DRMFrame::*get)(Array**))
{
    std::vector<RefPtr<Element>> list;
    RefPtr<Array> items;
    (frame->*get)(items.put());
    for (DWORD i = 0; items && i < items->GetSize(); ++i) {
        RefPtr<Element> item;
        items->GetElement(i, item.put());
        list.push_back(item);
    }
    return list;
}

// A 4-connected region of one colour within a viewport's rectangle, in viewport pixels.
struct TColourRegion {
    std::uint32_t Colour = 0;
    std::vector<std::pair<int, int>> Pixels;
    int MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320, kHeight = 160;  // room for two square viewports side by side

    void SetUp() override
    {
        ASSERT_EQ(Direct3DRMCreate(FRM.put()), S_OK);
        ASSERT_EQ(DirectDrawCreate(nullptr, FDD.put(), nullptr), DD_OK);
        ASSERT_EQ(FDD->CreateClipper(0, FClipper.put(), nullptr), DD_OK);
        ASSERT_EQ(FClipper->SetHWnd(0, &FSurface), DD_OK);
        ASSERT_EQ(FRM->CreateDeviceFromClipper(FClipper.get(), nullptr, kWidth, kHeight, FDevice.put()), S_OK);
        // Unlit flat faces show their own colours exactly.
        FDevice->SetQuality(D3DRMRENDER_UNLITFLAT);
        FDevice->SetShades(256);
        FDevice->SetDither(FALSE);
        ASSERT_EQ(FRM->CreateFrame(nullptr, FScene.put()), S_OK);
        FScene->SetSceneBackground(kBackground);
    }

    RefPtr<IDirect3DRMFrame> NewFrame(IDirect3DRMFrame* parent)
    {
        RefPtr<IDirect3DRMFrame> frame;
        EXPECT_EQ(FRM->CreateFrame(parent, frame.put()), S_OK);
        return frame;
    }

    RefPtr<IDirect3DRMViewport> AddViewport(IDirect3DRMFrame* camera, DWORD x, DWORD y, DWORD size)
    {
        RefPtr<IDirect3DRMViewport> viewport;
        EXPECT_EQ(FRM->CreateViewport(FDevice.get(), camera, x, y, size, size, viewport.put()), S_OK);
        FViewports.push_back(viewport);
        return viewport;
    }

    // Draws every viewport whole (moving each away and back makes it forget its last frame).
    void Render()
    {
        for (const RefPtr<IDirect3DRMViewport>& v : FViewports) {
            const DWORD w = v->GetWidth(), h = v->GetHeight();
            v->Configure(v->GetX(), v->GetY(), w - 1, h);
            v->Configure(v->GetX(), v->GetY(), w, h);
        }
        ASSERT_EQ(FRM->Tick(0), S_OK);
    }

    // The colour at (x, y) of the viewport, in its own pixels.
    std::uint32_t PixelOf(IDirect3DRMViewport* v, int x, int y) const { return FSurface.At(v->GetX() + x, v->GetY() + y); }

    // The viewport's picture as regions of one colour, leaving out the colours in skip.
    std::vector<TColourRegion> RegionsOf(IDirect3DRMViewport* v, const std::set<std::uint32_t>& skip) const
    {
        const int w = static_cast<int>(v->GetWidth()), h = static_cast<int>(v->GetHeight());
        std::vector<int> label(static_cast<size_t>(w) * h, -1);
        std::vector<TColourRegion> regions;
        for (int y0 = 0; y0 < h; ++y0)
            for (int x0 = 0; x0 < w; ++x0) {
                const std::uint32_t colour = PixelOf(v, x0, y0);
                if (label[y0 * w + x0] >= 0 || skip.count(colour))
                    continue;
                TColourRegion region{colour, {}, x0, y0, x0, y0};
                std::vector<std::pair<int, int>> todo{{x0, y0}};
                label[y0 * w + x0] = static_cast<int>(regions.size());
                while (!todo.empty()) {
                    const auto [x, y] = todo.back();
                    todo.pop_back();
                    region.Pixels.push_back({x, y});
                    region.MinX = std::min(region.MinX, x), region.MaxX = std::max(region.MaxX, x);
                    region.MinY = std::min(region.MinY, y), region.MaxY = std::max(region.MaxY, y);
                    for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h && label[ny * w + nx] < 0 &&
                            PixelOf(v, nx, ny) == colour) {
                            label[ny * w + nx] = static_cast<int>(regions.size());
                            todo.push_back({nx, ny});
                        }
                }
                regions.push_back(std::move(region));
            }
        return regions;
    }

    // Loads the game's cube scene into the scene root.
    void LoadCube() { ASSERT_EQ(LoadSceneID(FScene.get(), "ZTARN_SCENE", nullptr), S_OK); }

    RefPtr<IDirect3DRMFrame> Named(const char* name)
    {
        RefPtr<IDirect3DRMObject> object;
        RefPtr<IDirect3DRMFrame> frame;
        EXPECT_EQ(FRM->GetNamedObject(name, object.put()), S_OK) << name;
        if (object)
            object->QueryInterface(IID_IDirect3DRMFrame, reinterpret_cast<void**>(frame.put()));
        return frame;
    }

    // A box mesh with the given corners and colour, its faces turned outwards.
    RefPtr<IDirect3DRMMeshBuilder> BoxMesh(const D3DRMBOX& box, D3DCOLOR colour)
    {
        const D3DVECTOR &a = box.min, &b = box.max;
        D3DVECTOR corners[8] = {{b.x, a.y, b.z}, {a.x, a.y, b.z}, {a.x, a.y, a.z}, {b.x, a.y, a.z},
                                {a.x, b.y, b.z}, {a.x, b.y, a.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}};
        DWORD faces[] = {4, 0, 1, 2, 3, 4, 1, 4, 5, 2, 4, 4, 6, 7, 5, 4, 5, 7, 3, 2, 4, 7, 6, 0, 3, 4, 6, 4, 1, 0, 0};
        RefPtr<IDirect3DRMMeshBuilder> mesh;
        EXPECT_EQ(FRM->CreateMeshBuilder(mesh.put()), S_OK);
        EXPECT_EQ(mesh->AddFaces(8, corners, 0, nullptr, faces, nullptr), S_OK);
        mesh->SetColor(colour);
        return mesh;
    }

    static constexpr D3DCOLOR kBackground = 0xFF123456;
    static constexpr std::uint32_t kBackgroundRgb = 0x123456;

    rm::testing::MemorySurface FSurface{kWidth, kHeight};
    RefPtr<IDirect3DRM> FRM;
    RefPtr<IDirectDraw> FDD;
    RefPtr<IDirectDrawClipper> FClipper;
    RefPtr<IDirect3DRMDevice> FDevice;
    RefPtr<IDirect3DRMFrame> FScene;
    std::vector<RefPtr<IDirect3DRMViewport>> FViewports;
};

}  // namespace rmkit_test
