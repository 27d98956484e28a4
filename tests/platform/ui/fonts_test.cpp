// The forms' font is the Liberation Sans the program carries, whatever the system offers, and
// its licence travels with it. CTest runs these tests a second time with a font configuration
// that offers no Liberation font at all (ZTARN_NO_SYSTEM_FORM_FONT is set there).
#include "platform/ui/fonts.h"

#include <QFile>
#include <QFontInfo>
#include <QRawFont>
#include <QResource>

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

namespace {

// Whether fontconfig itself offers a face of the family (the program's own faces aside).
bool SystemOffers(const QString& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(FcConfigGetCurrent(), pattern, objects);
    bool offered = false;
    if (fonts) {
        for (int i = 0; i < fonts->nfont && !offered; ++i) {
            FcChar8* file = nullptr;
            // Faces Qt registered from memory have no file on disk.
            offered = FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file &&
                      QFile::exists(QString::fromUtf8(reinterpret_cast<const char*>(file)));
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return offered;
}

TEST(FormFont, IsTheCarriedLiberationSansInEveryStyle)
{
    if (qEnvironmentVariableIsSet("ZTARN_NO_SYSTEM_FORM_FONT")) {
        ASSERT_FALSE(SystemOffers(kFormFontFamily)) << "the font configuration of this run offers Liberation Sans";
    }
    ASSERT_TRUE(RegisterFormFont());
    struct Case {
        bool Bold;
        bool Italic;
        const char* Face;
    };
    const Case cases[] = {{false, false, "LiberationSans-Regular.ttf"},
                          {true, false, "LiberationSans-Bold.ttf"},
                          {false, true, "LiberationSans-Italic.ttf"},
                          {true, true, "LiberationSans-BoldItalic.ttf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Face);
        const QFont font = MakeFont(QStringLiteral("MS Sans Serif"), -11, c.Bold, c.Italic);
        const QFontInfo used(font);
        EXPECT_EQ(used.family(), kFormFontFamily);
        EXPECT_EQ(used.bold(), c.Bold);
        EXPECT_EQ(used.italic(), c.Italic);
        EXPECT_EQ(used.pixelSize(), 11);
        // The face drawn is the carried file itself (its header, with its checksum and dates).
        const QResource carried(QStringLiteral(":/fonts/") + QLatin1String(c.Face));
        ASSERT_TRUE(carried.isValid());
        const QRawFont expected(carried.uncompressedData(), 11);
        ASSERT_TRUE(expected.isValid());
        EXPECT_EQ(QRawFont::fromFont(font).fontTable("head"), expected.fontTable("head"));
    }
}

TEST(FormFont, ItsLicenceTravelsWithIt)
{
    RegisterFormFont();
    QFile licence(QStringLiteral(":/fonts/LiberationSans-LICENSE.txt"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    const QByteArray text = licence.readAll();
    EXPECT_TRUE(text.contains("SIL Open Font License")) << text.left(200).toStdString();
    EXPECT_TRUE(text.contains("Liberation"));
}

}  // namespace
