// Two viewports and a splitter between them on a screen of device pixel ratio 1.5: each
// viewport filled by a square of its own colour in front of its camera, the view's colour a third
// one. In the view as the widget shows it, every physical column is the left colour up to the
// splitter, the splitter, then the right colour: no gap (the view's colour), no stale stripe
// (a colour on the wrong side), wherever the splitter stands.
#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "platform/ui/align.h"
#include "platform/ui/application.h"
#include "platform/ui/device_pixels.h"
#include "platform/ui/message_box.h"
#include "platform/ui/panel.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// A camera frame at `x` on the scene's X axis, looking along +Z at a square of `colour` that
// fills its view.
IDirect3DRMFrame* CameraBeforeASquare(TD3dView& view, float x, D3DCOLOR colour)
{
    IDirect3DRMFrame* camera = nullptr;
    view.IRM->CreateFrame(view.IScene, &camera);
    camera->SetPosition(view.IScene, x, 0.0f, 0.0f);
    D3DVECTOR corners[4] = {{x - 1e4f, -1e4f, 5}, {x + 1e4f, -1e4f, 5}, {x + 1e4f, 1e4f, 5}, {x - 1e4f, 1e4f, 5}};
    D3DVECTOR normal{0, 0, -1};
    DWORD data[] = {4, 0, 0, 1, 0, 2, 0, 3, 0, 0};
    IDirect3DRMMeshBuilder* square = nullptr;
    view.IRM->CreateMeshBuilder(&square);
    square->AddFaces(4, corners, 1, &normal, data, nullptr);
    square->SetColor(colour);
    view.IScene->AddVisual(square);
    square->Release();
    return camera;
}

char Classify(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    if (r > 60 && r > 2 * g && r > 2 * b) return 'R';
    if (b > 60 && b > 2 * r && b > 2 * g) return 'B';
    if (g > 60 && g > 2 * r && g > 2 * b) return 'G';
    return '|';  // the splitter's greys
}

TEST(FractionalRatio, ViewportsMeetTheSplitterWithoutGapOrStaleStripe)
{
    Application->Initialize();
    TMessageBoxScript boxes;
    auto view = std::make_unique<TD3dView>();
    ASSERT_EQ(view->devicePixelRatioF(), 1.5);
    view->resize(401, 301);
    auto* left = new TVport(view.get());
    left->resize(200, 10);
    SetAlign(left, TAlign::alLeft);
    auto* splitter = new TPanel(view.get());
    splitter->resize(5, 10);
    SetAlign(splitter, TAlign::alLeft);
    splitter->SetColor(splitter->palette().color(QPalette::Window));  // opaque, as the game's
    auto* right = new TVport(view.get());
    SetAlign(right, TAlign::alClient);
    view->SetCullNone(true);  // the squares show whichever way they are wound
    view->CreateDevice(nullptr);
    view->SetColor(QColor(0, 160, 0));
    IDirect3DRMFrame* leftCamera = CameraBeforeASquare(*view, 0.0f, D3DRMCreateColorRGB(1, 0, 0));
    IDirect3DRMFrame* rightCamera = CameraBeforeASquare(*view, 1e5f, D3DRMCreateColorRGB(0, 0, 1));
    left->SetCamera(leftCamera, false);
    right->SetCamera(rightCamera, true);
    view->show();
    EXPECT_TRUE(boxes.Shown().empty());

    // Odd and even logical places, moved both ways (a stripe stays behind a shrinking viewport).
    for (int width : {200, 201, 203, 202, 150, 151, 250, 249, 0, 395, 201}) {
        left->resize(width, left->height());
        QCoreApplication::processEvents();
        const QImage shot = view->grab().toImage();
        ASSERT_EQ(shot.width(), PhysicalEdge(view->width(), 1.5));
        const QRect bar = PhysicalRect(splitter->geometry(), 1.5);
        for (int y : {0, shot.height() / 2, shot.height() - 1}) {
            std::string row, expected;
            for (int x = 0; x < shot.width(); ++x) {
                row += Classify(shot.pixel(x, y));
                expected += x < bar.left() ? 'R' : x <= bar.right() ? '|' : 'B';
            }
            const std::size_t wrong = std::mismatch(row.begin(), row.end(), expected.begin()).first - row.begin();
            if (wrong < row.size()) {
                const std::size_t from = wrong < 8 ? 0 : wrong - 8;
                ADD_FAILURE() << "left width " << width << ", row " << y << ": column " << wrong << " shows "
                              << row.substr(from, 20) << " instead of " << expected.substr(from, 20);
            }
        }
    }
    leftCamera->Release();
    rightCamera->Release();
    view.reset();
    Application->OnIdle = {};
}

}  // namespace
