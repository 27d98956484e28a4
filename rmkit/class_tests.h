#pragma once
// What kind of 3D object an interface stands for, told by its class name or by the interface
// it answers. A null object is of no class; an exception raised by the query (such as
// std::bad_alloc from an object that ran out of memory) passes on to the caller.

#include "platform/rm/interface/object.h"

// True when the object's class name is exactly className (case counts).
bool IsOfClass(IDirect3DRMObject* object, const char* className);

bool IsFrame(IDirect3DRMObject* object);    // "Frame"
bool IsFace(IDirect3DRMObject* object);     // "Face"
bool IsMesh(IDirect3DRMObject* object);     // "Mesh"
bool IsBuilder(IDirect3DRMObject* object);  // "Builder"
bool IsTexture(IDirect3DRMObject* object);  // "Texture"
bool IsLight(IDirect3DRMObject* object);    // "Light"
bool IsShadow(IDirect3DRMObject* object);   // "Shadow"

// True when the object answers the visual interface (what a frame can show).
bool IsVisual(IDirect3DRMObject* object);
