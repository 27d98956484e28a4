/*
 * Turns the enumerated Direct3D device records into the texts of the driver list and reads a GUID
 * back from those texts. DriverEntries walks the device list and, for each record, pairs the item
 * text from DriverItemText with the description lines from DriverTextLines. DriverGuidFromLines
 * depends on DriverTextLines always putting the GUID text second.
 */
#include "setup/driver_text.h"

#include <iterator>

namespace {

// Pairs one capability bit with the word printed for it. AppendCaps scans the tables below in
// their declared order.
struct TCapText {
    DWORD Bit;
    const char* Text;
};

constexpr TCapText kCullCaps[] = {
    {D3DPMISCCAPS_CULLCCW, "CULLCCW"},
    {D3DPMISCCAPS_CULLCW, "CULLCW"},
    {D3DPMISCCAPS_CULLNONE, "CULLNONE"},
};

constexpr TCapText kShadeCaps[] = {
    {D3DPSHADECAPS_COLORFLATMONO, "COLORFLATMONO"},
    {D3DPSHADECAPS_COLORFLATRGB, "COLORFLATRGB"},
    {D3DPSHADECAPS_COLORGOURAUDMONO, "COLORGOURAUDMONO"},
    {D3DPSHADECAPS_COLORGOURAUDRGB, "COLORGOURAUDRGB"},
    {D3DPSHADECAPS_COLORPHONGMONO, "COLORPHONGMONO"},
    {D3DPSHADECAPS_COLORPHONGRGB, "COLORPHONGRGB"},
};

// One tab-indented line per capability present in flags, in table order.
template <std::size_t N>
void AppendCaps(QStringList& lines, DWORD flags, const TCapText (&table)[N])
{
    for (const TCapText& cap : table)
        if (flags & cap.Bit)
            lines << QLatin1Char('\t') + QLatin1String(cap.Text);
}

}  // namespace

QStringList DriverTextLines(const TD3DDesc& desc, const QString& guidText)
{
    const D3DDEVICEDESC& d = desc.DeviceDesc;
    QStringList lines;
    // The line order is fixed: description, GUID text, then the colour model heading.
    // DriverGuidFromLines reads index 1, so nothing may be inserted before guidText.
    lines << QString::fromLocal8Bit(desc.Description) << guidText << QStringLiteral("Color Model:");
    // A colour model other than mono or RGB leaves the "Color Model:" heading with no line under
    // it.
    if (d.dcmColorModel == D3DCOLOR_MONO)
        lines << QStringLiteral("\tD3DCOLOR_MONO");
    else if (d.dcmColorModel == D3DCOLOR_RGB)
        lines << QStringLiteral("\tD3DCOLOR_RGB");
    // Without D3DDD_TRICAPS the cull and shading sections, headings included, are left out
    // entirely.
    if (d.dwFlags & D3DDD_TRICAPS) {
        lines << QStringLiteral("Cull operations:");
        AppendCaps(lines, d.dpcTriCaps.dwMiscCaps, kCullCaps);
        lines << QStringLiteral("Shading operations:");
        AppendCaps(lines, d.dpcTriCaps.dwShadeCaps, kShadeCaps);
    }
    return lines;
}

QString DriverItemText(const TD3DDesc& desc, D3DCOLORMODEL currentColorModel)
{
    QString text = QString::fromLocal8Bit(desc.Name);
    if (desc.DeviceDesc.dcmColorModel == currentColorModel)
        text += QStringLiteral(" [Current]");
    return text;
}

std::vector<TDriverEntry> DriverEntries(const TD3DDescList* devices, D3DCOLORMODEL currentColorModel)
{
    std::vector<TDriverEntry> entries;
    if (!devices)
        return entries;
    // Items without a record are skipped, so an entry's index can differ from its item's index in
    // the device list.
    for (const auto& item : *devices)
        if (item.Object)
            entries.push_back({DriverItemText(*item.Object, currentColorModel),
                               DriverTextLines(*item.Object, QString::fromLatin1(item.Text))});
    return entries;
}

std::optional<GUID> DriverGuidFromLines(const QStringList& lines)
{
    // With fewer than two lines there is no GUID line, for example a memo holding a single
    // placeholder line.
    if (lines.size() < 2)
        return std::nullopt;
    return StringToGuid(lines[1].toStdString());
}
