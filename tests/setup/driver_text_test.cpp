// The driver list's texts: the description lines of a device, the current-model mark and the
// GUID read back from shown lines.
#include <gtest/gtest.h>

#include "setup/driver_text.h"

namespace {

// kGuid and kGuidText are one GUID in binary and in brace text form, and the parsing test expects
// the text to read back as kGuid.
const GUID kGuid{0x5A3F0100u, 0x7C2B, 0x4E1D, {0x9A, 0x61, 0x52, 0x47, 0x42, 0x00, 0x00, 0x01}};
const QString kGuidText = QStringLiteral("{5A3F0100-7C2B-4E1D-9A61-524742000001}");

// Builds a descriptor holding only the GUID, description, name, colour model, validity flags and
// the triangle misc and shade caps; the name defaults to "Soft".
TD3DDesc Device(D3DCOLORMODEL model, DWORD flags, DWORD miscCaps, DWORD shadeCaps, const char* name = "Soft")
{
    TD3DDesc desc;
    desc.Guid = kGuid;
    desc.Description = "A software device";
    desc.Name = name;
    desc.DeviceDesc.dcmColorModel = model;
    desc.DeviceDesc.dwFlags = flags;
    desc.DeviceDesc.dpcTriCaps.dwMiscCaps = miscCaps;
    desc.DeviceDesc.dpcTriCaps.dwShadeCaps = shadeCaps;
    return desc;
}

TEST(DriverText, LinesFollowTheDevicesColourModelAndTriangleCapabilities)
{
    // Every result starts with the description, the GUID text given as the second argument and the
    // colour-model heading; only the tail differs per case.
    const QStringList head{QStringLiteral("A software device"), kGuidText, QStringLiteral("Color Model:")};
    // In the first case only the cull bits of the misc caps are listed, so MASKZ is absent, and
    // the names come in alphabetical order.
    struct Case {
        TD3DDesc desc;
        QStringList tail;
    } cases[] = {
        {Device(D3DCOLOR_RGB, D3DDD_COLORMODEL | D3DDD_TRICAPS,
                D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW,
                D3DPSHADECAPS_COLORFLATRGB | D3DPSHADECAPS_COLORGOURAUDRGB),
         {"\tD3DCOLOR_RGB", "Cull operations:", "\tCULLCCW", "\tCULLCW", "\tCULLNONE", "Shading operations:",
          "\tCOLORFLATRGB", "\tCOLORGOURAUDRGB"}},
        {Device(D3DCOLOR_MONO, D3DDD_TRICAPS, D3DPMISCCAPS_CULLNONE, 0x3F),
         {"\tD3DCOLOR_MONO", "Cull operations:", "\tCULLNONE", "Shading operations:", "\tCOLORFLATMONO",
          "\tCOLORFLATRGB", "\tCOLORGOURAUDMONO", "\tCOLORGOURAUDRGB", "\tCOLORPHONGMONO", "\tCOLORPHONGRGB"}},
        // Capabilities not flagged as valid are not shown.
        {Device(D3DCOLOR_RGB, D3DDD_COLORMODEL, 0x70, 0x3F), {"\tD3DCOLOR_RGB"}},
        {Device(static_cast<D3DCOLORMODEL>(0), D3DDD_LINECAPS, 0x70, 0x3F), {}},
    };
    // The GUID line is the text passed in, not one made from the descriptor.
    for (const Case& c : cases)
        EXPECT_EQ(DriverTextLines(c.desc, kGuidText), head + c.tail);
}

TEST(DriverText, EveryDeviceOfTheCurrentColourModelIsMarked)
{
    TD3DDescList devices;
    devices.Add("{00000001-0000-0000-0000-000000000000}",
                std::make_unique<TD3DDesc>(Device(D3DCOLOR_RGB, 0, 0, 0, "Soft RGB")));
    devices.Add("{00000002-0000-0000-0000-000000000000}",
                std::make_unique<TD3DDesc>(Device(D3DCOLOR_MONO, 0, 0, 0, "Soft Mono")));
    // An entry with a null object must be dropped, which moves the later entries down by one.
    devices.Add("no record", nullptr);
    devices.Add("{00000003-0000-0000-0000-000000000000}",
                std::make_unique<TD3DDesc>(Device(D3DCOLOR_RGB, 0, 0, 0, "Other RGB")));

    const auto entries = DriverEntries(&devices, D3DCOLOR_RGB);
    ASSERT_EQ(entries.size(), 3u) << "an item without a record is left out";
    // Every device of the current model gets the "[Current]" suffix, not only the first one found.
    EXPECT_EQ(entries[0].ItemText, "Soft RGB [Current]");
    EXPECT_EQ(entries[1].ItemText, "Soft Mono");
    EXPECT_EQ(entries[2].ItemText, "Other RGB [Current]");
    // The second line of an entry is the key it was added under.
    EXPECT_EQ(entries[1].Lines.value(1), "{00000002-0000-0000-0000-000000000000}");
    EXPECT_EQ(DriverEntries(&devices, D3DCOLOR_MONO)[1].ItemText, "Soft Mono [Current]");
    // A null list and an empty list both give no entries.
    EXPECT_TRUE(DriverEntries(nullptr, D3DCOLOR_RGB).empty());
    const TD3DDescList none;
    EXPECT_TRUE(DriverEntries(&none, D3DCOLOR_RGB).empty());
}

TEST(DriverText, TheGuidIsReadFromTheSecondLineOnlyWhenItIsAGuidText)
{
    const auto lines = DriverTextLines(Device(D3DCOLOR_RGB, 0, 0, 0), kGuidText);
    EXPECT_EQ(DriverGuidFromLines(lines), kGuid);
    // Only the second line is read, and lower-case hex digits are accepted.
    EXPECT_EQ(DriverGuidFromLines({QStringLiteral("x"), kGuidText.toLower()}), kGuid);
    // Rejected: a single line, no lines, a GUID on the first line only, and a second line cut to
    // 37 characters, which drops the closing brace.
    for (const QStringList& shown : {QStringList{QStringLiteral("DriversMemo")}, QStringList{},
                                     QStringList{kGuidText, QStringLiteral("Color Model:")},
                                     QStringList{QString(), kGuidText.left(37)}})
        EXPECT_FALSE(DriverGuidFromLines(shown).has_value()) << shown.join(QLatin1Char('|')).toStdString();
}

}  // namespace
