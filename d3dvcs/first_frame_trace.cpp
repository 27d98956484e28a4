/*
 * Writes the first-frame trace line once per view when the environment asks for it.
 * TraceFirstFrame attaches a watcher owned by the view; the watcher filters the view's paint
 * events and, at the first one that comes while the window is exposed and the device has drawn
 * triangles, sends the timestamped line to the trace output, then unhooks and deletes itself.
 */
#include "d3dvcs/first_frame_trace.h"

#include "d3dvcs/d3d_view.h"
#include "platform/sys/trace.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <charconv>
#include <chrono>
#include <cstdlib>

std::string FirstFrameLine(double epochSeconds)
{
    char seconds[48];
    // to_chars ignores the locale, so the point is always '.': 12.5 gives "first frame 12.500000".
    const auto end = std::to_chars(seconds, seconds + sizeof seconds, epochSeconds, std::chars_format::fixed, 6).ptr;
    return "first frame " + std::string(seconds, end) + "\n";
}

namespace {

// Watches the view's paint events until one shows a drawn picture on the display, then goes.
class FirstFrameWatch final : public QObject {
public:
    // Parented to the view, so it is deleted with it if no frame is ever traced.
    explicit FirstFrameWatch(TD3dView* view) : QObject(view), FView(view) { view->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Paints before anything is drawn are passed over.
        if (watched == FView && event->type() == QEvent::Paint && Exposed() && FView->IRMDevice &&
            FView->IRMDevice->GetTrianglesDrawn() > 0) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            OutputDebugString(FirstFrameLine(std::chrono::duration<double>(now).count()));
            FView->removeEventFilter(this);
            deleteLater();
        }
        // The event is never consumed: the view still paints.
        return false;
    }

private:
    // Whether the window is on the display: paints before that are never seen.
    bool Exposed() const
    {
        const QWindow* window = FView->window()->windowHandle();
        return window && window->isExposed();
    }

    QPointer<TD3dView> FView;
};

}  // namespace

void TraceFirstFrame(TD3dView* view)
{
    const char* wanted = std::getenv("ZTARN_TRACE_FIRST_FRAME");
    // An empty value counts as unset.
    if (view && wanted && *wanted) new FirstFrameWatch(view);
}
