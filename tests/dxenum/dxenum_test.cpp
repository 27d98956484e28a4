// The enumeration module: device, driver and mode lists and the object listing's trace lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dxenum/dxenum.h"
#include "platform/rm/interface/ref_ptr.h"
#include "platform/sys/trace.h"

namespace {

using rm::RefPtr;

// Collects each item's Text in list order.
std::vector<std::string> Texts(const auto& list)
{
    std::vector<std::string> texts;
    for (const auto& item : list)
        texts.push_back(item.Text);
    return texts;
}

TEST(D3DDeviceList, EnumerationListsEachDeviceUnderItsGuidTextAndClearingEmptiesIt)
{
    // D3DDeviceList is shared across tests, so it is emptied first for the counts to start at
    // zero.
    ClearD3DDeviceList();
    D3DDEVICEDESC hardware, emulation;
    emulation.dcmColorModel = D3DCOLOR_RGB;
    emulation.dwFlags = D3DDD_TRICAPS;
    GUID soft{0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    char description[] = "soft description", name[] = "Soft";
    // A return of 1 keeps the enumeration going.
    EXPECT_EQ(EnumD3DDevicesCallback(&soft, description, name, &hardware, &emulation, nullptr), 1);
    // Giving the hardware description a colour model makes the next device count as hardware,
    // listed with that description rather than the emulation one.
    hardware.dcmColorModel = D3DCOLOR_MONO;
    hardware.dwDeviceRenderBitDepth = DDBD_16;
    GUID hard{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(EnumD3DDevicesCallback(&hard, description, name, &hardware, &emulation, nullptr), 1);

    ASSERT_EQ(D3DDeviceList->Count(), 2u);
    // The key is the GUID in braces as 8-4-4-4-12 upper-case hex; the first two Data4 bytes form
    // the fourth group.
    EXPECT_EQ(D3DDeviceList->Strings(0), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    const TD3DDesc* first = D3DDeviceList->Objects(0);
    EXPECT_FALSE(first->Hardware);
    EXPECT_EQ(first->Guid, soft);
    EXPECT_EQ(first->Description, "soft description");
    EXPECT_EQ(first->Name, "Soft");
    EXPECT_EQ(first->DeviceDesc.dcmColorModel, D3DCOLOR_RGB) << "the emulation description";
    const TD3DDesc* second = D3DDeviceList->Objects(1);
    EXPECT_TRUE(second->Hardware);
    EXPECT_EQ(second->DeviceDesc.dcmColorModel, D3DCOLOR_MONO) << "the hardware description";
    EXPECT_EQ(second->DeviceDesc.dwDeviceRenderBitDepth, DDBD_16);

    ClearD3DDeviceList();
    EXPECT_EQ(D3DDeviceList->Count(), 0u);
}

TEST(D3DDeviceList, EnumeratingTheDisplayFindsTheSoftwareDriversAnew)
{
    ClearD3DDeviceList();
    char description[] = "stale", name[] = "stale";
    GUID stale{7};
    // Null descriptions must not crash the callback. The entry it may add has to vanish once the
    // real enumeration runs.
    EnumD3DDevicesCallback(&stale, description, name, nullptr, nullptr, nullptr);
    ASSERT_TRUE(EnumerateD3DDevices());
    ASSERT_EQ(D3DDeviceList->Count(), 2u) << "the stale entry is gone";
    // Two software devices come back, RGB first and then MONO.
    EXPECT_EQ(D3DDeviceList->Objects(0)->DeviceDesc.dcmColorModel, D3DCOLOR_RGB);
    EXPECT_EQ(D3DDeviceList->Objects(1)->DeviceDesc.dcmColorModel, D3DCOLOR_MONO);
    for (const auto& item : *D3DDeviceList) {
        EXPECT_EQ(item.Text, GuidToString(item.Object->Guid));
        EXPECT_FALSE(item.Object->Hardware);
    }
}

TEST(DDDriverList, PrimaryDriverIsListedUnderAnEmptyTextAndAFailingDriverIsWarnedAbout)
{
    ClearDDDriverList();
    TraceCapture trace;
    // The primary driver arrives with a null GUID, so its Guid stays empty and its key is the
    // empty string.
    ASSERT_EQ(DirectDrawEnumerate(EnumDDDriversCallback, nullptr), DD_OK);
    ASSERT_EQ(DDDriverList->Count(), 1u);
    EXPECT_EQ(DDDriverList->Strings(0), "");
    const TDDDesc* primary = DDDriverList->Objects(0);
    EXPECT_FALSE(primary->Guid.has_value());
    EXPECT_FALSE(primary->Name.empty());
    // Both caps records come back with dwSize set, showing they were filled.
    EXPECT_EQ(primary->DriverCaps.dwSize, sizeof(DDCAPS));
    EXPECT_TRUE(primary->DriverCaps.dwCaps & DDCAPS_BLT);
    EXPECT_EQ(primary->HelCaps.dwSize, sizeof(DDCAPS));
    EXPECT_TRUE(trace.Lines().empty());

    GUID unknown{0xDEAD, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    char description[] = "gone", name[] = "gone";
    // DirectDrawCreate fails for this GUID. The driver is skipped with a warning, yet TRUE keeps
    // the enumeration running.
    EXPECT_EQ(EnumDDDriversCallback(&unknown, description, name, nullptr), TRUE);
    EXPECT_EQ(DDDriverList->Count(), 1u) << "skipped";
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{"Warning DXEnum 54: [Def] DirectDrawCreate failed\n\r"});
}

TEST(ModeList, ModeTexts)
{
    // The ModeX suffix goes only to 320x240 and 320x200 at 8 bits.
    EXPECT_EQ(ModeText(320, 240, 8), "320x240x8 (ModeX)");
    EXPECT_EQ(ModeText(320, 200, 8), "320x200x8 (ModeX)");
    EXPECT_EQ(ModeText(320, 200, 16), "320x200x16");
    EXPECT_EQ(ModeText(320, 480, 8), "320x480x8");
    EXPECT_EQ(ModeText(640, 480, 16), "640x480x16");
}

// Sets the size, the flags, width and height, and the RGB bit count.
DDSURFACEDESC Mode(DWORD width, DWORD height, DWORD bits)
{
    DDSURFACEDESC mode;
    mode.dwSize = sizeof mode;
    mode.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    mode.dwWidth = width;
    mode.dwHeight = height;
    mode.ddpfPixelFormat.dwRGBBitCount = bits;
    return mode;
}

// The list is cleared first. Every mode must return DDENUMRET_OK whether it is kept or not. The
// const_cast only lets the filter pass as the callback's context pointer.
std::vector<std::string> Listed(const TModeFilter* filter, std::vector<DDSURFACEDESC> modes)
{
    ClearModeList();
    for (DDSURFACEDESC& m : modes)
        EXPECT_EQ(EnumModesCallback(&m, const_cast<TModeFilter*>(filter)), DDENUMRET_OK);
    return Texts(*ModeList);
}

TEST(ModeList, HardwareDevicesTakeOnlyModesWhoseBuffersFitAndWhoseDepthTheyRender)
{
    TD3DDesc hardware;
    hardware.Hardware = true;
    hardware.DeviceDesc.dwDeviceRenderBitDepth = DDBD_16;
    TModeFilter filter;
    filter.Device = &hardware;
    filter.DriverCaps.dwVidMemFree = 2'000'000;

    // 640x480x16 needs 1,843,200 bytes for three buffers; 800x600x16 needs 2,880,000.
    EXPECT_EQ(Listed(&filter, {Mode(640, 480, 16), Mode(800, 600, 16)}), std::vector<std::string>{"640x480x16"});
    // 880,000 extra bytes make exactly 2,880,000 in all, so a mode needing exactly the memory
    // available is accepted; one byte less rejects it.
    filter.ExtraVideoMemory = 880'000;
    EXPECT_EQ(Listed(&filter, {Mode(800, 600, 16)}), std::vector<std::string>{"800x600x16"}) << "extra memory counts";
    filter.ExtraVideoMemory = 879'999;
    EXPECT_TRUE(Listed(&filter, {Mode(800, 600, 16)}).empty());

    filter.DriverCaps.dwVidMemFree = 0xFFFFFFFF;
    filter.ExtraVideoMemory = 0xFFFFFFFF;  // the sum must not wrap round
    EXPECT_EQ(Listed(&filter, {Mode(320, 200, 8), Mode(320, 200, 16), Mode(640, 480, 24), Mode(640, 480, 32),
                               Mode(640, 480, 15)}),
              (std::vector<std::string>{"320x200x16", "640x480x15"}))
        << "only 16 bits rendered; other depths are not checked";
    // 16384 x 16384 x 32 bits x 3 is a multiple of 2^32: in 32-bit arithmetic it would need nothing.
    filter.DriverCaps.dwVidMemFree = 1'000'000;
    filter.ExtraVideoMemory = 0;
    // With 32 bits rendered, memory alone decides. In bytes the mode needs 3,221,225,472, far
    // above the 1,000,000 free.
    hardware.DeviceDesc.dwDeviceRenderBitDepth = DDBD_32;
    EXPECT_TRUE(Listed(&filter, {Mode(16384, 16384, 32)}).empty());
}

TEST(ModeList, SoftwareDevicesTakeEveryModeAndNoContextTakesNone)
{
    // A software device gets no depth or memory check.
    TD3DDesc software;  // no render depths, no video memory
    TModeFilter filter;
    filter.Device = &software;
    EXPECT_EQ(Listed(&filter, {Mode(1920, 1080, 32), Mode(320, 240, 8)}),
              (std::vector<std::string>{"1920x1080x32", "320x240x8 (ModeX)"}));
    // With no filter, nothing is listed.
    EXPECT_TRUE(Listed(nullptr, {Mode(640, 480, 16)}).empty());

    // That last call still cleared the list, so the next one starts empty.
    ASSERT_EQ(ModeList->Count(), 0u);
    Listed(&filter, {Mode(800, 600, 16)});
    // Each entry keeps the parsed width, height and bit count.
    const TModeDesc* mode = ModeList->Objects(0);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->Width, 800);
    EXPECT_EQ(mode->Height, 600);
    EXPECT_EQ(mode->BitCount, 16);
}

TEST(ModeList, TheDisplaysModesComeThroughTheCallback)
{
    RefPtr<IDirectDraw> directDraw;
    ASSERT_EQ(DirectDrawCreate(nullptr, directDraw.put(), nullptr), DD_OK);
    TD3DDesc software;
    TModeFilter filter;
    filter.Device = &software;
    ClearModeList();
    // The filter goes in as the context pointer, as in Listed.
    ASSERT_EQ(directDraw->EnumDisplayModes(0, nullptr, &filter, EnumModesCallback), DD_OK);
    EXPECT_GT(ModeList->Count(), 0u);
}

TEST(RMObjects, ListingTracesEveryObjectBetweenItsStartAndFinishLines)
{
    RefPtr<IDirect3DRM> rm;
    ASSERT_EQ(Direct3DRMCreate(rm.put()), S_OK);
    RefPtr<IDirect3DRMFrame> frame, unnamed;
    ASSERT_EQ(rm->CreateFrame(nullptr, frame.put()), D3DRM_OK);
    ASSERT_EQ(rm->CreateFrame(nullptr, unnamed.put()), D3DRM_OK);
    frame->SetName("Cube");
    RefPtr<IDirect3DRMMeshBuilder> builder;
    ASSERT_EQ(rm->CreateMeshBuilder(builder.put()), D3DRM_OK);
    const std::string longName(250, 'x');
    builder->SetName(longName.c_str());

    TraceCapture trace;
    // A null interface writes no trace at all.
    EnumRMObjects(nullptr);
    EXPECT_TRUE(trace.Lines().empty());
    EnumRMObjects(rm.get());
    const auto& lines = trace.Lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "Trace DXEnum 168: [Def] Starting enumerating RM objects:\n\r");
    EXPECT_EQ(lines.back(), "Trace DXEnum 170: [Def] Finished enumerating RM objects:\n\r");
    const std::vector<std::string> found(lines.begin() + 1, lines.end() - 1);
    for (const std::string& line : found)
        EXPECT_EQ(line.rfind("Trace DXEnum 162: [Def] Found ", 0), 0u) << line;
    auto has = [&](const std::string& line) { return std::find(found.begin(), found.end(), line) != found.end(); };
    EXPECT_TRUE(has("Trace DXEnum 162: [Def] Found Frame Cube\n\r"));
    // An unnamed object still gets a line, with an empty name after the type.
    EXPECT_TRUE(has("Trace DXEnum 162: [Def] Found Frame \n\r")) << "an unnamed object";
    // The prefix is 38 characters, which leaves 217 of the 250 x's. The newline and carriage
    // return are lost in the cut.
    const std::string cut = "Trace DXEnum 162: [Def] Found Builder " + std::string(255 - 38, 'x');
    EXPECT_TRUE(has(cut)) << "a long line is cut to the buffer's 255 characters";
}

// A name longer than the name buffer once left it as it was: the object was listed under the
// name of the object listed before it.
TEST(RMObjects, AnObjectWithANameLongerThan255CharactersIsListedUnderItsOwnName)
{
    RefPtr<IDirect3DRM> rm;
    ASSERT_EQ(Direct3DRMCreate(rm.put()), S_OK);
    RefPtr<IDirect3DRMFrame> before, longNamed;
    ASSERT_EQ(rm->CreateFrame(nullptr, before.put()), D3DRM_OK);
    ASSERT_EQ(rm->CreateFrame(nullptr, longNamed.put()), D3DRM_OK);
    before->SetName("Before");
    longNamed->SetName(std::string(300, 'y').c_str());

    TraceCapture trace;
    EnumRMObjects(rm.get());
    const auto& lines = trace.Lines();
    // Exactly one line for "Before" shows the long-named frame did not take its name.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Trace DXEnum 162: [Def] Found Frame Before\n\r"), 1);
    // The prefix with "Frame " is 36 characters, which leaves 219 of the 300 y's.
    const std::string cut = "Trace DXEnum 162: [Def] Found Frame " + std::string(255 - 36, 'y');
    EXPECT_EQ(std::count(lines.begin(), lines.end(), cut), 1) << "its own name, cut with the line";
}

}  // namespace
