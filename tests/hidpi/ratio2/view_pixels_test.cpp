// The 3D view on a screen of device pixel ratio 2: the device covers the screen's physical
// pixels, each viewport lies at its control's bounds in physical pixels, and mouse positions
// reach the 3D layer in physical pixels.
#include "../../d3dvcs/view_fixture.h"

#include "platform/rm/interface/viewport.h"

#include <QGuiApplication>
#include <QPen>
#include <QScreen>
#include <QTest>

namespace {

using HighDensityView = ViewFixture;

constexpr int kRatio = 2;

QRect ViewportRect(IDirect3DRMViewport* viewport)
{
    if (!viewport) return {};
    return QRect(viewport->GetX(), viewport->GetY(), static_cast<int>(viewport->GetWidth()),
                 static_cast<int>(viewport->GetHeight()));
}

TEST_F(HighDensityView, TheDeviceCoversTheScreensPhysicalPixels)
{
    ASSERT_EQ(View->devicePixelRatioF(), kRatio);
    const QSize logical = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_NE(View->IRMDevice, nullptr);
    EXPECT_EQ(static_cast<int>(View->IRMDevice->GetWidth()), kRatio * logical.width());
    EXPECT_EQ(static_cast<int>(View->IRMDevice->GetHeight()), kRatio * logical.height());
}

TEST_F(HighDensityView, EachViewportLiesAtItsControlsBoundsInPhysicalPixels)
{
    for (int width : {200, 137, 1, 0, 399}) {
        Left->resize(width, Left->height());
        QCoreApplication::processEvents();
        ASSERT_EQ(Right->geometry(), QRect(width, 0, 400 - width, 300)) << width;
        EXPECT_EQ(ViewportRect(Left->IRMVport), QRect(0, 0, kRatio * width, kRatio * 300)) << width;
        EXPECT_EQ(ViewportRect(Right->IRMVport), QRect(kRatio * width, 0, kRatio * (400 - width), kRatio * 300))
            << width;
    }
    // A new device places new viewports the same way.
    View->CreateDevice(nullptr);
    EXPECT_EQ(ViewportRect(Left->IRMVport), QRect(0, 0, kRatio * 399, kRatio * 300));
    EXPECT_EQ(ViewportRect(Right->IRMVport), QRect(kRatio * 399, 0, kRatio * 1, kRatio * 300));
}

TEST_F(HighDensityView, MousePositionsReachThe3DLayerInPhysicalPixels)
{
    // A click at the logical centre of a viewport control is the centre of its viewport.
    QPoint atViewport(-1, -1);
    QObject::connect(Right, &TVport::MouseDown, [&](QObject*, Qt::MouseButton, TShiftState, int x, int y) {
        atViewport = Right->ViewportPoint(x, y);
    });
    QTest::mouseClick(Right, Qt::LeftButton, Qt::NoModifier, QPoint(Right->width() / 2, Right->height() / 2));
    ASSERT_NE(Right->IRMVport, nullptr);
    EXPECT_EQ(atViewport, QPoint(static_cast<int>(Right->IRMVport->GetWidth()) / 2,
                                 static_cast<int>(Right->IRMVport->GetHeight()) / 2));
    // Positions on the control's far edges stay inside the viewport.
    EXPECT_EQ(Right->ViewportPoint(Right->width(), Right->height()),
              QPoint(static_cast<int>(Right->IRMVport->GetWidth()) - 1,
                     static_cast<int>(Right->IRMVport->GetHeight()) - 1));

    // The view's bindings get the position of a bare part of the view in physical pixels.
    struct Binding : TViewShortcut {
        int Calls = 0;
    } press;
    press.Msg = WM_LBUTTONDOWN;
    press.Shift = {ssLeft};
    press.Callback = [](TViewShortcut* s) { ++static_cast<Binding*>(s)->Calls; };
    View->Shortcuts = {&press};
    Left->hide();
    Right->hide();
    QTest::mouseClick(View.get(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    EXPECT_EQ(press.Calls, 1);
    EXPECT_EQ(press.Message.LParam, ((kRatio * 40) << 16) | (kRatio * 30));
}

TEST_F(HighDensityView, OverlayPointsLieOnThePhysicalPixelsTheyProjectTo)
{
    View->Redraw();
    ASSERT_NE(Right->IRMVport, nullptr);
    const QPoint centre(static_cast<int>(Right->IRMVport->GetWidth()) / 2,
                        static_cast<int>(Right->IRMVport->GetHeight()) / 2);
    int x = -1;
    int y = -1;
    Right->Project3D({0.0f, 0.0f, 5.0f}, x, y);  // straight ahead of the default camera
    EXPECT_EQ(QPoint(x, y), centre);

    // A line from there to the right: on the layer at the same physical pixels, at the
    // control's logical size.
    Right->OverlayCanvas().Pen = QPen(Qt::red, 0);
    Right->Line3D({0.0f, 0.0f, 5.0f}, {1.0f, 0.0f, 5.0f});
    const QImage& layer = Right->OverlayLayer();
    EXPECT_EQ(layer.size(), kRatio * Right->size());
    EXPECT_EQ(layer.deviceIndependentSize(), QSizeF(Right->size()));
    Right->Project3D({1.0f, 0.0f, 5.0f}, x, y);
    ASSERT_GT(x, centre.x() + 10);
    for (int column = centre.x() + 1; column < x; ++column)
        EXPECT_EQ(layer.pixel(column, centre.y()), qRgb(255, 0, 0)) << column;
    EXPECT_EQ(qAlpha(layer.pixel(centre.x() + 2, centre.y() + 2)), 0);
}

}  // namespace
