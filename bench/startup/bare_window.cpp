// The floor for the start-up benchmark: a bare Qt Widgets window of the game form's size that
// paints its background. With ZTARN_TRACE_FIRST_FRAME set it writes the same trace line as the
// game, "first frame <seconds since the epoch>", at its first paint on the display.
#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        const QWindow* shown = windowHandle();
        if (FTraced || !shown || !shown->isExposed()) return;
        FTraced = true;
        const char* wanted = std::getenv("ZTARN_TRACE_FIRST_FRAME");
        if (!wanted || !*wanted) return;
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "first frame %.6f\n", std::chrono::duration<double>(now).count());
    }

private:
    bool FTraced = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setAutoFillBackground(true);
    window.resize(441, 317);
    window.setWindowTitle(QStringLiteral("bare"));
    window.show();
    return QApplication::exec();
}
