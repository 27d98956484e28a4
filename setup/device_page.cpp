// The page "RM Device": figures of the device, dithering, shades, render quality (as a preset
// or as its shade, light and fill parts) and texture quality.
#include "setup/setup_form.h"

#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"

#include <array>
#include <utility>

namespace {

// The render quality's three parts as bit ranges: shade in the low three bits, light in the next
// three, fill in the three above; ShowDevice and SetQualityField read and change one part through
// its mask.
constexpr D3DRMRENDERQUALITY kShadeMask = 0x7;
constexpr D3DRMRENDERQUALITY kLightMask = 0x38;
constexpr D3DRMRENDERQUALITY kFillMask = 0x1C0;

// The presets of "Quality:", in list order.
constexpr std::array<std::pair<const char*, D3DRMRENDERQUALITY>, 5> kQualityPresets{{
    {"WIREFRAME", 0x40}, {"UNLITFLAT", 0x80}, {"FLAT", 0x88}, {"GOURAUD", 0x89}, {"PHONG", 0x8A}}};

// The items of one part of the render quality with that part's value.
using TQualityField = std::vector<std::pair<const char*, D3DRMRENDERQUALITY>>;
// Each preset is a combination of the three parts: GOURAUD 0x89 masks to shade 1 (GOURAUD), light
// 8 (ON) and fill 0x80 (SOLID).
const TQualityField kShadeItems{{"FLAT", 0}, {"GOURAUD", 1}, {"PHONG", 2}};
const TQualityField kLightItems{{"OFF", 0}, {"ON", 8}};
const TQualityField kFillItems{{"POINTS", 0}, {"WIREFRAME", 0x40}, {"SOLID", 0x80}};

constexpr std::array<const char*, 6> kTextureItems{"NEAREST",  "LINEAR",           "MIPNEAREST",
                                                   "MIPLINEAR", "LINEARMIPNEAREST", "LINEARMIPLINEAR"};

QString Decimal(long long value) { return QString::number(value); }

}  // namespace

// Steps of the refresh that fill the page from the device.
void TSetupForm::ShowDevice()
{
    laBufs->SetCaption(Decimal(FRMDevice->GetBufferCount()));
    laTrigs->SetCaption(Decimal(FRMDevice->GetTrianglesDrawn()));
    laWidth->SetCaption(Decimal(FRMDevice->GetWidth()));
    laHeight->SetCaption(Decimal(FRMDevice->GetHeight()));
    IDirect3DRMViewportArray* viewports = nullptr;
    FRMDevice->GetViewports(&viewports);
    // The viewport count is shown only when the array is returned; otherwise the label keeps its
    // previous caption. The array is released here.
    if (viewports) {
        laVports->SetCaption(Decimal(viewports->GetSize()));
        viewports->Release();
    }

    const DWORD wireframe = FRMDevice->GetWireframeOptions();
    cbCull->SetChecked((wireframe & D3DRMWIREFRAME_CULL) != 0);
    cbHide->SetChecked((wireframe & D3DRMWIREFRAME_HIDDENLINE) != 0);
    const D3DCOLORMODEL colorModel = FRMDevice->GetColorModel();
    rbMono->SetChecked(colorModel == D3DCOLOR_MONO);
    rbRGB->SetChecked(colorModel == D3DCOLOR_RGB);
    cbDither->SetChecked(FRMDevice->GetDither() != 0);
    laShd->SetCaption(Decimal(FRMDevice->GetShades()));

    const D3DRMRENDERQUALITY q = FRMDevice->GetQuality();
    // UNKNOWN is selected first and replaced only by an exact match, so a quality that equals no
    // preset, for example 0x8B, leaves UNKNOWN showing.
    SelectComboItem(QualityCombo, QStringLiteral("UNKNOWN"));
    for (const auto& [item, value] : kQualityPresets)
        if (q == value) SelectComboItem(QualityCombo, QString::fromLatin1(item));
    const struct {
        TComboBox* Combo;
        D3DRMRENDERQUALITY Mask;
        const TQualityField& Items;
    } fields[] = {{ShadeCombo, kShadeMask, kShadeItems}, {LightCombo, kLightMask, kLightItems},
                  {FillCombo, kFillMask, kFillItems}};
    // Each part is matched on its own masked bits, so a quality that matches no preset can still
    // show all three parts.
    for (const auto& field : fields) {
        SelectComboItem(field.Combo, QStringLiteral("UNKNOWN"));
        for (const auto& [item, value] : field.Items)
            if ((q & field.Mask) == value) SelectComboItem(field.Combo, QString::fromLatin1(item));
    }

    const D3DRMTEXTUREQUALITY t = FRMDevice->GetTextureQuality();
    SelectComboItem(TextureCombo, QStringLiteral("UNKNOWN"));
    // The texture quality is used as an index into kTextureItems; values outside its six entries
    // keep UNKNOWN.
    if (t >= 0 && t < static_cast<int>(kTextureItems.size()))
        SelectComboItem(TextureCombo, QString::fromLatin1(kTextureItems[static_cast<std::size_t>(t)]));
}

// Common end of every change: redraw with the new device settings, refresh the pages, then mark
// the setup as changed.
void TSetupForm::ChangeTail()
{
    RedrawScene();
    RefreshPages();
    MarkChanged();
}

void TSetupForm::cbDitherClick(QObject*)
{
    // Handlers do nothing while FUpdating is set or when there is no device.
    if (!FRMDevice || FUpdating) return;
    FRMDevice->SetDither(cbDither->Checked() ? TRUE : FALSE);
    ChangeTail();
}

void TSetupForm::udShadesClick(QObject*, TUDBtnType Button)
{
    if (!FRMDevice) return;
    // The shade count is read back from the label ShowDevice filled, then doubled while below 4096
    // or halved from 4 up: 2048 becomes 4096, 4 becomes 2, and 2 stays 2.
    DWORD n = laShd->Caption().toUInt();
    if (Button == TUDBtnType::btNext && n < 4096) n *= 2;
    if (Button == TUDBtnType::btPrev && n >= 4) n /= 2;
    FRMDevice->SetShades(n);
    ChangeTail();
}

void TSetupForm::QualityComboClick(QObject*)
{
    if (!FRMDevice || FUpdating) return;
    // When no preset is selected, as with UNKNOWN, the quality stays as it was but ChangeTail
    // still runs.
    for (const auto& [item, value] : kQualityPresets)
        if (IsComboItemSelected(QualityCombo, QString::fromLatin1(item))) {
            FRMDevice->SetQuality(value);
            break;
        }
    ChangeTail();
}

void TSetupForm::SetQualityField(TComboBox* Combo, D3DRMRENDERQUALITY Mask, const TQualityField& Items)
{
    if (!FRMDevice || FUpdating) return;
    D3DRMRENDERQUALITY q = FRMDevice->GetQuality();
    for (const auto& [item, value] : Items)
        if (IsComboItemSelected(Combo, QString::fromLatin1(item))) {
            // Only this part's bits are replaced: from GOURAUD 0x89, choosing PHONG gives (0x89 &
            // ~0x7) | 2 = 0x8A, which is the PHONG preset.
            q = (q & ~Mask) | value;
            break;
        }
    FRMDevice->SetQuality(q);
    ChangeTail();
}

void TSetupForm::ShadeComboClick(QObject*) { SetQualityField(ShadeCombo, kShadeMask, kShadeItems); }

void TSetupForm::LightComboClick(QObject*) { SetQualityField(LightCombo, kLightMask, kLightItems); }

void TSetupForm::FillComboClick(QObject*) { SetQualityField(FillCombo, kFillMask, kFillItems); }

void TSetupForm::TextureComboClick(QObject*)
{
    if (!FRMDevice || FUpdating) return;
    // The selected item's index is the texture quality value, the inverse of the lookup in
    // ShowDevice.
    for (std::size_t i = 0; i < kTextureItems.size(); ++i)
        if (IsComboItemSelected(TextureCombo, QString::fromLatin1(kTextureItems[i]))) {
            FRMDevice->SetTextureQuality(static_cast<D3DRMTEXTUREQUALITY>(i));
            break;
        }
    ChangeTail();
}
