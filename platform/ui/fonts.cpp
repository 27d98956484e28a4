#include "platform/ui/fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QResource>
#include <QStringList>

// The resource is compiled into a static library: it is registered by name.
static void InitFormFontResource() { Q_INIT_RESOURCE(form_font); }

namespace {

const char* const kFaces[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                              "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};

}  // namespace

bool RegisterFormFont()
{
    static bool tried = false;
    static bool registered = false;
    if (tried || !qGuiApp) return registered;
    tried = true;
    InitFormFontResource();
    // The system's fonts are read in first (the first text would read them anyway): faces
    // registered afterwards take the place of the system's faces of the same family and style,
    // such as an older Liberation Sans; registered before, the system's could win.
    QFontDatabase::families();
    registered = true;
    for (const char* face : kFaces) {
        // Stored uncompressed: Qt reads the font where the program carries it, without a copy.
        const QResource resource(QStringLiteral(":/fonts/") + QLatin1String(face));
        registered = QFontDatabase::addApplicationFontFromData(resource.uncompressedData()) >= 0 && registered;
    }
    return registered;
}

QFont MakeFont(const QString& family, int height, bool bold, bool italic)
{
    RegisterFormFont();
    QFont font;
    font.setFamilies(QStringList{kFormFontFamily, family});
    font.setStyleHint(QFont::SansSerif);
    if (height < 0) font.setPixelSize(-height);
    else if (height > 0) font.setPointSize(height);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
