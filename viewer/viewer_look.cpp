/*
 * Supplies the viewer's look: its background colour, a 0.4 grey ambient level, a 0.75 directional
 * headlight attached to the camera, and Gouraud quality on the device.
 */
#include "viewer/viewer_look.h"

QColor ViewerBackground() { return QColor(46, 50, 58); }

void SetUpViewerLights(IDirect3DRM* rm, IDirect3DRMLight* ambient, IDirect3DRMFrame* camera,
    rm::RefPtr<IDirect3DRMLight>* headlight)
{
    if (ambient) ambient->SetColorRGB(0.4f, 0.4f, 0.4f);
    if (rm && camera && headlight
        && SUCCEEDED(rm->CreateLightRGB(D3DRMLIGHT_DIRECTIONAL, 0.75f, 0.75f, 0.75f, headlight->put())))
        camera->AddLight(headlight->get());
}

void SetUpViewerDevice(IDirect3DRMDevice* device)
{
    if (device) device->SetQuality(D3DRMRENDER_GOURAUD);
}
