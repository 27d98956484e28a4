#include "viewer/viewer_startup.h"

#include "d3dvcs/first_frame_trace.h"
#include "platform/sys/file_replace.h"
#include "platform/ui/application.h"
#include "platform/ui/display_check.h"
#include "platform/ui/qt_application.h"
#include "viewer/viewer_form.h"
#include "viewer/viewer_icon.h"

#include <QTimer>

#include <cstdio>
#include <memory>

int RunViewer(int& argc, char** argv)
{
    // First of all: even the first warning, on a standard error sent to a file, is a write.
    IgnoreFileSizeLimitSignal();
    if (!DisplayConfigured()) {
        std::fprintf(stderr,
            "ztarn-view: no display found (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are "
            "unset); start it on a virtual one with: xvfb-run -a ztarn-view FILE.x\n");
        return 1;
    }
    std::unique_ptr<QApplication> ownApplication;
    if (!qApp) ownApplication = std::make_unique<TQtApplication>(argc, argv);  // takes its own options out of argv
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Z-Tarn Viewer"));
    Application->SetIcon(MakeViewerIcon());
    try {
        Application->CreateForm(ViewerForm);
        // The options dialog (SetupForm) is made when Ctrl+S first asks for it.
        TraceFirstFrame(ViewerForm->D3dView);
        if (argc > 1 && argv[1]) {
            // Once the window is up: the load shows its progress in it and can be cancelled.
            QTimer::singleShot(0, ViewerForm, [path = QString::fromLocal8Bit(argv[1])] { ViewerForm->OpenFile(path); });
        }
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    Application->DestroyForms();
    return 0;
}
