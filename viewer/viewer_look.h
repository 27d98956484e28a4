#pragma once
// How the viewer shows a scene, shared by its window and its pictures made without one: the
// background colour, the lights (a grey ambient light and a headlight on the camera, so the
// side looked at is lit) and the device's drawing settings.

#include "platform/rm/interface/ref_ptr.h"
#include "platform/rm/interface/rm.h"

#include <QColor>

// The scene's background: a dark grey-blue that light and dark models stand out on.
QColor ViewerBackground();

// Sets the scene's ambient light to the viewer's level and puts a new headlight on the camera
// (kept in headlight). Null arguments are passed over.
void SetUpViewerLights(IDirect3DRM* rm, IDirect3DRMLight* ambient, IDirect3DRMFrame* camera,
    rm::RefPtr<IDirect3DRMLight>* headlight);

// Gouraud shading. (Both sides of every face are drawn as well: files from other systems wind
// their faces either way; the window's view does that through its CullNone property.)
void SetUpViewerDevice(IDirect3DRMDevice* device);
