#pragma once
// The Direct3D options dialog: edits the game's live device and its viewports while the game
// goes on. Every change goes to the device at once, one frame is rendered and every page is
// read back from the device; Cancel puts back what the device had when the dialog became
// active, Save writes the settings to the INI file beside the executable. Its member functions
// are split by role:
//   setup_form.cpp           construction, life cycle, device look-up and the refresh
//   setup_form_layout.cpp    the form, the page control, the buttons and the four pages
//   device_page.cpp          the page "RM Device"
//   viewport_page.cpp        the page "RM Viewports"
//   render_state_page.cpp    the page "Render State"
//   drivers_page.cpp         the page "Drivers" and the driver switch
//   setup_persistence.cpp    the Cancel record, OK, Cancel, Save and the INI file

#include "platform/rm/interface/d3d_device.h"
#include "platform/rm/interface/rm.h"
#include "platform/ui/form.h"
#include "platform/ui/up_down.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class TBevel;
class TButton;
class TCheckBox;
class TComboBox;
class TD3dView;
class TEdit;
class TLabel;
class TListBox;
class TMemo;
class TPageControl;
class TRadioButton;
class TTabSheet;
struct TVportData;

class TSetupForm : public TForm {
    Q_OBJECT
public:
    explicit TSetupForm(QWidget* Owner);
    ~TSetupForm() override;

    // The form.
    TPageControl* PageControl = nullptr;
    TTabSheet* tsRMDevice = nullptr;
    TTabSheet* tsRMViewports = nullptr;
    TTabSheet* tsRenderState = nullptr;
    TTabSheet* tsDrivers = nullptr;
    TButton* btnCancel = nullptr;
    TButton* btnSave = nullptr;
    TButton* btnOk = nullptr;

    // Page "RM Device".
    TLabel* laBufferCount = nullptr;
    TLabel* laBufs = nullptr;
    TLabel* laTrianglesDrawn = nullptr;
    TLabel* laTrigs = nullptr;
    TLabel* laWidth1 = nullptr;
    TLabel* laWidth = nullptr;
    TLabel* laHeight1 = nullptr;
    TLabel* laHeight = nullptr;
    TLabel* laVports1 = nullptr;
    TLabel* laVports = nullptr;
    TLabel* laWireframeOptions = nullptr;
    TCheckBox* cbCull = nullptr;
    TCheckBox* cbHide = nullptr;
    TLabel* laColorModel = nullptr;
    TRadioButton* rbMono = nullptr;
    TRadioButton* rbRGB = nullptr;
    TCheckBox* cbDither = nullptr;
    TLabel* laShades = nullptr;
    TLabel* laShd = nullptr;
    TUpDown* udShades = nullptr;
    TLabel* laShadeMode = nullptr;
    TComboBox* ShadeCombo = nullptr;
    TLabel* laLightMode = nullptr;
    TComboBox* LightCombo = nullptr;
    TLabel* laFillMode = nullptr;
    TComboBox* FillCombo = nullptr;
    TLabel* laQuality = nullptr;
    TComboBox* QualityCombo = nullptr;
    TLabel* laTexture = nullptr;
    TComboBox* TextureCombo = nullptr;

    // Page "RM Viewports".
    TLabel* laViewport = nullptr;
    TListBox* lbVports = nullptr;
    TLabel* laXOffset1 = nullptr;
    TLabel* laXOffset = nullptr;
    TLabel* laYOffset1 = nullptr;
    TLabel* laYOffset = nullptr;
    TLabel* laVWidth1 = nullptr;
    TLabel* laVWidth = nullptr;
    TLabel* laVHeight1 = nullptr;
    TLabel* laVHeight = nullptr;
    TLabel* laProjection = nullptr;
    TRadioButton* rbPerspective = nullptr;
    TRadioButton* rbOrthographic = nullptr;
    TCheckBox* cbScale = nullptr;
    TLabel* laBack = nullptr;
    TEdit* edBack = nullptr;
    TLabel* laFront = nullptr;
    TEdit* edFront = nullptr;
    TLabel* laField = nullptr;
    TEdit* edField = nullptr;
    TLabel* laPlane = nullptr;
    TLabel* laLeft = nullptr;
    TEdit* edLeft = nullptr;
    TLabel* laRight = nullptr;
    TEdit* edRight = nullptr;
    TLabel* laBottom = nullptr;
    TEdit* edBottom = nullptr;
    TLabel* laTop = nullptr;
    TEdit* edTop = nullptr;

    // Page "Render State": the offered states with their values, and the composed list, kept
    // for the whole run.
    TBevel* Bevel1 = nullptr;
    TComboBox* RSTypeCombo = nullptr;
    TComboBox* RSValCombo = nullptr;
    TButton* btnAdd = nullptr;
    TButton* btnDelete = nullptr;
    TButton* btnExec = nullptr;
    TListBox* lbRS = nullptr;

    // Page "Drivers": the machine's 3D devices and the description of the one shown.
    TListBox* lbDrivers = nullptr;
    TMemo* DriversMemo = nullptr;

    // The game's view whose device the dialog edits; set by the game form before showing it.
    // Not owned; used only to switch drivers.
    TD3dView* View = nullptr;

    // Form events (setup_form.cpp).
    void FormActivate(QObject* Sender);
    void FormHide(QObject* Sender);

    // Page "RM Device" (device_page.cpp).
    void cbDitherClick(QObject* Sender);
    void udShadesClick(QObject* Sender, TUDBtnType Button);
    void QualityComboClick(QObject* Sender);
    void ShadeComboClick(QObject* Sender);
    void LightComboClick(QObject* Sender);
    void FillComboClick(QObject* Sender);
    void TextureComboClick(QObject* Sender);

    // Page "RM Viewports" (viewport_page.cpp).
    void lbVportsClick(QObject* Sender);
    void AnyVportClick(QObject* Sender);
    void VPortKeyPress(QObject* Sender, char& Key);
    void AnyPlaneKeyPress(QObject* Sender, char& Key);

    // Page "Render State" (render_state_page.cpp).
    void RSTypeComboClick(QObject* Sender);
    void btnAddClick(QObject* Sender);
    void btnDeleteClick(QObject* Sender);
    void btnExecClick(QObject* Sender);

    // Page "Drivers" (drivers_page.cpp).
    void lbDriversClick(QObject* Sender);
    void lbDriversDblClick(QObject* Sender);
    void lbDriversKeyDown(QObject* Sender, int Key, TShiftState Shift);

    // Buttons (setup_persistence.cpp).
    void btnOkClick(QObject* Sender);
    void btnCancelClick(QObject* Sender);
    void btnSaveClick(QObject* Sender);

    // Builds the pages and buttons if they are not built yet. The dialog is made at start-up but
    // opened rarely, so its controls (and the widget code and fonts they load) wait for its first
    // showing, which calls this; until then every control pointer is null.
    void EnsureControls();

    // The INI file Save writes: the executable's path with ".ini" unless set otherwise.
    QString IniFileName() const { return FIniFileName; }
    void SetIniFileName(const QString& fileName) { FIniFileName = fileName; }

protected:
    void setVisible(bool visible) override;

private:
    // Layout (setup_form_layout.cpp): the window itself, then its controls.
    void SetUpWindow();
    void CreateControls();
    void CreateDevicePage();
    void CreateViewportPage();
    void CreateRenderStatePage();
    void CreateDriversPage();

    // Life cycle and refresh (setup_form.cpp).
    void BeginEdit();
    void DropDevice();
    void AcquireDevice();
    void RefreshPages();
    void ReadDeviceCaps();
    void RedrawScene();
    void MarkChanged();
    static void SelectComboItem(TComboBox* Combo, const QString& Text);
    static bool IsComboItemSelected(TComboBox* Combo, const QString& Text);

    // Device page (device_page.cpp): steps of the refresh that fill the page from the device,
    // and the end of every change on it.
    void ShowDevice();
    void ChangeTail();
    // Sets the part `Mask` of the render quality to the item selected in `Combo` ("UNKNOWN"
    // keeps it), then the change tail.
    void SetQualityField(TComboBox* Combo, D3DRMRENDERQUALITY Mask,
                         const std::vector<std::pair<const char*, D3DRMRENDERQUALITY>>& Items);

    // Viewport page (viewport_page.cpp).
    void FillViewportList();
    void ShowViewport();
    // FVport from the selected item; false when the list is empty or the item has none.
    bool TakeSelectedViewport();

    // Render-state page (render_state_page.cpp): the offered states, each item of RSTypeCombo
    // carrying its value list.
    void BuildRenderStateTable();
    void FreeRenderStateTable();

    // Drivers page (drivers_page.cpp).
    void FillDriverList();
    // Deletes the driver text lists and empties lbDrivers.
    void FreeDriverTexts();

    // Cancel record and INI file (setup_persistence.cpp).
    void TakeSnapshot();
    void RestoreSnapshot();
    void FreeSavedViewports();
    void WriteIniFile();

    bool FUpdating = false;             // RefreshPages fills the controls: clicks do nothing
    BOOL FSavedDither = FALSE;          // Cancel record: dither flag
    DWORD FSavedShades = 0;             // Cancel record: number of shades
    std::vector<std::unique_ptr<TVportData>> FSavedViewports;  // Cancel record: viewports
    IDirect3DRM* FRM = nullptr;                 // counted; from the constructor to the destructor
    IDirect3DDevice* FD3DDevice = nullptr;      // counted; the immediate-mode device under FRMDevice
    IDirect3DRMDevice* FRMDevice = nullptr;     // counted; the device edited, null when none
    IDirect3DRMViewport* FVport = nullptr;      // borrowed; the viewport selected on its page
    D3DDEVICEDESC FDeviceDesc{};                // description of FD3DDevice
    D3DRMTEXTUREQUALITY FSavedTexQuality = D3DRMTEXTURE_NEAREST;  // Cancel record: texture quality
    D3DRMRENDERQUALITY FSavedQuality = 0;                         // Cancel record: render quality
    // True from the activation that starts an edit until the dialog hides: a later activation
    // (after a message box of the dialog's own) keeps the record and the page in front.
    bool FEditing = false;
    std::vector<std::unique_ptr<QStringList>> FRSValueLists;  // attached to RSTypeCombo's items
    std::vector<std::unique_ptr<QStringList>> FDriverTexts;   // attached to lbDrivers' items
    QString FIniFileName;
};

extern TSetupForm* SetupForm;
