/*
 * Builds the main window: a bottom status bar holding a hidden progress bar, an animation player
 * paced to the screen's refresh rate, and the 3D view with its viewport wired to the mouse
 * handlers, then the device and lights. Keys, drops, the wheel and closing each check Loading()
 * first. During a load only Esc and closing act, and closing cancels the load and defers itself.
 * The destructor clears every callback that captures this before it releases the scene, pick and
 * headlight references.
 */
#include "viewer/viewer_form.h"

#include "d3dvcs/d3d_view.h"
#include "d3dvcs/vport.h"
#include "platform/ui/align.h"
#include "platform/ui/application.h"
#include "platform/ui/status_bar.h"
#include "setup/setup_form.h"
#include "viewer/animation_player.h"
#include "viewer/load_watch.h"
#include "viewer/viewer_look.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>
#include <QWheelEvent>

TViewerForm* ViewerForm = nullptr;

TViewerForm::TViewerForm(QWidget* Owner)
    : TForm(Owner)
{
    setObjectName(QStringLiteral("ViewerForm"));
    SetCaption(QStringLiteral("Z-Tarn Viewer"));
    SetClientSize(800, 600);
    SetScreenCenter(true);
    setAcceptDrops(true);
    KeyPreview = true;
    // Handled keys are set to 0 in FormKeyDown; keys it returns on are left as they are.
    OnKeyDown = [this](QObject* sender, int& key, TShiftState shift) { FormKeyDown(sender, key, shift); };
    CreateControls();
    Build3D();
    ShowSceneStatus();
}

TViewerForm::~TViewerForm()
{
    // Callbacks are dropped first so no lambda capturing this runs while the player and view are
    // torn down.
    OnKeyDown = nullptr;
    if (Player) Player->OnPosed = nullptr;
    if (D3dView) D3dView->SetOnRedraw({});
    FPick = {};
    FRoot.reset();
    FHeadlight.reset();
}

void TViewerForm::CreateControls()
{
    StatBar = new TStatusBar(this);
    StatBar->setObjectName(QStringLiteral("StatBar"));
    StatBar->setAccessibleName(QStringLiteral("Status"));
    // One text line plus 8 pixels of room.
    StatBar->resize(width(), StatBar->fontMetrics().height() + 8);
    SetAlign(StatBar, TAlign::alBottom);
    StatBar->SetSimplePanel(true);

    LoadBar = new QProgressBar(StatBar);
    LoadBar->setObjectName(QStringLiteral("LoadBar"));
    LoadBar->setAccessibleName(QStringLiteral("Loading progress"));
    LoadBar->setTextVisible(false);
    LoadBar->hide();

    Player = new TAnimationPlayer(this);
    // At 60 Hz the period is 1000 / 60, truncated to 16 ms; rates of 1 or less keep the player's
    // own period.
    if (const QScreen* display = screen(); display && display->refreshRate() > 1)
        Player->PeriodMs = static_cast<int>(1000 / display->refreshRate());
    Player->OnPosed = [this] {
        if (Loading()) return; // the picture waits for the load to end
        // While a face is picked, the pick's status is kept rather than the scene's.
        if (FPick.Face)
            ShowPickStatus();
        else
            ShowSceneStatus();
        D3dView->Redraw();
    };
}

void TViewerForm::Build3D()
{
    D3dView = new TD3dView(this);
    D3dView->setObjectName(QStringLiteral("D3dView"));
    D3dView->setAccessibleName(QStringLiteral("Scene view"));
    D3dView->setFocusPolicy(Qt::StrongFocus);
    SetAlign(D3dView, TAlign::alClient);
    D3dView->SetColor(ViewerBackground());
    // Files from other systems wind their faces either way: both sides are drawn.
    D3dView->SetCullNone(true);

    Port = new TVport(D3dView);
    Port->setObjectName(QStringLiteral("Port"));
    Port->setAccessibleName(QStringLiteral("Scene viewport"));
    SetAlign(Port, TAlign::alClient);
    // Lets eventFilter take the wheel on the viewport for zooming.
    Port->installEventFilter(this);
    Port->setCursor(Qt::OpenHandCursor);
    connect(Port, &TVport::MouseDown, this, &TViewerForm::PortMouseDown);
    connect(Port, &TVport::MouseMove, this, &TViewerForm::PortMouseMove);
    connect(Port, &TVport::MouseUp, this, &TViewerForm::PortMouseUp);

    // The device must exist before the setup calls that use IRMDevice.
    D3dView->CreateDevice(nullptr);
    SetUpViewerDevice(D3dView->IRMDevice);
    SetUpViewerLights(D3dView->IRM, D3dView->IAmbient, D3dView->ICamera, &FHeadlight);
    // Runs after each render, so the outline stays on top of the picture.
    D3dView->SetOnRedraw([this](QObject*) { DrawPickOutline(); });
}

void TViewerForm::FormKeyDown(QObject*, int& Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl);
    if (Loading()) {
        // A load under way takes only Esc; every other key waits for it to end.
        if (Key == VK_ESCAPE) CancelLoad();
        // Zeroing the key marks it used even when it was not Esc.
        Key = 0;
        return;
    }
    // Ctrl+Shift+S is tested before plain Ctrl+S, which would otherwise take it; any other Ctrl
    // combination returns without using the key, so Ctrl+digit does not refit.
    if (ctrl && Key == 'O')
        OpenDialog();
    else if (ctrl && Key == 'S' && Shift.Contains(ssShift))
        SaveAsDialog();
    else if (ctrl && Key == 'S')
        ShowOptions();
    else if (ctrl)
        return;
    else if (Key == VK_RIGHT)
        OpenStepped(1);
    else if (Key == VK_LEFT)
        OpenStepped(-1);
    else if (Key == VK_SPACE)
        Player->TogglePlay();
    else if (Key == 'A')
        Player->StepSet(Shift.Contains(ssShift) ? -1 : 1);
    else if (Key == VK_HOME)
        FitView(8);
    else if (Key >= '1' && Key <= '8')
        FitView(Key - '0');
    else if (Key >= VK_NUMPAD1 && Key <= VK_NUMPAD8)
        FitView(Key - VK_NUMPAD0);
    else
        return;
    Key = 0;
}

void TViewerForm::CancelLoad()
{
    if (FWatch) FWatch->Cancel();
}

void TViewerForm::ShowOptions()
{
    if (Loading()) return;
    // Made on first use: the first picture does not wait for the dialog's pages.
    if (!SetupForm) Application->CreateForm(SetupForm);
    // Set on every opening, since the dialog may have made a new device for this view.
    SetupForm->View = D3dView;
    SetupForm->ShowModal();
    // The dialog may have made a new device (another driver): the headlight stays on the
    // camera, the outline is drawn again.
    D3dView->Redraw();
}

void TViewerForm::dragEnterEvent(QDragEnterEvent* event)
{
    const QMimeData* data = event->mimeData();
    // Accepted if any URL is a local file; with none accepted the drop is refused.
    if (!Loading() && data && data->hasUrls())
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
}

void TViewerForm::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (Loading() || !data) return;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            // Only the first local file is opened.
            OpenFile(url.toLocalFile());
            return;
        }
}

void TViewerForm::closeEvent(QCloseEvent* event)
{
    if (Loading()) {
        // The load is unwound first; the window closes when it has returned.
        FCloseAfterLoad = true;
        CancelLoad();
        // Ignoring keeps the window open; CloseIfAsked closes it once the load has returned.
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}

bool TViewerForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Port && event->type() == QEvent::Wheel) {
        // A notch is 120 units of angleDelta, so 240 zooms two notches; the wheel is consumed even
        // during a load.
        if (!Loading()) Zoom(static_cast<QWheelEvent*>(event)->angleDelta().y() / 120.0);
        return true;
    }
    return TForm::eventFilter(watched, event);
}
