// Framing a scene: scenes of any size seen whole and approachable (the clipping planes follow
// the scene and the camera), the box filling most of the view on opening and Home, the eight
// views keeping the scene's up pointing up, and a flat scene never opened edge-on.
#include "viewer_fixture.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "viewer/view_framing.h"

#include <QCoreApplication>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A box from (0, 0, 0) to (2, 1, 3) with a colour per face, scaled by scale and moved by
// (3, -2, 5) times scale: the whole scene's size and place go with scale.
QByteArray BoxScene(double scale)
{
    const QByteArray s = QByteArray::number(scale, 'g', 9);
    const QByteArray m = QByteArray::number(3 * scale, 'g', 9) + "," + QByteArray::number(-2 * scale, 'g', 9)
        + "," + QByteArray::number(5 * scale, 'g', 9);
    return "xof 0302txt 0064\nFrame Scaled {\n FrameTransformMatrix { " + s + ",0,0,0, 0," + s + ",0,0, 0,0," + s
        + ",0, " + m + ",1;; }\n"
          " Mesh Box {\n  8; 0;0;0;, 2;0;0;, 2;1;0;, 0;1;0;, 0;0;3;, 2;0;3;, 2;1;3;, 0;1;3;;\n"
          "  6; 4;0,1,2,3;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,2,6,7;, 4;0,3,7,4;, 4;1,2,6,5;;\n"
          "  MeshMaterialList { 6; 6; 0,1,2,3,4,5;;\n"
          "   Material { 1;0;0;1;; 0; 0;0;0;; 0;0;0;; } Material { 0;1;0;1;; 0; 0;0;0;; 0;0;0;; }\n"
          "   Material { 0;0;1;1;; 0; 0;0;0;; 0;0;0;; } Material { 1;1;0;1;; 0; 0;0;0;; 0;0;0;; }\n"
          "   Material { 0;1;1;1;; 0; 0;0;0;; 0;0;0;; } Material { 1;0;1;1;; 0; 0;0;0;; 0;0;0;; }\n"
          "  }\n }\n}\n";
}

// A square plate of side 2 in the x-z plane: seen from the front it is a line.
const char* const kFloorScene = R"(xof 0302txt 0064
Mesh Floor {
  4; -1;0;-1;, 1;0;-1;, 1;0;1;, -1;0;1;;
  2; 3;0,1,2;, 3;0,2,3;;
}
)";

struct Projection {
    QRectF Rect; // device pixels covered by the box's corners
    bool AllInside = true; // every corner inside the viewport and between the planes
};

Projection ProjectBox(TViewerForm& form)
{
    IDirect3DRMViewport* viewport = form.Port->IRMVport;
    const D3DRMBOX& box = form.SceneExtent().Box;
    Projection p;
    const QRectF view(viewport->GetX(), viewport->GetY(), viewport->GetWidth(), viewport->GetHeight());
    double left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 8; ++i) {
        D3DVECTOR corner { (i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
            (i & 4) ? box.max.z : box.min.z };
        D3DRMVECTOR4D screen;
        viewport->Transform(&screen, &corner);
        const QPointF at(screen.x / screen.w, screen.y / screen.w);
        const float z = screen.z / screen.w;
        left = i == 0 ? at.x() : std::min(left, at.x());
        right = i == 0 ? at.x() : std::max(right, at.x());
        top = i == 0 ? at.y() : std::min(top, at.y());
        bottom = i == 0 ? at.y() : std::max(bottom, at.y());
        if (!(screen.w > 0 && view.contains(at) && z >= 0 && z <= 1)) p.AllInside = false;
    }
    p.Rect = QRectF(QPointF(left, top), QPointF(right, bottom));
    return p;
}

// The share of the viewport's smaller side that the box's projection spans (its larger side).
double Fill(TViewerForm& form)
{
    IDirect3DRMViewport* viewport = form.Port->IRMVport;
    const QRectF rect = ProjectBox(form).Rect;
    return std::max(rect.width(), rect.height()) / std::min(viewport->GetWidth(), viewport->GetHeight());
}

// Pixels of the last picture that are not the background.
int DrawnPixels(TViewerForm& form)
{
    const QImage& picture = form.D3dView->Picture();
    const QRgb background = form.D3dView->Color().rgb();
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += picture.pixel(x, y) != background;
    return drawn;
}

void Wheel(TViewerForm& form, int notches)
{
    const QPointF at(form.Port->width() / 2.0, form.Port->height() / 2.0);
    QWheelEvent wheel(at, form.Port->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form.Port, &wheel);
}

D3DVECTOR CameraAxis(TViewerForm& form, bool up)
{
    D3DVECTOR direction, upward;
    form.Port->GetCamera()->GetOrientation(form.D3dView->IScene, &direction, &upward);
    return up ? upward : direction;
}

} // namespace

TEST_F(ViewerTest, ScenesFromATenthOfAMillimetreToAThousandKilometresAreSeenWholeAndCanBeApproached)
{
    for (double scale : { 1e-4, 1e-3, 1e-2, 1.0, 1e3, 1e6 }) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(Form->OpenFile(Write(QStringLiteral("box%1.x").arg(scale), BoxScene(scale))));
        EXPECT_TRUE(ProjectBox(*Form).AllInside);
        EXPECT_GE(Fill(*Form), 0.7);
        const int whole = DrawnPixels(*Form);
        const int area = Form->D3dView->Picture().width() * Form->D3dView->Picture().height();
        EXPECT_GT(whole, area / 10) << "the scene is seen, not a dot";
        // Wheel steps nearer: the scene grows and never vanishes behind the front plane.
        int before = whole;
        for (int step = 0; step < 4; ++step) {
            Wheel(*Form, 1);
            const int now = DrawnPixels(*Form);
            EXPECT_GE(now, before) << "step " << step;
            before = now;
        }
        Wheel(*Form, -30); // far away: still there, within the back plane
        EXPECT_TRUE(ProjectBox(*Form).AllInside);
        EXPECT_GT(DrawnPixels(*Form), 0);
    }
}

TEST_F(ViewerTest, OpeningAndHomeFillTheViewAndTheEightKeysKeepTheScenesUpUp)
{
    ASSERT_TRUE(Form->OpenFile(Write("box.x", BoxScene(1))));
    D3DVECTOR position;
    Form->Port->GetCamera()->GetPosition(Form->D3dView->IScene, &position);
    EXPECT_GE(Fill(*Form), 0.7);
    // The directions of the toolkit's table; up is the scene's +y but seen from above or below.
    const std::array<D3DVECTOR, 9> directions { { {}, { -2, -1, -3 }, { -1, 0, 0 }, { 0, -1, 0 }, { 0, 0, -1 },
        { 2, 1, 3 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } } };
    for (int kind = 1; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        Press(Qt::Key_0 + kind);
        D3DVECTOR wanted = directions[kind];
        D3DRMVectorNormalize(&wanted);
        const D3DVECTOR direction = CameraAxis(*Form, false), up = CameraAxis(*Form, true);
        EXPECT_NEAR(D3DRMVectorDotProduct(&wanted, const_cast<D3DVECTOR*>(&direction)), 1, 1e-4);
        if (kind == 3 || kind == 7)
            EXPECT_NEAR(up.z, 1, 1e-4);
        else
            EXPECT_GT(up.y, 0.7) << "the scene's up is the screen's up";
        EXPECT_NEAR(up.x * direction.x + up.y * direction.y + up.z * direction.z, 0, 1e-4);
        EXPECT_TRUE(ProjectBox(*Form).AllInside);
        EXPECT_GE(Fill(*Form), 0.7);
    }
    Press(Qt::Key_Home);
    D3DVECTOR home;
    Form->Port->GetCamera()->GetPosition(Form->D3dView->IScene, &home);
    EXPECT_NEAR(home.x, position.x, 1e-4);
    EXPECT_NEAR(home.y, position.y, 1e-4);
    EXPECT_NEAR(home.z, position.z, 1e-4);
}

TEST_F(ViewerTest, AFlatSceneOpensFromADirectionThatShowsIt)
{
    ASSERT_TRUE(Form->OpenFile(Write("floor.x", kFloorScene)));
    const int area = Form->D3dView->Picture().width() * Form->D3dView->Picture().height();
    EXPECT_GT(DrawnPixels(*Form), area / 10);
    EXPECT_LT(CameraAxis(*Form, false).y, -0.5f) << "seen from above the front";
    EXPECT_GT(CameraAxis(*Form, true).y, 0.5f);
    EXPECT_TRUE(ProjectBox(*Form).AllInside);
}
