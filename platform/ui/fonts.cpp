#include "platform/ui/fonts.h"

#include <QStringList>

QFont MakeFont(const QString& family, int height, bool bold, bool italic)
{
    QFont font;
    // Liberation Sans keeps the widths of the small sans face the layouts were drawn for; the
    // wider DejaVu Sans would cut captions off.
    font.setFamilies(QStringList{family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                 QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    if (height < 0) font.setPixelSize(-height);
    else if (height > 0) font.setPointSize(height);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
