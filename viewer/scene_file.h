#pragma once
// Reading a scene file for the viewer: the scene reader loads it into a root frame of its own
// (not yet shown), with its textures found beside the file, and says what it holds, how long
// it took, or why it could not be read.

#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"
#include "viewer/scene_stats.h"

#include <QString>
#include <QStringList>

struct TSceneFile {
    rm::RefPtr<IDirect3DRMFrame> Root; // the scene's own root frame, with no parent
    TSceneStats Stats;
    QStringList MissingTextures; // texture names for which no file was found
    QStringList UnreadableTextures; // "name: why" for each texture found but not readable
    double LoadMilliseconds = 0; // reading, building and counting
    QString Encoding; // "text", "binary", "compressed text" or "compressed binary"
};

struct TSceneFileError {
    HRESULT Result = S_OK;
    bool Cancelled = false; // the load's watcher stopped it
    QString Reason; // "line 12: number expected", "byte 340: unknown token", or why the file could not be read
};

class TLoadWatch;

// Reads the file at path into scene (through rm, not owned). Returns S_OK with scene filled,
// or the failure with error filled and scene left as it was. watch (may be null) is given
// the phases Parse, Records and Measure; the loader's progress goes to it (or to the watcher
// installed for this thread, rm::SetLoadProgressCallback). A load it cancels fails with
// error->Cancelled set.
HRESULT ReadSceneFile(
    IDirect3DRM* rm, const QString& path, TSceneFile* scene, TSceneFileError* error, TLoadWatch* watch = nullptr);
