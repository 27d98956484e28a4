// Opening scene files (command line, dialog, drop, next and previous) and saving the scene.
#include "viewer/viewer_form.h"

#include "d3dvcs/d3d_view.h"
#include "platform/rm/interface/animation.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/status_bar.h"
#include "rmkit/error_report.h"
#include "scene/scene_writer.h"
#include "viewer/animation_player.h"
#include "viewer/folder_files.h"
#include "viewer/load_watch.h"
#include "viewer/open_failure.h"
#include "viewer/scene_file.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressBar>

#include <cerrno>
#include <cstring>

namespace {

// Qt filter syntax: entries are separated by ";;", and each entry lists its patterns in
// parentheses, with both cases of the extension.
const QString kFilter = QStringLiteral("X-format scenes (*.x *.X);;All files (*)");

QString DialogOpenFile(QWidget* parent, const QString& directory)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open scene"), directory, kFilter);
}

// Why the scene could not be written to target: the system's words for the call that failed
// (error: the errno the file writing left) where the file itself was refused.
QString WriteFailureReason(const QFileInfo& target, HRESULT hr, int error)
{
    // Errors other than file-not-found are described by their HRESULT text. For file-not-found the
    // target itself is checked, in this order: a folder, a non-regular file, the errno left by the
    // write, then a generic reason.
    if (hr != D3DRMERR_FILENOTFOUND) return QString::fromStdString(HResultText(hr)).trimmed();
    if (target.isDir()) return QStringLiteral("it is a folder");
    if (target.exists() && !target.isFile()) return QStringLiteral("it is not a regular file");
    if (error != 0) return QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("it cannot be written");
}

// The encodings Save As offers, text first (the default), each as a filter of the dialog.
struct TSaveEncoding {
    QString Filter;
    rm::XFileEncoding Encoding;
};
const TSaveEncoding kSaveEncodings[] = {
    { QStringLiteral("X-format text (*.x *.X)"), rm::XFileEncoding::Text },
    { QStringLiteral("X-format binary (*.x *.X)"), rm::XFileEncoding::Binary },
    { QStringLiteral("X-format compressed text (*.x *.X)"), rm::XFileEncoding::CompressedText },
};

QString DialogSaveFile(QWidget* parent, const QString& suggested, rm::XFileEncoding* encoding)
{
    QStringList filters;
    for (const TSaveEncoding& e : kSaveEncodings) filters << e.Filter;
    // Preselects the text filter; the dialog writes the filter the user ended on back into
    // chosenFilter.
    QString chosenFilter = filters.front();
    // The viewer asks itself before it replaces a file, in its own words.
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save scene as"), suggested,
        filters.join(QStringLiteral(";;")), &chosenFilter, QFileDialog::DontConfirmOverwrite);
    // Matching is by filter text, so if no entry matches, *encoding keeps the value it had.
    for (const TSaveEncoding& e : kSaveEncodings)
        if (e.Filter == chosenFilter) *encoding = e.Encoding;
    return path;
}

} // namespace

bool TViewerForm::OpenFile(const QString& Path)
{
    // A second open while a load is running is refused, as is an empty path.
    if (Loading() || Path.isEmpty()) return false;
    const QString path = QFileInfo(Path).absoluteFilePath();
    const QString name = QFileInfo(path).fileName();
    // Set before loading, so next and previous step on from this file even when it fails or is
    // cancelled; FFileName changes only on success.
    FBrowsePath = path;

    TSceneFile scene;
    TSceneFileError error;
    HRESULT hr;
    {
        // The lambda puts the progress bar at the right of the status bar, at most 240 pixels or a
        // third of its width. For example, a 900-pixel bar gives min(240, 300) = 240 and x = 900 -
        // 240 - 4 = 656.
        TLoadWatch watch(LoadBar, ProgressDelayMs, [this, &name] {
            const int barWidth = std::min(240, StatBar->width() / 3);
            LoadBar->setGeometry(StatBar->width() - barWidth - 4, 3, barWidth, StatBar->height() - 6);
            StatBar->SetSimpleText(QStringLiteral("Opening %1 ... (Esc cancels)").arg(name));
            setCursor(Qt::BusyCursor);
        });
        watch.OnPhase = OnLoadPhase;
        // FWatch lets other handlers reach the running load. It is cleared before watch goes out
        // of scope at the closing brace, so it never points at a destroyed object.
        FWatch = &watch;
        hr = ReadSceneFile(D3dView->IRM, path, &scene, &error, &watch);
        // A cancel during the first draw is turned into a cancelled failure, so the path below
        // shows "cancelled" and no message box.
        if (SUCCEEDED(hr) && !ShowLoaded(scene, watch)) {
            hr = D3DRMERR_BADFILE;
            error.Cancelled = true;
        }
        FWatch = nullptr;
        // The cursor is reset only if the progress callback set the busy cursor.
        if (watch.Shown()) unsetCursor();
    }

    if (FAILED(hr)) {
        if (error.Cancelled)
            StatBar->SetSimpleText(QStringLiteral("Opening %1 cancelled").arg(name));
        else
            ShowSceneStatus();
        // No error box is shown when the user cancelled, or when the window is due to close after
        // this load.
        if (!error.Cancelled && !FCloseAfterLoad)
            Application->MessageBox(OpenFailureText(name, error.Reason),
                QStringLiteral("Z-Tarn Viewer"), MB_OK | MB_ICONERROR);
        // Runs on both outcomes, after the status text and any message box.
        CloseIfAsked();
        return false;
    }

    FFileName = path;
    SetCaption(name);
    ShowSceneStatus();
    CloseIfAsked();
    return true;
}

// Returns false when the watch stops the load, either before the swap or during the first draw. In
// the second case the previous root, statistics, texture lists and view are put back.
bool TViewerForm::ShowLoaded(TSceneFile& Scene, TLoadWatch& Watch)
{
    // What is shown now comes back whole when the load is cancelled after the swap.
    const rm::RefPtr<IDirect3DRMFrame> root = FRoot;
    const TSceneStats stats = FStats;
    const QStringList missing = FMissingTextures, unreadable = FUnreadableTextures;
    const double milliseconds = FLoadMilliseconds;
    const QString encoding = FEncoding;
    const TViewSnapshot view = SnapshotView();

    // Stopped before the swap: nothing has changed yet, so there is nothing to restore.
    if (!Watch.BeginPhase(TLoadPhase::FirstDraw)) return false;
    FStats = Scene.Stats;
    FMissingTextures = Scene.MissingTextures;
    FUnreadableTextures = Scene.UnreadableTextures;
    FLoadMilliseconds = Scene.LoadMilliseconds;
    FEncoding = Scene.Encoding;
    ShowScene(std::move(Scene.Root));
    // False here means the load was cancelled after the new scene was shown, so the saved state is
    // reinstated below.
    if (Watch.Finish()) return true;

    FStats = stats;
    FMissingTextures = missing;
    FUnreadableTextures = unreadable;
    FLoadMilliseconds = milliseconds;
    FEncoding = encoding;
    ShowScene(root);
    RestoreView(view);
    return false;
}

void TViewerForm::CloseIfAsked()
{
    if (!FCloseAfterLoad) return;
    // Cleared before close(), so that the request closes the window only once.
    FCloseAfterLoad = false;
    close();
}

void TViewerForm::OpenStepped(int Step)
{
    // Steps from the last file tried, falling back to the open file; with neither there is nothing
    // to step from.
    const QString from = FBrowsePath.isEmpty() ? FFileName : FBrowsePath;
    if (from.isEmpty()) return;
    const QString next = SteppedSceneFile(from, Step);
    if (next.isEmpty()) {
        StatBar->SetSimpleText(Step > 0 ? QStringLiteral("No scene file after this one in its folder")
                                        : QStringLiteral("No scene file before this one in its folder"));
        return;
    }
    OpenFile(next);
}

void TViewerForm::OpenDialog()
{
    if (Loading()) return;
    // A chooser set beforehand replaces the Qt dialog; the default is filled in only when none is
    // set.
    if (!ChooseOpenFile) ChooseOpenFile = DialogOpenFile;
    const QString from = FBrowsePath.isEmpty() ? FFileName : FBrowsePath;
    // The dialog starts in the folder of the last file tried; an empty directory leaves the
    // starting folder to Qt.
    const QString chosen = ChooseOpenFile(this, from.isEmpty() ? QString() : QFileInfo(from).absolutePath());
    if (!chosen.isEmpty()) OpenFile(chosen);
}

void TViewerForm::SaveAsDialog()
{
    if (Loading() || !FRoot) return;
    if (!ChooseSaveFile)
        ChooseSaveFile = [this](QWidget* parent, const QString& suggested) {
            return DialogSaveFile(parent, suggested, &SaveEncoding);
        };
    const QString chosen = ChooseSaveFile(this, FFileName);
    if (!chosen.isEmpty()) SaveAs(chosen, SaveEncoding);
}

bool TViewerForm::SaveAs(const QString& Path, rm::XFileEncoding Encoding)
{
    if (!FRoot || Path.isEmpty()) return false;
    const QFileInfo target(Path);
    // A folder skips the question and fails in the writer, where WriteFailureReason names it.
    // Anything but Yes cancels, and No is the default button.
    if (!target.isDir() && target.exists()
        && Application->MessageBox(QStringLiteral("%1 already exists.\nReplace it?").arg(target.fileName()),
               QStringLiteral("Z-Tarn Viewer"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2)
            != IDYES)
        return false;
    // Gives the path in the file system's 8-bit encoding for the writer's C string.
    const QByteArray fileName = QFile::encodeName(target.absoluteFilePath());
    // Cleared so that a value left over from earlier calls is not reported as the write's cause.
    errno = 0;
    HRESULT hr = S_OK;
    int error = 0;
    // The file keeps the scene as it was read: its rest pose, its skins and its animation sets,
    // all written at once, so that a failed write leaves the old file as it was.
    Player->AtRest([&] {
        hr = SaveSceneContentsFile(FRoot.get(), fileName.constData(), D3DRMXOFSAVE_ALL | D3DRMXOFSAVE_TEMPLATES,
                                   Encoding, rm::AnimationSetsText(FRoot.get()));
        // Read inside the callback, straight after the write, before other calls can change errno.
        error = errno;
    });
    if (FAILED(hr)) {
        Application->MessageBox(
            QStringLiteral("%1 could not be written:\n%2").arg(target.fileName(), WriteFailureReason(target, hr, error)),
            QStringLiteral("Z-Tarn Viewer"), MB_OK | MB_ICONERROR);
        return false;
    }
    // The status names the saved file and the encoding it was written in.
    StatBar->SetSimpleText(QStringLiteral("Saved as %1 (%2)")
            .arg(target.fileName(), QString::fromLatin1(rm::XFileEncodingName(Encoding))));
    return true;
}
