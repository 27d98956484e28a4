// A rendered frame reaches the screen in one piece: one paint event of the view, at once,
// whatever number of bands of the device the frame changed.

#include "view_fixture.h"

#include <QPaintEvent>
#include <QTest>

#include <vector>

namespace {

// Records the regions of the paint events a widget receives.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRegion> Regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) Regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

using PresentTest = ViewFixture;

TEST_F(PresentTest, AFrameArrivesAsOnePaintOfTheViewWhateverBandsItChanged)
{
    // A slanted triangle in each viewport: a frame that moves it changes many bands.
    D3DVECTOR corners[3] = {{-1.5f, 1.5f, 5}, {1.5f, 0.5f, 5}, {0, -1.5f, 5}};
    DWORD data[] = {3, 0, 1, 2, 0};
    IDirect3DRMMeshBuilder* triangle = nullptr;
    ASSERT_EQ(View->IRM->CreateMeshBuilder(&triangle), D3DRM_OK);
    ASSERT_EQ(triangle->AddFaces(3, corners, 0, nullptr, data, nullptr), D3DRM_OK);
    IDirect3DRMFrame* frame = nullptr;
    ASSERT_EQ(View->IRM->CreateFrame(View->IScene, &frame), D3DRM_OK);
    frame->AddVisual(triangle);
    View->Redraw();
    QTest::qWait(20);

    PaintLog log(View.get());
    frame->SetPosition(View->IScene, 0.4f, 0.3f, 0.0f);
    View->Redraw();
    ASSERT_EQ(log.Regions.size(), 1u) << "painted once, before Redraw returned";
    EXPECT_GT(log.Regions[0].rectCount(), 4) << "the bands of both viewports";
    QTest::qWait(20);
    EXPECT_EQ(log.Regions.size(), 1u) << "nothing of the frame left for later";

    frame->Release();
    triangle->Release();
}

}  // namespace
