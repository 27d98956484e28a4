// Picking a face, drawing its outline, and the status bar's texts.
#include "viewer/viewer_form.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "platform/ui/status_bar.h"
#include "rmkit/object_names.h"
#include "viewer/animation_player.h"

#include <QFileInfo>

#include <vector>

namespace {

QString Plural(std::int64_t count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// "0.80 0.20 0.10 (#CC3319)": the colour's red, green and blue.
QString ColourText(D3DCOLOR colour)
{
    const int r = static_cast<int>((colour >> 16) & 0xFF), g = static_cast<int>((colour >> 8) & 0xFF),
              b = static_cast<int>(colour & 0xFF);
    return QStringLiteral("%1 %2 %3 (#%4)")
        .arg(r / 255.0, 0, 'f', 2)
        .arg(g / 255.0, 0, 'f', 2)
        .arg(b / 255.0, 0, 'f', 2)
        .arg(QStringLiteral("%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
}

} // namespace

void TViewerForm::PickAt(int X, int Y)
{
    if (!FRoot || !Port->IRMVport) return;
    const QPoint at = Port->ViewportPoint(X, Y);
    FPick = PickFaceInFrame(Port->IRMVport, FRoot.get(), at.x(), at.y());
    if (FPick.Face)
        ShowPickStatus();
    else
        ShowSceneStatus();
    // The outline goes with the picture: a new render clears the overlay, then draws it.
    D3dView->Redraw();
}

void TViewerForm::ClearPick()
{
    FPick = {};
    ShowSceneStatus();
    D3dView->Redraw();
}

void TViewerForm::DrawPickOutline()
{
    // A render clears the overlay before it comes here; a repaint of the picture comes here
    // too but keeps the overlay, and drawing it again would ask for yet another repaint.
    if (!FPick.Face || !FPick.Frame || Port->HasOverlay()) return;
    const int corners = FPick.Face->GetVertexCount();
    std::vector<D3DVECTOR> points;
    for (int k = 0; k < corners; ++k) {
        D3DVECTOR local, world;
        if (FAILED(FPick.Face->GetVertex(static_cast<DWORD>(k), &local, nullptr))
            || FAILED(FPick.Frame->Transform(&world, &local)))
            return;
        points.push_back(world);
    }
    if (points.size() < 2) return;
    D3dView->SetRefFrame(nullptr); // points in the scene's coordinates
    TCanvas& canvas = Port->OverlayCanvas();
    const qreal ratio = Port->devicePixelRatioF();
    // A dark edge under a bright line: seen on light and dark faces alike.
    for (const QPen& pen : { QPen(QColor(0, 0, 0), 4 * ratio), QPen(QColor(255, 214, 0), 2 * ratio) }) {
        canvas.Pen = pen;
        Port->MoveTo3D(points.back());
        for (const D3DVECTOR& p : points)
            Port->LineTo3D(p);
    }
}

void TViewerForm::ShowSceneStatus()
{
    StatBar->setToolTip(QString());
    if (!FRoot) {
        StatBar->SetSimpleText(QStringLiteral("Ctrl+O opens a scene file; a file can also be dropped here"));
        return;
    }
    QString text
        = QStringLiteral("%1, %2, %3, %4 | loaded in %5 ms")
              .arg(Plural(FStats.Frames, "frame", "frames"), Plural(FStats.Meshes, "mesh", "meshes"),
                  Plural(FStats.Vertices, "vertex", "vertices"), Plural(FStats.Faces, "face", "faces"))
              .arg(FLoadMilliseconds, 0, 'f', 0);
    if (!FEncoding.isEmpty()) text += QStringLiteral(" | %1").arg(FEncoding);
    // "2 textures not found, 1 unreadable"; the tooltip names each with why.
    const int missing = MissingTextures(), unreadable = UnreadableTextures();
    if (missing > 0 || unreadable > 0) {
        QStringList counts;
        if (missing > 0) counts << QStringLiteral("%1 not found").arg(Plural(missing, "texture", "textures"));
        if (unreadable > 0)
            counts << (missing > 0 ? QStringLiteral("%1 unreadable").arg(unreadable)
                                   : QStringLiteral("%1 unreadable").arg(Plural(unreadable, "texture", "textures")));
        text += QStringLiteral(" | ") + counts.join(QStringLiteral(", "));
        QStringList lines;
        for (const QString& name : FMissingTextures)
            lines << QStringLiteral("%1: not found").arg(name);
        lines << FUnreadableTextures;
        StatBar->setToolTip(lines.join(QLatin1Char('\n')));
    }
    if (Player->HasAnimation()) text += QStringLiteral(" | ") + Player->StatusText();
    StatBar->SetSimpleText(text);
}

void TViewerForm::ShowPickStatus()
{
    const char* name = ObjectName(FPick.Builder.get());
    const QString mesh = name && *name ? QString::fromUtf8(name) : QStringLiteral("(unnamed)");
    QString text = QStringLiteral("Mesh %1 | face %2 | %3 | colour %4")
                       .arg(mesh)
                       .arg(FPick.FaceIndex)
                       .arg(Plural(FPick.Face->GetVertexCount(), "vertex", "vertices"),
                           ColourText(FPick.Face->GetColor()));
    if (Player->HasAnimation()) text += QStringLiteral(" | ") + Player->StatusText();
    StatBar->SetSimpleText(text);
}
