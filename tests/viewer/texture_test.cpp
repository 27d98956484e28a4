// Textures of a scene found beside its file whatever the case of their names, read through
// Qt's image readers, and the ones not found counted.
#include "viewer_fixture.h"

#include "platform/rm/interface/ref_ptr.h"
#include "platform/ui/status_bar.h"
#include "viewer/texture_finder.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

using rm::RefPtr;

// A one-face mesh per texture name, each face with its own textured material.
QByteArray TexturedScene(const QStringList& textures)
{
    QByteArray text = "xof 0302txt 0064\n";
    for (int i = 0; i < textures.size(); ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "Mesh Quad" + n + " {\n 4; 0;0;" + n + ";, 1;0;" + n + ";, 1;1;" + n + ";, 0;1;" + n
            + ";;\n 1; 4;0,1,2,3;;\n MeshMaterialList { 1; 1; 0;;\n  Material { 0.5;0.5;0.5;1.0;; 0.0; "
              "0.0;0.0;0.0;; "
              "0.0;0.0;0.0;;\n   TextureFilename { \""
            + textures[i].toUtf8() + "\"; }\n  }\n }\n MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n}\n";
    }
    return text;
}

// Whether the only face of the index-th mesh of root has a texture.
bool FaceTextured(IDirect3DRMFrame* root, int index)
{
    RefPtr<IDirect3DRMVisualArray> visuals;
    root->GetVisuals(visuals.put());
    RefPtr<IDirect3DRMVisual> visual;
    RefPtr<IDirect3DRMMeshBuilder> builder;
    RefPtr<IDirect3DRMFaceArray> faces;
    RefPtr<IDirect3DRMFace> face;
    RefPtr<IDirect3DRMTexture> texture;
    if (!visuals || FAILED(visuals->GetElement(static_cast<DWORD>(index), visual.put()))
        || FAILED(visual->QueryInterface(IID_IDirect3DRMMeshBuilder, reinterpret_cast<void**>(builder.put())))
        || FAILED(builder->GetFaces(faces.put())) || FAILED(faces->GetElement(0, face.put()))
        || FAILED(face->GetTexture(texture.put())))
        return false;
    return texture != nullptr;
}

void SavePicture(const QString& path, const char* format)
{
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    ASSERT_TRUE(image.save(path, format)) << path.toStdString();
}

} // namespace

TEST_F(ViewerTest, TexturesAreFoundWhateverTheirCaseAndTheMissingAndUnreadableOnesCounted)
{
    QDir(Dir.path()).mkpath(QStringLiteral("Maps"));
    QDir(Dir.path()).mkpath(QStringLiteral("folder.png"));
    SavePicture(QDir(Dir.path()).filePath("Brick.PNG"), "PNG");
    SavePicture(QDir(Dir.path()).filePath("wall.bmp"), "BMP");
    SavePicture(QDir(Dir.path()).filePath("Maps/Sky.jpg"), "JPG");
    Write("broken.png", "not a picture");
    Write("empty.png", "");
    SavePicture(QDir(Dir.path()).filePath("whole.png"), "PNG");
    QFile whole(QDir(Dir.path()).filePath("whole.png"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    Write("truncated.png", whole.readAll().left(40)); // the signature and the header, no pixels
    const QStringList names = {
        "brick.png", // only the case differs
        "C:\\\\art\\\\export\\\\WALL.BMP", // another system's folder: the name alone, beside the file
        "maps/SKY.JPG", // a folder below the scene's, any case
        "missing.png", // not there
        "broken.png", // there but no picture
        "empty.png", // there but empty
        "truncated.png", // a picture cut short
        "Folder.png", // a folder of that name
    };
    ASSERT_TRUE(Form->OpenFile(Write("textured.x", TexturedScene(names))));
    for (int face = 0; face < names.size(); ++face)
        EXPECT_EQ(FaceTextured(Form->SceneRoot(), face), face < 3) << names[face].toStdString();
    EXPECT_EQ(Form->MissingTextures(), 1);
    EXPECT_EQ(Form->UnreadableTextures(), 4);
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" | 1 texture not found, 4 unreadable"))) << Status().toStdString();
    const QString tip = Form->StatBar->toolTip();
    for (const char* line : { "missing.png: not found", "broken.png: not a picture of a known format",
             "empty.png: the file is empty", "truncated.png: the picture is truncated or damaged",
             "Folder.png: it is a folder" })
        EXPECT_TRUE(tip.contains(QString::fromUtf8(line))) << line << " in " << tip.toStdString();

    // Only unreadable ones: counted on their own.
    ASSERT_TRUE(Form->OpenFile(Write("empty.x", TexturedScene({ "empty.png" }))));
    EXPECT_TRUE(Status().endsWith(QStringLiteral(" | 1 texture unreadable"))) << Status().toStdString();
    ASSERT_TRUE(Form->OpenFile(Write("plate.x", kPlateScene)));
    EXPECT_TRUE(Form->StatBar->toolTip().isEmpty());
}

TEST_F(ViewerTest, ASceneOpenedThroughALinkFindsTheTexturesBesideTheFileItLeadsTo)
{
    // The scene and its texture in one folder, a link to the scene in another: textures are
    // found beside the link and beside the scene.
    const QDir dir(Dir.path());
    dir.mkpath(QStringLiteral("art"));
    dir.mkpath(QStringLiteral("links"));
    SavePicture(dir.filePath("art/brick.png"), "PNG");
    SavePicture(dir.filePath("links/wall.png"), "PNG");
    const QString scene = Write("art/textured.x", TexturedScene({ "brick.png", "wall.png", "missing.png" }));
    const QString link = dir.filePath("links/textured.x");
    ASSERT_TRUE(QFile::link(scene, link));
    ASSERT_TRUE(Form->OpenFile(link));
    EXPECT_TRUE(FaceTextured(Form->SceneRoot(), 0));
    EXPECT_TRUE(FaceTextured(Form->SceneRoot(), 1));
    EXPECT_FALSE(FaceTextured(Form->SceneRoot(), 2));
    EXPECT_EQ(Form->MissingTextures(), 1);
    EXPECT_EQ(TTextureFinder::SceneDirectories(link),
        QStringList({ QFileInfo(link).absolutePath(), QFileInfo(scene).canonicalPath() }));
    EXPECT_EQ(TTextureFinder::SceneDirectories(scene), QStringList({ QFileInfo(scene).absolutePath() }));
}

TEST_F(ViewerTest, SharedScenesFindTheirTexturesAndCountTheMissingOne)
{
    const QString shared = SharedScenes();
    if (shared.isEmpty()) GTEST_SKIP() << "no shared scene files at " ZTARN_SHARED_DIR "/xfiles";
    struct Case {
        const char* File;
        int Missing;
    } cases[] = {
        { "blitz_ladders.x", 0 }, // names "stone_yellow1.BMP" for stone_yellow1.bmp
        { "blitz_crate.x", 1 }, // crate02.png is not there
        { "assimp_kwxport_cube_vcolors.x", 0 }, // Windows folders before the names
        { "assimp_test_maya_cube.x", 0 }, // ".\test.png"
        { "irr_earth.x", 0 }, // JPEG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(Form->OpenFile(QDir(shared).filePath(c.File)));
        EXPECT_EQ(Form->MissingTextures(), c.Missing);
        EXPECT_EQ(Status().contains(QStringLiteral("not found")), c.Missing > 0) << Status().toStdString();
    }
}

TEST(TextureFinder, FindsTheNameBesideTheFileWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    folder.mkpath(QStringLiteral("Sub"));
    for (const char* name : { "Exact.png", "exact.PNG", "Sub/Deep.tga" }) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* Name;
        const char* Found; // relative to the folder; "" for none
    } cases[] = {
        { "Exact.png", "Exact.png" }, // an exact match wins over one in another case
        { "exact.PNG", "exact.PNG" }, { "sub\\deep.TGA", "Sub/Deep.tga" },
        { "./sub/DEEP.tga", "Sub/Deep.tga" },
        { "/elsewhere/Exact.png", "Exact.png" }, // a folder that is not there: the name alone
        { "deep.tga", "" }, // the name alone is looked for beside the file only
        { "nothing.png", "" }, { "", "" }, { "Sub", "" }, // a folder is no picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString found = TTextureFinder::FindBeside(folder, QString::fromUtf8(c.Name));
        EXPECT_EQ(found, *c.Found ? folder.filePath(QString::fromUtf8(c.Found)) : QString());
    }
}
