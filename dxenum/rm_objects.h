#pragma once
// A diagnostic listing of every retained-mode object, as trace lines.

#include "platform/rm/interface/rm.h"

// Traces "Starting enumerating RM objects:", one "Found <class> <name>" line per living
// object, then "Finished enumerating RM objects:". Nothing for a null rm.
void EnumRMObjects(IDirect3DRM* rm);

// Traces the "Found" line of one object. The context is not used.
void EnumRMObjectsCallback(IDirect3DRMObject* object, void* context);
