#pragma once
// The viewer's main form: one 3D view with one viewport on a scene read from an X-format
// file, a status bar, and the keys and mouse that open, look at, inspect and save it. Its
// member functions are split by role:
//   viewer_form.cpp        construction, keys, drops, closing, the options dialog
//   viewer_open.cpp        opening files (command line, dialog, drop, next and previous) and saving
//   viewer_camera.cpp      fitting, orbiting, zooming and panning the camera
//   viewer_pick.cpp        picking a face, its outline and the status bar texts

#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/xfile_encoding.h"
#include "platform/ui/form.h"
#include "rmkit/face_pick.h"
#include "viewer/scene_stats.h"
#include "viewer/load_watch.h"
#include "viewer/view_framing.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QProgressBar;
class TAnimationPlayer;
class TD3dView;
struct TSceneFile;
class TStatusBar;
class TVport;

class TViewerForm : public TForm {
    Q_OBJECT
public:
    explicit TViewerForm(QWidget* Owner);
    ~TViewerForm() override;

    // Controls.
    TD3dView* D3dView = nullptr;
    TVport* Port = nullptr;
    TStatusBar* StatBar = nullptr;
    QProgressBar* LoadBar = nullptr; // shown while a long load runs
    // Plays the scene's animation sets (Space, A, Shift+A; animation_player.h).
    TAnimationPlayer* Player = nullptr;

    // Opening and saving (viewer_open.cpp).
    // Reads the file and shows it with the camera fitted; a file that cannot be read leaves the
    // scene shown before and says why in a message box (a cancelled load says nothing). False
    // when nothing new is shown, also while another load runs.
    bool OpenFile(const QString& Path);
    // The scene file Step places after (or before) the one last tried, in its folder.
    void OpenStepped(int Step);
    void OpenDialog();
    // Asks for a file name and saves; SaveAs asks before it replaces a file. True when saved.
    void SaveAsDialog();
    bool SaveAs(const QString& Path, rm::XFileEncoding Encoding = rm::XFileEncoding::Text);
    // Stops the load under way (Esc).
    void CancelLoad();
    bool Loading() const { return FWatch != nullptr; }

    // Looking (viewer_camera.cpp).
    // Frames the whole scene from view kind 1..8 (viewer/view_framing.h; 8 is the front view
    // that opening and Home use), clipping planes set to the scene.
    void FitView(int Kind);
    D3DVECTOR SceneCentre() const { return FExtent.Centre; }
    const TSceneExtent& SceneExtent() const { return FExtent; }

    // Inspecting (viewer_pick.cpp): the face under a point of the viewport control (its logical
    // pixels), outlined and told in the status bar; nothing under it clears the pick.
    void PickAt(int X, int Y);
    void ClearPick();
    const TFacePick& Picked() const { return FPick; }

    // Options dialog (Ctrl+S) on this view.
    void ShowOptions();

    // The scene shown: its file ("" before the first), root frame (child of the view's scene)
    // and counts.
    QString FileName() const { return FFileName; }
    IDirect3DRMFrame* SceneRoot() const { return FRoot.get(); }
    const TSceneStats& Stats() const { return FStats; }
    // Textures of the scene that were not found, and those found but not readable (the status
    // bar counts both; its tooltip names them).
    int MissingTextures() const { return static_cast<int>(FMissingTextures.size()); }
    int UnreadableTextures() const { return static_cast<int>(FUnreadableTextures.size()); }

    // The file dialogs; tests put their own in. Each returns the path chosen, or "".
    std::function<QString(QWidget* Parent, const QString& Directory)> ChooseOpenFile;
    std::function<QString(QWidget* Parent, const QString& Suggested)> ChooseSaveFile;
    // The encoding the save dialog's chosen filter names (text until another is chosen).
    rm::XFileEncoding SaveEncoding = rm::XFileEncoding::Text;
    // How long a load runs before its progress is shown, in milliseconds.
    int ProgressDelayMs = 300;
    // Told as each phase of a load begins (tests cancel a load in a chosen phase).
    std::function<void(TLoadPhase)> OnLoadPhase;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Build3D();
    void FormKeyDown(QObject* Sender, int& Key, TShiftState Shift);
    // Closes the window when it was closed during the load that just ended.
    void CloseIfAsked();

    // Mouse on the viewport control (viewer_camera.cpp): a press and release without a drag
    // picks; a left drag orbits, a right drag pans; the wheel moves nearer or farther.
    void PortMouseDown(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void PortMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void PortMouseUp(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void Zoom(double Notches);
    // Shows the scene root's new content: root, counts and centre, camera fitted (null: an
    // empty view).
    void ShowScene(rm::RefPtr<IDirect3DRMFrame> Root);
    // Shows a scene just read and draws it, the load's last phase; when the watch is cancelled
    // meanwhile, the scene, counts and view shown before come back and the result is false.
    bool ShowLoaded(TSceneFile& Scene, TLoadWatch& Watch);
    // The camera's pose and the viewport's planes, to put back after a cancelled load.
    struct TViewSnapshot {
        D3DVECTOR Position {}, Direction { 0, 0, 1 }, Up { 0, 1, 0 };
        D3DVALUE Front = 1, Back = 100, Field = 0.5f;
    };
    TViewSnapshot SnapshotView() const;
    void RestoreView(const TViewSnapshot& View);

    // Status bar (viewer_pick.cpp).
    void ShowSceneStatus();
    void ShowPickStatus();
    // Draws the picked face's outline over the rendered picture (after every render).
    void DrawPickOutline();

    rm::RefPtr<IDirect3DRMFrame> FRoot; // the scene shown, child of D3dView->IScene
    rm::RefPtr<IDirect3DRMLight> FHeadlight; // on the camera, so the side looked at is lit
    QString FFileName;
    QString FBrowsePath; // the file last tried: next and previous step from it
    TSceneStats FStats;
    QStringList FMissingTextures, FUnreadableTextures;
    double FLoadMilliseconds = 0;
    TSceneExtent FExtent; // the scene's box, centre and reach, in the view's scene coordinates
    QString FEncoding; // of the file shown
    TFacePick FPick;

    TLoadWatch* FWatch = nullptr; // the load under way
    bool FCloseAfterLoad = false; // the window was closed during a load

    Qt::MouseButton FDragButton = Qt::NoButton;
    QPoint FPressAt, FLastAt; // control's logical pixels
    bool FDragging = false;
};

extern TViewerForm* ViewerForm;
