#include "viewer/scene_file.h"

#include "platform/rm/interface/load_report.h"
#include "rmkit/error_report.h"
#include "scene/scene_reader.h"
#include "viewer/texture_finder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// Why a file that the loader could not read is unreadable, in the system's words.
QString UnreadableReason(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return QStringLiteral("it cannot be read");
}

QString FailureReason(const QString& path, HRESULT hr)
{
    if (QFileInfo(path).isDir()) return QStringLiteral("it is a folder");
    const rm::LoadDiagnostic diagnostic = rm::LastLoadDiagnostic();
    if (!diagnostic.reason.empty())
        return QStringLiteral("line %1: %2")
            .arg(diagnostic.line)
            .arg(QString::fromStdString(diagnostic.reason));
    if (hr == D3DRMERR_FILENOTFOUND) return UnreadableReason(path);
    return QString::fromStdString(HResultText(hr)).trimmed();
}

} // namespace

HRESULT ReadSceneFile(IDirect3DRM* rm, const QString& path, TSceneFile* scene, TSceneFileError* error)
{
    *error = {};
    if (!rm || !scene) return error->Result = D3DRMERR_BADVALUE;
    QElapsedTimer clock;
    clock.start();
    TSceneFile loaded;
    HRESULT hr = rm->CreateFrame(nullptr, loaded.Root.put());
    if (FAILED(hr)) {
        error->Reason = QString::fromStdString(HResultText(hr)).trimmed();
        return error->Result = hr;
    }
    TTextureFinder textures(rm, TTextureFinder::SceneDirectories(path));
    const QByteArray fileName = QFile::encodeName(path);
    hr = LoadSceneFile(loaded.Root.get(), fileName.constData(), &TTextureFinder::Callback, &textures);
    if (FAILED(hr)) {
        error->Result = hr;
        error->Cancelled = rm::LastLoadDiagnostic().reason == rm::kLoadCancelledReason;
        error->Reason = FailureReason(path, hr);
        return hr;
    }
    loaded.Stats = CountScene(loaded.Root.get());
    loaded.MissingTextures = textures.Missing();
    loaded.LoadMilliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    *scene = std::move(loaded);
    return S_OK;
}
