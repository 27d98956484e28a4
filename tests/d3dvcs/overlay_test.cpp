// Overlay drawing: points of the reference frame projected through a viewport onto the
// control, with (0, 0) meaning "not visible", and lines and text drawn on the control's own
// canvas that stay on screen until the view shows its next frame.

#include "view_fixture.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <cstdlib>
#include <functional>

namespace {

class OverlayTest : public ViewFixture {
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        View->Redraw();
        QTest::qWait(20);  // the layout requests of the set-up are done (each ends with a render)
    }

    // What the view shows on screen once the event loop has run.
    QImage Shown()
    {
        QTest::qWait(20);
        return View->grab().toImage();
    }

    // Pixels of `image` inside `area` within a small distance of one colour (text is smoothed).
    static int CountColour(const QImage& image, const QRect& area, QColor colour)
    {
        const auto near = [](int a, int b) { return std::abs(a - b) <= 60; };
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += near(c.red(), colour.red()) && near(c.green(), colour.green()) &&
                         near(c.blue(), colour.blue());
            }
        return count;
    }
};

TEST_F(OverlayTest, ProjectsToTheControlsOwnPixels)
{
    int x = -1;
    int y = -1;
    Left->Project3D({0.0f, 0.0f, 5.0f}, x, y);  // straight ahead of the default camera
    EXPECT_EQ(QPoint(x, y), QPoint(Left->width() / 2, Left->height() / 2));
    Right->Project3D({0.0f, 0.0f, 5.0f}, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(Right->width() / 2, Right->height() / 2));
}

TEST_F(OverlayTest, PointsOutsideTheClippingRangeProjectToZero)
{
    struct Case {
        const char* What;
        D3DVECTOR Point;
    };
    for (const Case& c : {Case{"behind the camera", {0.0f, 0.0f, -5.0f}},
                          Case{"before the front plane", {0.0f, 0.0f, 0.5f}},
                          Case{"beyond the back plane", {0.0f, 0.0f, 500.0f}}}) {
        int x = -1;
        int y = -1;
        Left->Project3D(c.Point, x, y);
        EXPECT_EQ(QPoint(x, y), QPoint(0, 0)) << c.What;
    }

    TVport unplaced(View.get());  // no viewport yet
    int x = -1;
    int y = -1;
    unplaced.Project3D({0.0f, 0.0f, 5.0f}, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(0, 0));
}

TEST_F(OverlayTest, LinesToInvisiblePointsDrawNothingAndVisibleOnesStayUntilTheNextRender)
{
    Left->OverlayCanvas().Pen = QPen(Qt::magenta);
    Left->Line3D({0.0f, 0.0f, -5.0f}, {0.5f, 0.5f, 5.0f});  // starts behind the camera
    Left->Line3D({0.5f, 0.5f, 5.0f}, {0.0f, 0.0f, 0.5f});   // ends before the front plane
    Left->TextOut3D({0.0f, 0.0f, -5.0f}, "hidden");
    EXPECT_EQ(CountColour(Shown(), View->rect(), Qt::magenta), 0);

    Right->OverlayCanvas().Pen = QPen(Qt::magenta);
    Right->Line3D({-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 5.0f});
    // A paint of the whole view (the window was exposed) shows the device's picture again;
    // the line stays on top of it.
    View->update();
    const QImage shown = Shown();
    EXPECT_GT(CountColour(shown, Right->geometry(), Qt::magenta), 10);
    EXPECT_EQ(CountColour(shown, Left->geometry(), Qt::magenta), 0) << "clipped to the right control";
    // Drawn inside the right control, with its corner as the origin.
    int x = 0;
    int y = 0;
    Right->Project3D({0.0f, 0.0f, 5.0f}, x, y);
    EXPECT_GT(CountColour(shown, QRect(Right->x() + x - 1, y - 1, 3, 3), Qt::magenta), 0);

    View->Redraw();
    EXPECT_EQ(CountColour(Shown(), View->rect(), Qt::magenta), 0) << "the next frame replaces it";
}

TEST_F(OverlayTest, TextIsWrittenInTheFontColourOnTheBrush)
{
    TCanvas& canvas = Right->OverlayCanvas();
    EXPECT_EQ(canvas.Font.Color, Right->palette().color(QPalette::WindowText)) << "the control's own font";
    EXPECT_EQ(QFont(canvas.Font), Right->font());
    canvas.Font.Color = Qt::green;
    canvas.Font.setPixelSize(16);
    canvas.Pen = QPen(Qt::magenta);
    canvas.Brush = QBrush(Qt::yellow);
    Right->TextOut3D({0.0f, 0.0f, 5.0f}, "MW");
    const QImage shown = Shown();
    EXPECT_GT(CountColour(shown, Right->geometry(), Qt::green), 5);
    EXPECT_GT(CountColour(shown, Right->geometry(), Qt::yellow), 20);
    EXPECT_EQ(CountColour(shown, Right->geometry(), Qt::magenta), 0) << "not the pen";
}

// Drawing from OnRedraw once asked for a repaint of the control, whose paint ran the view's
// Paint, which fires OnRedraw again: thousands of redraws a second, for ever, at full CPU.
TEST_F(OverlayTest, DrawingFromOnRedrawShowsTheLineOnceAndTheViewRests)
{
    struct Trigger {
        const char* What;
        std::function<void(TD3dView*)> Start;
    };
    const Trigger triggers[] = {{"a render", [](TD3dView* view) { view->Redraw(); }},
                                {"a paint of the whole view", [](TD3dView* view) { view->update(); }}};
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.What);
        View->Redraw();  // a new frame: no line yet
        QTest::qWait(20);
        ASSERT_EQ(CountColour(View->grab().toImage(), View->rect(), Qt::magenta), 0);
        int redraws = 0;
        View->SetOnRedraw([&](QObject*) {
            ++redraws;
            Right->OverlayCanvas().Pen = QPen(Qt::magenta);
            Right->Line3D({-0.5f, -0.5f, 5.0f}, {0.5f, 0.5f, 5.0f});
        });
        trigger.Start(View.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return redraws > 0; }, 1000));
        QTest::qWait(500);
        EXPECT_LE(redraws - 1, 2) << "OnRedraw calls in the half second after the first";
        View->SetOnRedraw({});
        EXPECT_GT(CountColour(View->grab().toImage(), Right->geometry(), Qt::magenta), 10) << "the line is shown";
    }
}

// A display object that counts flips to the desktop surface and answers with `Result`.
struct CountingDirectDraw final : IDirectDraw {
    int Flips = 0;
    HRESULT Result = S_OK;
    HRESULT QueryInterface(REFIID, void** object) override
    {
        if (object) *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT CreateClipper(DWORD, IDirectDrawClipper**, IUnknown*) override { return E_NOTIMPL; }
    HRESULT EnumDisplayModes(DWORD, DDSURFACEDESC*, LPVOID, LPDDENUMMODESCALLBACK) override { return E_NOTIMPL; }
    HRESULT FlipToGDISurface() override
    {
        ++Flips;
        return Result;
    }
    HRESULT GetDisplayMode(DDSURFACEDESC*) override { return E_NOTIMPL; }
    HRESULT GetCaps(DDCAPS*, DDCAPS*) override { return E_NOTIMPL; }
};

TEST_F(OverlayTest, TheCanvasFlipsToTheDesktopSurfaceOncePerRender)
{
    CountingDirectDraw counting;
    IDirectDraw* own = View->IDDraw;
    View->IDDraw = &counting;

    Left->OverlayCanvas();
    Right->OverlayCanvas();
    EXPECT_EQ(counting.Flips, 1);
    View->Redraw();
    Left->OverlayCanvas();
    EXPECT_EQ(counting.Flips, 2);

    View->Tick();
    counting.Result = E_FAIL;  // a failed flip is tried again at the next call
    Left->OverlayCanvas();
    Left->OverlayCanvas();
    EXPECT_EQ(counting.Flips, 4);

    View->IDDraw = own;
}

}  // namespace
