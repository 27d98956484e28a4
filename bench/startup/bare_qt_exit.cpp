// The floor for the picture benchmark (bench/render_to_png.sh): a program linked with the
// same Qt libraries as the viewer that makes its application object and exits at once; with
// the argument "gui" it makes a graphical one on the offscreen platform instead.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "gui") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QGuiApplication application(argc, argv);
        return 0;
    }
    const QCoreApplication application(argc, argv);
    // Keeps the Widgets library linked in, as it is in the viewer.
    return QWidget::staticMetaObject.className() ? 0 : 1;
}
