#pragma once
// Pictures of a scene file made without a window: the file read as the viewer reads it (its
// textures found the same way), shown as the viewer shows it on opening (the same lights,
// shading and camera fit) and drawn by the 3D library into memory.

#include "viewer/scene_file.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class TScenePicture {
public:
    // A device of size pixels (each side at least 1) with the viewer's lights and settings.
    explicit TScenePicture(QSize size);
    ~TScenePicture();
    TScenePicture(const TScenePicture&) = delete;
    TScenePicture& operator=(const TScenePicture&) = delete;

    // Reads the scene file and frames it as the viewer's window does, from the view kind 1..8
    // (8 is the front view that the viewer's opening uses). False with error filled when it cannot be read.
    bool Open(const QString& path, int viewKind, TSceneFileError* error);

    // Poses the opened scene at seconds into its first animation set, as the window's player
    // shows that time (framed at rest first, as the window opens it). False when the scene
    // has no animation.
    bool PoseAt(double seconds);

    // The scene drawn on the background colour (opaque).
    QImage Render(const QColor& background);
    // The scene drawn on nothing: each pixel's coverage is its alpha (0 where no face is).
    // Drawn twice, on black and on white: a pixel that shows a fraction a of a face's colour c
    // over the background b is a*c + (1-a)*b, so the two pictures differ by 1-a.
    QImage RenderTransparent();

    // The scene's root frame once opened (a child of the picture's scene).
    IDirect3DRMFrame* SceneRoot() const;

private:
    struct TParts;
    std::unique_ptr<TParts> F;
};

// The largest picture side the command line accepts (a bound on the memory one picture takes).
constexpr int kMaxPictureSide = 8192;
