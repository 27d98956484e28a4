/*
 * Ties the program's application object to Qt's. Initialize, called once a QApplication exists,
 * runs the idle handler whenever the event loop is about to wait, tracks whether the application
 * is active, and installs screen providers built on Qt's screens. Forms are registered with Adopt;
 * the first that may be main is the one Run shows before entering Qt's loop, and DestroyForms
 * deletes all of them, newest first. The one instance is reached through Application.
 */
#include "platform/ui/application.h"

#include "platform/sys/executable_path.h"
#include "platform/sys/screen_metrics.h"
#include "platform/ui/device_pixels.h"
#include "platform/ui/form.h"
#include "platform/ui/message_box.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QScreen>

#include <algorithm>

namespace {
TApplication theApplication;

// A screen that tells no depth counts as 32 bits.
int ScreenDepth(const QScreen* screen) { return screen->depth() > 0 ? screen->depth() : 32; }

// The screen's size in physical pixels, as a program that knows the pixel density sees it.
QSize ScreenPixels(const QScreen* screen)
{
    return PhysicalRect(QRect(QPoint(0, 0), screen->geometry().size()), screen->devicePixelRatio()).size();
}
}

TApplication* Application = &theApplication;

TApplication::TApplication() = default;

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    // FHandle serves as the mark of a done initialisation and as the context of the connections
    // below, which end with it.
    if (FHandle || !qApp) return;
    FHandle = std::make_unique<QObject>();
    FHandle->setObjectName(QStringLiteral("Application"));
    if (auto* dispatcher = QAbstractEventDispatcher::instance(qApp->thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, FHandle.get(),
                         [this] { DoIdle(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, FHandle.get(),
                     [this](Qt::ApplicationState state) { FActive = state == Qt::ApplicationActive; });
    // The signal reports changes only, so the present state is read once here.
    FActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    SetScreenSizeProvider([] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return ScreenSize{1024, 768, 32};
        const QSize pixels = ScreenPixels(screen);
        return ScreenSize{pixels.width(), pixels.height(), ScreenDepth(screen)};
    });
    SetScreenModesProvider([] {
        std::vector<ScreenMode> modes;
        const QScreen* primary = QGuiApplication::primaryScreen();
        auto add = [&modes](const QScreen* screen) {
            const QSize pixels = ScreenPixels(screen);
            // The refresh rate is rounded to the nearest hertz: 59.94 gives 60.
            modes.push_back({pixels.width(), pixels.height(), ScreenDepth(screen),
                             static_cast<int>(screen->refreshRate() + 0.5)});
        };
        if (primary) add(primary);
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen != primary) add(screen);
        if (modes.empty()) {
            // With no screen at all this yields the size provider's own default, 1024 x 768 x 32.
            const ScreenSize fallback = GetScreenSize();
            modes.push_back({fallback.Width, fallback.Height, fallback.BitsPerPixel, 0});
        }
        return modes;
    });
    // The hooks live as long as the Qt application; a later one may be initialised anew.
    QObject::connect(qApp, &QObject::destroyed, [this] { FHandle.reset(); });
    // The main form's closing ends the loop, not the last window's.
    qApp->setQuitOnLastWindowClosed(false);
}

QString TApplication::Title() const
{
    // A null title means none was set; an empty title that was set is returned as it is. Otherwise
    // the executable's name without its last suffix: "game.bin.x" gives "game.bin".
    if (!FTitle.isNull()) return FTitle;
    return QFileInfo(QString::fromStdString(ExecutablePath())).completeBaseName();
}

void TApplication::SetTitle(const QString& title)
{
    // Not Qt's application display name: the window system would then show it after every
    // other window's caption.
    FTitle = title;
}

void TApplication::SetIcon(const QIcon& icon)
{
    FIcon = icon;
    // Before a QApplication exists the icon is only kept.
    if (qApp) QApplication::setWindowIcon(icon);
}

void TApplication::Adopt(TForm* form, std::function<void()> clearReference, bool mayBeMain)
{
    FForms.push_back({form, std::move(clearReference)});
    // Only the first form that may be main becomes it; later ones are only owned.
    if (mayBeMain && !FMainForm) FMainForm = form;
}

void TApplication::Run()
{
    if (!FMainForm || !qApp) return;
    // The flag lets a Terminate called while the main form is being shown skip the event loop.
    FTerminated = false;
    FMainForm->show();
    if (!FTerminated) QApplication::exec();
}

void TApplication::Terminate()
{
    FTerminated = true;
    if (qApp) QCoreApplication::quit();
}

void TApplication::DestroyForms()
{
    while (!FForms.empty()) {
        // The entry is taken off the list before the form is deleted, and the owner's reference is
        // cleared only after the delete.
        OwnedForm owned = std::move(FForms.back());
        FForms.pop_back();
        if (owned.Form == FMainForm) FMainForm = nullptr;
        delete owned.Form;
        owned.ClearReference();
    }
    FMainForm = nullptr;
}

void TApplication::DoIdle()
{
    // Guards against a nested call while the handler runs, as an event loop run inside it would
    // bring.
    if (FInIdle || !OnIdle) return;
    FInIdle = true;
    // The handler sets done to false to ask for more; waking the dispatcher then keeps the loop
    // from blocking, so aboutToBlock comes again soon.
    bool done = true;
    try {
        // A copy: the handler may replace or clear the event while it runs.
        const auto handler = OnIdle.Handler;
        handler(FHandle.get(), done);
    } catch (const Exception& e) {
        ShowException(e);
    }
    FInIdle = false;
    if (!done)
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags)
{
    return ShowMessageBox(text, caption, flags);
}

void TApplication::ShowException(const Exception& e)
{
    // Shown with the application's title as caption, an OK button and the stop icon.
    ShowMessageBox(e.Message(), Title(), MB_OK | MB_ICONSTOP);
}
