/*
 * Traces a listing of the retained-mode objects: EnumRMObjects brackets the library's object
 * enumeration between a start line and a finish line, and the callback traces one Found line for
 * each object it is handed.
 */
#include "dxenum/rm_objects.h"

#include <string>

#include "dxenum/dx_trace.h"
#include "rmkit/object_names.h"

namespace {
constexpr int kFoundLine = 162;
constexpr int kStartLine = 168;
constexpr int kFinishLine = 170;

// A class or name lookup that gives null becomes empty text, so the Found line is still built and
// traced.
const char* Text(const char* s) { return s ? s : ""; }
}  // namespace

void EnumRMObjectsCallback(IDirect3DRMObject* object, void* /*context*/)
{
    std::string line = std::string("Found ") + Text(ObjectClassName(object));
    line += ' ';
    line += Text(ObjectName(object));
    DXTrace(TDXTraceKind::Trace, kFoundLine, line);
}

void EnumRMObjects(IDirect3DRM* rm)
{
    if (!rm)
        return;
    DXTrace(TDXTraceKind::Trace, kStartLine, "Starting enumerating RM objects:");
    rm->EnumerateObjects(EnumRMObjectsCallback, nullptr);
    DXTrace(TDXTraceKind::Trace, kFinishLine, "Finished enumerating RM objects:");
}
