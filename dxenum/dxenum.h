#pragma once
// The enumeration module: Direct3D devices, display drivers, display modes and the
// diagnostic listing of retained-mode objects.

#include "dxenum/d3d_device_list.h"
#include "dxenum/dd_driver_list.h"
#include "dxenum/mode_list.h"
#include "dxenum/rm_objects.h"
