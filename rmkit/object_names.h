#pragma once
// Names of 3D objects. ObjectName and ObjectClassName answer zero-terminated strings in a
// 256-byte buffer of their own, overwritten by their next call: copy the first result before
// asking for a second one. WholeObjectName answers the name however long it is.

#include "platform/rm/interface/object.h"

#include <string>

// "" for a null object, else the object's name; a name longer than 255 characters is cut to
// its first 255, and a name that cannot be read gives "". Null if the query raised an
// exception (running out of memory is no failed query: std::bad_alloc passes on).
const char* ObjectName(IDirect3DRMObject* object);
// The same for the class name ("Frame", "Builder", ...).
const char* ObjectClassName(IDirect3DRMObject* object);

// The object's whole name, of any length; "" for a null object or a name that cannot be read.
// Exceptions of the query pass on.
std::string WholeObjectName(IDirect3DRMObject* object);
