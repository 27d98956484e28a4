// ztarn-view: the scene viewer's entry. Opens the first file named on the command line.
#include "d3dvcs/first_frame_trace.h"
#include "platform/ui/application.h"
#include "platform/ui/display_check.h"
#include "platform/ui/qt_application.h"
#include "viewer/viewer_form.h"
#include "viewer/viewer_icon.h"

#include <QStringList>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!DisplayConfigured()) {
        std::fprintf(stderr,
            "ztarn-view: no display found (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are "
            "unset); start it on a virtual one with: xvfb-run -a ztarn-view FILE.x\n");
        return 1;
    }
    TQtApplication qtApplication(argc, argv);
    Application->Initialize();
    Application->SetTitle(QStringLiteral("Z-Tarn Viewer"));
    Application->SetIcon(MakeViewerIcon());
    try {
        Application->CreateForm(ViewerForm);
        // The options dialog (SetupForm) is made when Ctrl+S first asks for it.
        TraceFirstFrame(ViewerForm->D3dView);
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        if (!arguments.isEmpty()) {
            // Once the window is up: the load shows its progress in it and can be cancelled.
            QTimer::singleShot(0, ViewerForm, [path = arguments.first()] { ViewerForm->OpenFile(path); });
        }
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    }
    Application->DestroyForms();
    return 0;
}
