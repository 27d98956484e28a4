/*
 * Starts the program: it checks for a display, shows the splash while the forms are made, then
 * runs the message loop inside an exception guard and finally destroys the forms.
 */
#include "app/startup.h"

#include "app/app_icon.h"
#include "app/cube_form.h"
#include "d3dvcs/first_frame_trace.h"
#include "app/splash_form.h"
#include "platform/sys/file_replace.h"
#include "platform/ui/application.h"
#include "platform/ui/display_check.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/label.h"
#include "platform/ui/qt_application.h"
#include "setup/setup_form.h"

#include <memory>

bool HasDisplay(std::string& advice)
{
    if (DisplayConfigured()) return true;
    advice = "ztarn: no display found (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset); "
             "start it on a virtual one with: xvfb-run -a ./build/release/app/ztarn";
    return false;
}

void StartUp()
{
    SplashForm = new TSplashForm(nullptr);
    Application->Own(SplashForm);
    SplashForm->ProductName->setText(QStringLiteral("Z-Tarn"));
    SplashForm->Status->setText(QStringLiteral("Initializing..."));
    // No message loop runs yet: paint it once the window system shows it, and let no input through.
    SplashForm->ShowAndPaintNow();

    Application->Initialize();
    Application->SetTitle(QStringLiteral("Z-Tarn"));
    Application->CreateForm(CubeForm);
    // CreateForm can leave CubeForm null, so the view is traced only when it exists.
    if (CubeForm) TraceFirstFrame(CubeForm->D3dView);
    Application->CreateForm(SetupForm);

    SplashForm->Status->setText(QString());
    SplashForm->hide();
    SplashForm->Close();
    Application->Run();
}

int RunGuarded(const std::function<void()>& steps)
{
    try {
        steps();
    } catch (const Exception& e) {
        // Whatever is caught, the result is 0.
        if (!ClassNameIs(e, "EInvalidOp")) Application->ShowException(e);
    }
    return 0;
}

int RunApplication(int& argc, char** argv)
{
    // Save under a file-size limit then shows its failure instead of ending the game.
    IgnoreFileSizeLimitSignal();
    std::unique_ptr<QApplication> ownApplication;
    // An application made here lives in ownApplication; being declared first, it is destroyed
    // after the forms below.
    if (!qApp) ownApplication = std::make_unique<TQtApplication>(argc, argv);
    Application->SetIcon(MakeApplicationIcon());
    const int result = RunGuarded(StartUp);
    // The idle handler is cleared before the forms it works on are destroyed.
    Application->OnIdle = {};
    Application->DestroyForms();
    return result;
}
