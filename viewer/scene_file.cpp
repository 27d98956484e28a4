/*
 * Loads a scene file into a new root frame with no parent, in three phases, each checked with the
 * watcher. First the library's Load runs with a TTextureFinder as its texture callback. Then, for
 * text encodings, ReadFileRecords reads the file's bytes, and finally CountScene counts what was
 * built. Everything goes into a local TSceneFile that is moved into the caller's only on success,
 * so a failure or cancellation leaves scene as it was. FailureReason prefers the loader's own
 * diagnostic, placed by line or by byte, over the HRESULT's text.
 */
#include "viewer/scene_file.h"

#include "platform/rm/interface/load_report.h"
#include "platform/rm/interface/xfile_encoding.h"
#include "rmkit/error_report.h"
#include "scene/scene_reader.h"
#include "scene/scene_records.h"
#include "viewer/load_watch.h"
#include "viewer/texture_finder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// Why a file that the loader could not read is unreadable, in the system's words.
QString UnreadableReason(const QString& path)
{
    // The file is opened again only to get the system's message; if it opens, the load failed for
    // another reason.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return file.errorString();
    return QStringLiteral("it cannot be read");
}

QString FailureReason(const QString& path, HRESULT hr)
{
    // A folder is reported as such before any diagnostic is looked at.
    if (QFileInfo(path).isDir()) return QStringLiteral("it is a folder");
    const rm::LoadDiagnostic diagnostic = rm::LastLoadDiagnostic();
    // With an offset of 340 and a reason, this gives "byte 340: " followed by the reason.
    if (!diagnostic.reason.empty() && diagnostic.line == 0) // binary or compressed data
        return QStringLiteral("byte %1: %2")
            .arg(diagnostic.offset)
            .arg(QString::fromStdString(diagnostic.reason));
    if (!diagnostic.reason.empty())
        return QStringLiteral("line %1: %2")
            .arg(diagnostic.line)
            .arg(QString::fromStdString(diagnostic.reason));
    // Reached only when the loader left no reason, so the open error from the system is the best
    // one there is.
    if (hr == D3DRMERR_FILENOTFOUND) return UnreadableReason(path);
    return QString::fromStdString(HResultText(hr)).trimmed();
}

} // namespace

HRESULT ReadSceneFile(IDirect3DRM* rm, const QString& path, TSceneFile* scene, TSceneFileError* error, TLoadWatch* watch)
{
    *error = {};
    // error must never be null: it is cleared before anything is checked.
    if (!rm || !scene) return error->Result = D3DRMERR_BADVALUE;
    QElapsedTimer clock;
    clock.start();
    // Every cancellation by the watcher ends the same way, with D3DRMERR_BADFILE and the loader's
    // own cancel reason, so callers see one shape whichever phase stopped.
    const auto cancelled = [&] {
        error->Result = D3DRMERR_BADFILE;
        error->Cancelled = true;
        error->Reason = QString::fromUtf8(rm::kLoadCancelledReason);
        return error->Result;
    };
    TSceneFile loaded;
    // The root has no parent, so nothing is shown until the caller adds it to a scene.
    HRESULT hr = rm->CreateFrame(nullptr, loaded.Root.put());
    if (FAILED(hr)) {
        error->Reason = QString::fromStdString(HResultText(hr)).trimmed();
        return error->Result = hr;
    }
    // BeginPhase returning false means the watcher wants the load stopped; it is asked before the
    // phase's work starts.
    if (watch && !watch->BeginPhase(TLoadPhase::Parse)) return cancelled();
    // The steps of the scene reader's LoadSceneFile, with the watcher between them: the
    // library's load, then the custom records over the file's text.
    TTextureFinder textures(rm, TTextureFinder::SceneDirectories(path));
    QByteArray fileName = QFile::encodeName(path);
    hr = loaded.Root->Load(fileName.data(), nullptr, D3DRMLOAD_FROMFILE, &TTextureFinder::Callback, &textures);
    // The encoding is taken from the diagnostic right after this Load, before anything else can
    // load and replace it.
    const rm::XFileEncoding encoding = rm::LastLoadDiagnostic().encoding;
    loaded.Encoding = QString::fromLatin1(rm::XFileEncodingName(encoding));
    // Binary data has no records read; a compressed text's are read from its inflated text.
    const bool withRecords = encoding == rm::XFileEncoding::Text || encoding == rm::XFileEncoding::CompressedText;
    if (SUCCEEDED(hr) && withRecords) {
        if (watch && !watch->BeginPhase(TLoadPhase::Records)) return cancelled();
        // The text is mapped, not copied: the pages are the ones the load just read.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            hr = D3DRMERR_FILENOTFOUND;
        } else {
            // An empty file is not mapped and gives an empty view; when mapping a non-empty file
            // fails, its contents are read into memory instead.
            const uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr;
            const QByteArray read = mapped || file.size() == 0 ? QByteArray() : file.readAll();
            const std::string_view bytes = mapped
                ? std::string_view(reinterpret_cast<const char*>(mapped), file.size())
                : std::string_view(read.constData(), read.size());
            hr = ReadFileRecords(bytes);
        }
    }
    // hr may come from Load, from the file not reopening, or from ReadFileRecords.
    if (FAILED(hr)) {
        error->Result = hr;
        // A cancel made inside Load, through the progress callback, shows only in the loader's
        // diagnostic, so that is where Cancelled is taken from.
        error->Cancelled = rm::LastLoadDiagnostic().reason == rm::kLoadCancelledReason;
        error->Reason = FailureReason(path, hr);
        return hr;
    }
    if (watch && !watch->BeginPhase(TLoadPhase::Measure)) return cancelled();
    loaded.Stats = CountScene(loaded.Root.get());
    loaded.MissingTextures = textures.Missing();
    loaded.UnreadableTextures = textures.Unreadable();
    // Nanoseconds over 1e6 give fractional milliseconds: 2,500,000 ns gives 2.5.
    loaded.LoadMilliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    *scene = std::move(loaded);
    return S_OK;
}
