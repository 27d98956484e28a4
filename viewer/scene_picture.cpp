/*
 * Draws a scene without a window by giving the device a TPictureSurface where a window handle
 * would go. The device's presents copy pixels into the surface's QImage. The constructor builds,
 * once, the scene frame, the camera under it, the ambient light, the device and the viewport. Open
 * swaps a newly read root under the scene and frames it. Render sets the background, prepares the
 * surface and ticks once, and RenderTransparent derives alpha from two renders. If any step of
 * building fails, Device is left null, and Open and Render then fail.
 */
#include "viewer/scene_picture.h"

#include "platform/rm/interface/ddraw.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/surface.h"
#include "rmkit/render_state.h"
#include "viewer/animation_player.h"
#include "viewer/view_framing.h"
#include "viewer/viewer_look.h"

#include <algorithm>
#include <cstring>

namespace {

// The window the device presents to: a picture in memory.
class TPictureSurface final : public rm::IWindowSurface {
public:
    // RGB32 holds each pixel as one 32-bit word, the size of the presented pixels Present copies;
    // the black fill means the picture is defined before any render.
    explicit TPictureSurface(QSize size) : Picture(size, QImage::Format_RGB32) { Picture.fill(Qt::black); }

    // Before each render: the picture is made the surface's own (a copy handed out earlier
    // keeps its pixels), so that presents from several threads write to one buffer.
    void PrepareFrame()
    {
        FBits = Picture.bits();
        FLineBytes = Picture.bytesPerLine();
    }

    void Present(const std::uint32_t* pixels, int stride, int width, int height, const rm::SurfaceRect& dirty) override
    {
        // The dirty rectangle is clipped to both the presented size and the picture, so a dirty
        // right edge of 700, with width 640 and an 800-wide picture, copies up to 640.
        const int right = std::min({ dirty.right, width, Picture.width() });
        const int bottom = std::min({ dirty.bottom, height, Picture.height() });
        const int left = std::max(dirty.left, 0);
        // FBits is null until the first PrepareFrame, so a present before it copies nothing; an
        // empty or inverted rectangle copies nothing either.
        for (int y = std::max(dirty.top, 0); FBits && y < bottom && left < right; ++y)
            std::memcpy(reinterpret_cast<std::uint32_t*>(FBits + static_cast<std::ptrdiff_t>(y) * FLineBytes) + left,
                pixels + static_cast<std::ptrdiff_t>(y) * stride + left,
                static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
    }
    // Each piece goes to rows of its own.
    bool PresentsFromAnyThread() const override { return true; }
    int ClientWidth() const override { return Picture.width(); }
    int ClientHeight() const override { return Picture.height(); }

    QImage Picture;

private:
    uchar* FBits = nullptr;
    qsizetype FLineBytes = 0;
};

void SetBackground(IDirect3DRMFrame* scene, const QColor& colour)
{
    scene->SetSceneBackgroundRGB(static_cast<D3DVALUE>(colour.redF()), static_cast<D3DVALUE>(colour.greenF()),
        static_cast<D3DVALUE>(colour.blueF()));
}

} // namespace

struct TScenePicture::TParts {
    explicit TParts(QSize size) : Surface(size) {}
    TPictureSurface Surface;
    rm::RefPtr<IDirect3DRM> RM;
    rm::RefPtr<IDirectDraw> DirectDraw;
    rm::RefPtr<IDirectDrawClipper> Clipper;
    rm::RefPtr<IDirect3DRMDevice> Device;
    rm::RefPtr<IDirect3DRMFrame> Scene, Camera, Root;
    rm::RefPtr<IDirect3DRMLight> Ambient, Headlight;
    rm::RefPtr<IDirect3DRMViewport> Viewport;
};

// expandedTo keeps each side at least 1, so QSize(0, 300) makes a 1×300 device.
TScenePicture::TScenePicture(QSize size) : F(std::make_unique<TParts>(size.expandedTo(QSize(1, 1))))
{
    const int width = F->Surface.Picture.width();
    const int height = F->Surface.Picture.height();
    // The same objects, in the same order, as the viewer's window makes them.
    if (FAILED(Direct3DRMCreate(F->RM.put())) || FAILED(F->RM->CreateFrame(nullptr, F->Scene.put()))
        || FAILED(F->RM->CreateFrame(F->Scene.get(), F->Camera.put()))
        || FAILED(F->RM->CreateLightRGB(D3DRMLIGHT_AMBIENT, 0.5f, 0.5f, 0.5f, F->Ambient.put()))
        || FAILED(F->Scene->AddLight(F->Ambient.get())) || FAILED(DirectDrawCreate(nullptr, F->DirectDraw.put(), nullptr))
        || FAILED(F->DirectDraw->CreateClipper(0, F->Clipper.put(), nullptr))
        || FAILED(F->Clipper->SetHWnd(0, &F->Surface))
        || FAILED(F->RM->CreateDeviceFromClipper(F->Clipper.get(), nullptr, width, height, F->Device.put()))
        || FAILED(F->RM->CreateViewport(F->Device.get(), F->Camera.get(), 0, 0, static_cast<DWORD>(width),
            static_cast<DWORD>(height), F->Viewport.put()))) {
        // A null Device is what Open and Render test for failure; the objects already made stay
        // held until destruction.
        F->Device.reset();
        return;
    }
    // With culling off, faces seen from behind are drawn too.
    SetDeviceRenderState(F->Device.get(), D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    SetUpViewerDevice(F->Device.get());
    SetUpViewerLights(F->RM.get(), F->Ambient.get(), F->Camera.get(), &F->Headlight);
}

TScenePicture::~TScenePicture()
{
    // The device must not present into the surface once it is gone.
    if (F->Clipper) F->Clipper->SetHWnd(0, nullptr);
    // The viewport is released before the device, the reverse of the order they were made in.
    F->Viewport.reset();
    F->Device.reset();
}

IDirect3DRMFrame* TScenePicture::SceneRoot() const { return F->Root.get(); }

bool TScenePicture::Open(const QString& path, int viewKind, TSceneFileError* error)
{
    if (!F->Device) {
        *error = {};
        error->Result = D3DRMERR_BADOBJECT;
        error->Reason = QStringLiteral("no device could be made for the picture");
        return false;
    }
    TSceneFile scene;
    if (FAILED(ReadSceneFile(F->RM.get(), path, &scene, error))) return false;
    // The previous root stays if reading fails; on success it is taken out of the scene before the
    // new one goes in, so only one scene is ever shown.
    if (F->Root) F->Scene->DeleteChild(F->Root.get());
    F->Root = std::move(scene.Root);
    F->Scene->AddChild(F->Root.get());
    // The framing is measured from the new root alone.
    FrameScene(F->Viewport.get(), MeasureScene(F->Root.get()), viewKind);
    return true;
}

bool TScenePicture::PoseAt(double seconds)
{
    if (!F->Root) return false;
    // A player is made for each call and lives only for this call.
    TAnimationPlayer player;
    player.Attach(F->Root.get());
    if (!player.HasAnimation()) return false;
    player.ShowTime(seconds);
    return true;
}

QImage TScenePicture::Render(const QColor& background)
{
    if (!F->Device) return {};
    SetBackground(F->Scene.get(), background);
    F->Surface.PrepareFrame();
    // Draws one frame without advancing time; the device presents it into the picture.
    F->RM->Tick(0);
    // The copy returned shares pixels with the surface until the next PrepareFrame takes a buffer
    // of its own, so it keeps this frame.
    return F->Surface.Picture;
}

QImage TScenePicture::RenderTransparent()
{
    // Only the background differs between the two renders: same scene, camera and pose.
    const QImage onBlack = Render(Qt::black);
    const QImage onWhite = Render(Qt::white);
    if (onBlack.isNull() || onWhite.isNull()) return {};
    QImage picture(onBlack.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* black = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
        const auto* white = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The channel that differs most sets the coverage (rounding spreads the others).
            const int seen = std::max({ qRed(white[x]) - qRed(black[x]), qGreen(white[x]) - qGreen(black[x]),
                qBlue(white[x]) - qBlue(black[x]), 0 });
            // An empty pixel differs by 255 and gets alpha 0; a pixel that is the same on both
            // gets 255.
            const int alpha = 255 - std::min(seen, 255);
            // On black the colour is already multiplied by the coverage.
            out[x] = qRgba(std::min(qRed(black[x]), alpha), std::min(qGreen(black[x]), alpha),
                std::min(qBlue(black[x]), alpha), alpha);
        }
    }
    return picture;
}
