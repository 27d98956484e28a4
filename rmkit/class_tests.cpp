#include "rmkit/class_tests.h"

#include "platform/rm/interface/visual.h"

#include <cstring>

// The queries are not guarded: the library raises nothing that stands for an access violation
// (its calls answer failures as HRESULT values), so whatever a query throws, std::bad_alloc
// included, is the caller's to see rather than an answer of "no class".

bool IsOfClass(IDirect3DRMObject* object, const char* className)
{
    if (!object || !className)
        return false;
    char name[256] = "";
    DWORD size = sizeof name;
    if (FAILED(object->GetClassName(&size, name)))
        return false;
    return std::strcmp(name, className) == 0;
}

bool IsFrame(IDirect3DRMObject* object) { return IsOfClass(object, "Frame"); }
bool IsFace(IDirect3DRMObject* object) { return IsOfClass(object, "Face"); }
bool IsMesh(IDirect3DRMObject* object) { return IsOfClass(object, "Mesh"); }
bool IsBuilder(IDirect3DRMObject* object) { return IsOfClass(object, "Builder"); }
bool IsTexture(IDirect3DRMObject* object) { return IsOfClass(object, "Texture"); }
bool IsLight(IDirect3DRMObject* object) { return IsOfClass(object, "Light"); }
bool IsShadow(IDirect3DRMObject* object) { return IsOfClass(object, "Shadow"); }

bool IsVisual(IDirect3DRMObject* object)
{
    if (!object)
        return false;
    IDirect3DRMVisual* visual = nullptr;
    if (FAILED(object->QueryInterface(IID_IDirect3DRMVisual, reinterpret_cast<void**>(&visual))) || !visual)
        return false;
    visual->Release();
    return true;
}
