#pragma once
// The texts of the driver list: for each enumerated Direct3D device its item text and the
// lines that describe it (description, GUID text, colour model, cull and shading operations),
// and the GUID read back from a shown description.

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "dxenum/d3d_device_list.h"

// The lines describing one device; guidText (its list item text) is the second line.
QStringList DriverTextLines(const TD3DDesc& desc, const QString& guidText);

// The device's name, with " [Current]" when its colour model is the current device's.
QString DriverItemText(const TD3DDesc& desc, D3DCOLORMODEL currentColorModel);

struct TDriverEntry {
    QString ItemText;
    QStringList Lines;
};

// One entry per listed device that has a record, in list order; none for a null list.
std::vector<TDriverEntry> DriverEntries(const TD3DDescList* devices, D3DCOLORMODEL currentColorModel);

// The GUID in the second of the shown description lines; nothing when that line is missing
// or is not a GUID text.
std::optional<GUID> DriverGuidFromLines(const QStringList& lines);
