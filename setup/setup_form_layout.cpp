// The dialog's controls: the form, the page control with its four pages, the three buttons,
// and the controls of the four pages.
#include "setup/setup_form.h"

#include "platform/ui/align.h"
#include "platform/ui/bevel.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/fonts.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/page_control.h"

#include <initializer_list>

namespace {

// The button row starts 7 below this height. With 25-high buttons it ends at 241 + 7 + 25 = 273,
// inside the 277-high client area.
constexpr int kPageControlHeight = 241;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kComboHeight = 21;
constexpr int kEditHeight = 21;
constexpr int kValueWidth = 60;  // value labels

// Creates a control on parent, gives it an object name and sets its rectangle. Every
// fixed-position control on the pages goes through this.
template <class T>
T* Make(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, width, height);
    return control;
}

// A label sized to its caption; an underlined one is a heading. With a buddy the caption's
// "&" is the buddy's access key.
TLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y,
                  QWidget* buddy = nullptr, bool underline = false)
{
    auto* label = new TLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->SetCaption(caption);
    // With a buddy, the "&" letter of the caption moves the focus to the buddy.
    if (buddy) label->setBuddy(buddy);
    // Underlined labels serve as section headings, such as "Wireframe Options:".
    if (underline) {
        QFont font = label->font();
        font.setUnderline(true);
        label->setFont(font);
    }
    // Only the position is given. adjustSize then sizes the label to the caption and font already
    // set.
    label->move(x, y);
    label->adjustSize();
    return label;
}

// A value label: shows its own name until it is first filled.
TLabel* MakeValue(QWidget* parent, const char* name, int x, int y)
{
    // Value labels have a fixed width of 60 and a height of 13.
    auto* label = Make<TLabel>(parent, name, x, y, kValueWidth, 13);
    // The caption starts out as the object name, for example "laBufs", until the page is first
    // filled.
    label->SetCaption(QString::fromLatin1(name));
    return label;
}

// A read-only figure: a caption label and its value label on one row.
struct TFigure {
    // The caption and value pointers point at the form's fields, which receive the labels created
    // here.
    TLabel** Caption;
    const char* CaptionName;
    const char* Text;
    TLabel** Value;
    const char* ValueName;
};

// Figures one below the other from `top`, captions at the left margin, values at `valueLeft`.
void MakeFigures(QWidget* page, int top, int valueLeft, std::initializer_list<TFigure> figures)
{
    // Rows are 16 apart. For example, the device figures starting at 6 land at 6, 22, 38, 54 and
    // 70.
    int y = top;
    for (const TFigure& figure : figures) {
        *figure.Caption = MakeLabel(page, figure.CaptionName, QString::fromLatin1(figure.Text), 8, y);
        *figure.Value = MakeValue(page, figure.ValueName, valueLeft, y);
        y += 16;
    }
}

template <class T>
T* MakeCaptioned(QWidget* parent, const char* name, const QString& caption, int x, int y, int width)
{
    // Check boxes and radio buttons share a height of 17 and take their caption right after
    // creation.
    auto* control = Make<T>(parent, name, x, y, width, 17);
    control->SetCaption(caption);
    return control;
}

TComboBox* MakeCombo(QWidget* parent, const char* name, int x, int y, int width, const QStringList& items)
{
    // Fills the combo with its fixed items at creation. No item is selected here.
    auto* combo = Make<TComboBox>(parent, name, x, y, width, kComboHeight);
    combo->SetItems(items);
    return combo;
}

}  // namespace

void TSetupForm::SetUpWindow()
{
    setObjectName(QStringLiteral("SetupForm"));
    // A dialog window with a fixed-size border.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    SetCaption(QStringLiteral("Direct3D Options Setup"));
    SetClientSize(322, 277);
    // Setting both the client size and the fixed size keeps the window at 322 by 277.
    setFixedSize(322, 277);
    SetScreenCenter(true);
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), -11));
}

void TSetupForm::CreateControls()
{
    // The page control spans the full client width, with the button row below it.
    PageControl = Make<TPageControl>(this, "PageControl", 0, 0, 322, kPageControlHeight);
    // The tab sheets are created in the order their tabs appear.
    tsRMDevice = new TTabSheet(PageControl, QStringLiteral("RM Device"));
    tsRMDevice->setObjectName(QStringLiteral("tsRMDevice"));
    tsRMViewports = new TTabSheet(PageControl, QStringLiteral("RM Viewports"));
    tsRMViewports->setObjectName(QStringLiteral("tsRMViewports"));
    tsRenderState = new TTabSheet(PageControl, QStringLiteral("Render State"));
    tsRenderState->setObjectName(QStringLiteral("tsRenderState"));
    tsDrivers = new TTabSheet(PageControl, QStringLiteral("Drivers"));
    tsDrivers->setObjectName(QStringLiteral("tsDrivers"));

    // Each page's controls need their tab sheet, so the pages are filled only after all four
    // sheets exist.
    CreateDevicePage();
    CreateViewportPage();
    CreateRenderStatePage();
    CreateDriversPage();
    // The device page is in front after building. FormActivate brings it to the front again at
    // each new edit.
    PageControl->SetActivePage(tsRMDevice);

    // The buttons come after the pages in the Tab order.
    const int buttonTop = kPageControlHeight + 7;
    // The buttons are 82 apart (75 wide with a 7 gap), so OK ends at 317, right-aligned in the
    // 322-wide form.
    btnCancel = Make<TButton>(this, "btnCancel", 78, buttonTop, kButtonWidth, kButtonHeight);
    btnCancel->SetCaption(QStringLiteral("&Cancel"));
    btnCancel->SetCancel(true);
    connect(btnCancel, &TButton::Click, this, &TSetupForm::btnCancelClick);
    btnSave = Make<TButton>(this, "btnSave", 160, buttonTop, kButtonWidth, kButtonHeight);
    btnSave->SetCaption(QStringLiteral("&Save"));
    connect(btnSave, &TButton::Click, this, &TSetupForm::btnSaveClick);
    btnOk = Make<TButton>(this, "btnOk", 242, buttonTop, kButtonWidth, kButtonHeight);
    btnOk->SetCaption(QStringLiteral("&OK"));
    connect(btnOk, &TButton::Click, this, &TSetupForm::btnOkClick);
}

void TSetupForm::CreateDevicePage()
{
    QWidget* page = tsRMDevice;
    // Five figures at 6 to 70, with their values at x = 110.
    MakeFigures(page, 6, 110,
                {{&laBufferCount, "laBufferCount", "Buffer Count:", &laBufs, "laBufs"},
                 {&laTrianglesDrawn, "laTrianglesDrawn", "Triangles Drawn:", &laTrigs, "laTrigs"},
                 {&laWidth1, "laWidth1", "Width:", &laWidth, "laWidth"},
                 {&laHeight1, "laHeight1", "Height:", &laHeight, "laHeight"},
                 {&laVports1, "laVports1", "Viewports:", &laVports, "laVports"}});

    // The heading at 92 sits just below the last figure row, which starts at 70 and is 13 high.
    laWireframeOptions = MakeLabel(page, "laWireframeOptions", QStringLiteral("Wireframe Options:"), 8, 92, nullptr, true);
    cbCull = MakeCaptioned<TCheckBox>(page, "cbCull", QStringLiteral("Cull"), 16, 108, 56);
    cbHide = MakeCaptioned<TCheckBox>(page, "cbHide", QStringLiteral("Hiddenline"), 76, 108, 88);
    // Cull, Hiddenline, Mono and RGB are disabled and have no handlers. They only display the
    // device's state.
    cbCull->setEnabled(false);
    cbHide->setEnabled(false);
    laColorModel = MakeLabel(page, "laColorModel", QStringLiteral("Color Model:"), 8, 130, nullptr, true);
    rbMono = MakeCaptioned<TRadioButton>(page, "rbMono", QStringLiteral("Mono"), 16, 146, 56);
    rbRGB = MakeCaptioned<TRadioButton>(page, "rbRGB", QStringLiteral("RGB"), 76, 146, 56);
    rbMono->setEnabled(false);
    rbRGB->setEnabled(false);

    // The caption goes left of the box. adjustSize runs after the caption is set, so the width
    // fits the text.
    cbDither = MakeCaptioned<TCheckBox>(page, "cbDither", QStringLiteral("&Dither:"), 8, 168, 72);
    cbDither->SetTextLeftOfBox();
    cbDither->adjustSize();
    connect(cbDither, &TCheckBox::Click, this, &TSetupForm::cbDitherClick);
    laShades = MakeLabel(page, "laShades", QStringLiteral("Shades:"), 8, 192);
    laShd = MakeValue(page, "laShd", 56, 192);
    // laShd is narrowed to 40 so it ends at 96, before the up-down at x = 100.
    laShd->resize(40, laShd->height());
    udShades = Make<TUpDown>(page, "udShades", 100, 186, 17, 25);
    udShades->setAccessibleName(QStringLiteral("Shades"));
    // The shade count can be stepped between 0 and 100.
    udShades->SetRange(0, 100);
    udShades->SetPosition(0);
    connect(udShades, &TUpDown::Click, this, &TSetupForm::udShadesClick);

    const int comboLeft = 170;
    const int comboWidth = 142;
    const QString unknown = QStringLiteral("UNKNOWN");
    // Each combo ends with "UNKNOWN", which SelectComboItem picks for any value not in the list.
    // The combos are 40 apart vertically.
    ShadeCombo = MakeCombo(page, "ShadeCombo", comboLeft, 18, comboWidth, {"FLAT", "GOURAUD", "PHONG", unknown});
    // Labels are made after their combos because MakeLabel needs the combo as buddy. Each label
    // sits 14 above its combo.
    laShadeMode = MakeLabel(page, "laShadeMode", QStringLiteral("S&hade Mode:"), comboLeft, 4, ShadeCombo);
    LightCombo = MakeCombo(page, "LightCombo", comboLeft, 58, comboWidth, {"OFF", "ON", unknown});
    laLightMode = MakeLabel(page, "laLightMode", QStringLiteral("&Light Mode:"), comboLeft, 44, LightCombo);
    FillCombo = MakeCombo(page, "FillCombo", comboLeft, 98, comboWidth, {"POINTS", "WIREFRAME", "SOLID", unknown});
    laFillMode = MakeLabel(page, "laFillMode", QStringLiteral("&Fill Mode:"), comboLeft, 84, FillCombo);
    QualityCombo = MakeCombo(page, "QualityCombo", comboLeft, 138, comboWidth,
                             {"WIREFRAME", "UNLITFLAT", "FLAT", "GOURAUD", "PHONG", unknown});
    laQuality = MakeLabel(page, "laQuality", QStringLiteral("&Quality:"), comboLeft, 124, QualityCombo);
    TextureCombo = MakeCombo(page, "TextureCombo", comboLeft, 178, comboWidth,
                             {"NEAREST", "LINEAR", "MIPNEAREST", "MIPLINEAR", "LINEARMIPNEAREST", "LINEARMIPLINEAR", unknown});
    laTexture = MakeLabel(page, "laTexture", QStringLiteral("Te&xture:"), comboLeft, 164, TextureCombo);
    // Each device combo has its own click handler. The quality and texture items map to render
    // quality parts elsewhere.
    connect(ShadeCombo, &TComboBox::Click, this, &TSetupForm::ShadeComboClick);
    connect(LightCombo, &TComboBox::Click, this, &TSetupForm::LightComboClick);
    connect(FillCombo, &TComboBox::Click, this, &TSetupForm::FillComboClick);
    connect(QualityCombo, &TComboBox::Click, this, &TSetupForm::QualityComboClick);
    connect(TextureCombo, &TComboBox::Click, this, &TSetupForm::TextureComboClick);
}

void TSetupForm::CreateViewportPage()
{
    QWidget* page = tsRMViewports;
    // The viewport list is 56 high, so its bottom at 76 leaves room for the figures starting at
    // 84.
    lbVports = Make<TListBox>(page, "lbVports", 8, 20, 140, 56);
    laViewport = MakeLabel(page, "laViewport", QStringLiteral("Vi&ewport:"), 8, 6, lbVports);
    connect(lbVports, &TListBox::Click, this, &TSetupForm::lbVportsClick);

    // Four figures at 84, 100, 116 and 132, with values at x = 70. The projection heading follows
    // at 154.
    MakeFigures(page, 84, 70,
                {{&laXOffset1, "laXOffset1", "Offset x:", &laXOffset, "laXOffset"},
                 {&laYOffset1, "laYOffset1", "Offset y:", &laYOffset, "laYOffset"},
                 {&laVWidth1, "laVWidth1", "Width:", &laVWidth, "laVWidth"},
                 {&laVHeight1, "laVHeight1", "Height:", &laVHeight, "laVHeight"}});

    laProjection = MakeLabel(page, "laProjection", QStringLiteral("Projection:"), 8, 154, nullptr, true);
    rbPerspective = MakeCaptioned<TRadioButton>(page, "rbPerspective", QStringLiteral("&Perspective"), 16, 170, 130);
    rbOrthographic = MakeCaptioned<TRadioButton>(page, "rbOrthographic", QStringLiteral("Ort&hographic"), 16, 188, 130);
    cbScale = MakeCaptioned<TCheckBox>(page, "cbScale", QStringLiteral("&Uniform Scaling:"), 160, 6, 146);
    cbScale->SetTextLeftOfBox();
    cbScale->adjustSize();
    // Both projection radios and the scaling check box share the single handler AnyVportClick.
    for (TRadioButton* radio : {rbPerspective, rbOrthographic})
        connect(radio, &TRadioButton::Click, this, &TSetupForm::AnyVportClick);
    connect(cbScale, &TCheckBox::Click, this, &TSetupForm::AnyVportClick);

    const int labelLeft = 160;
    const int editLeft = 220;
    const int editWidth = 86;
    // Plane tells which key handler the edit gets: true for the clipping plane edits Left to Top.
    const struct {
        TLabel** Label;
        const char* LabelName;
        const char* Caption;
        TEdit** Edit;
        const char* EditName;
        int Top;
        bool Plane;
    } edits[] = {
        {&laBack, "laBack", "&Back:", &edBack, "edBack", 28, false},
        {&laFront, "laFront", "&Front:", &edFront, "edFront", 51, false},
        {&laField, "laField", "F&ield:", &edField, "edField", 74, false},
        {&laLeft, "laLeft", "&Left:", &edLeft, "edLeft", 116, true},
        {&laRight, "laRight", "&Right:", &edRight, "edRight", 139, true},
        {&laBottom, "laBottom", "Botto&m:", &edBottom, "edBottom", 162, true},
        {&laTop, "laTop", "&Top:", &edTop, "edTop", 185, true},
    };
    // Each edit is made before its label so the label can take it as buddy. The label is 3 lower
    // so its text lines up with the edit's.
    for (const auto& e : edits) {
        *e.Edit = Make<TEdit>(page, e.EditName, editLeft, e.Top, editWidth, kEditHeight);
        *e.Label = MakeLabel(page, e.LabelName, QString::fromLatin1(e.Caption), labelLeft, e.Top + 3, *e.Edit);
        // Left, Right, Bottom and Top use AnyPlaneKeyPress; Back, Front and Field use
        // VPortKeyPress.
        connect(*e.Edit, &TEdit::KeyPress, this, e.Plane ? &TSetupForm::AnyPlaneKeyPress : &TSetupForm::VPortKeyPress);
    }
    // The "Plane:" heading at 100 falls in the gap between the Field edit (74 to 95) and the Left
    // edit at 116.
    laPlane = MakeLabel(page, "laPlane", QStringLiteral("Plane:"), labelLeft, 100, nullptr, true);
}

void TSetupForm::CreateRenderStatePage()
{
    // The bevel frames the state and value choosers and the buttons above the composed list,
    // which takes the rest of the page. The choosers stand on the page itself, over the bevel.
    QWidget* page = tsRenderState;
    // Width 0 is given because alTop stretches the bevel across the page. A height of 85 covers
    // the choosers (6 to 52) and the buttons (56 to 79).
    Bevel1 = Make<TBevel>(page, "Bevel1", 0, 0, 0, 85);
    SetAlign(Bevel1, TAlign::alTop);
    // The value combo at 31 is refilled by RSTypeComboClick from the list attached to the selected
    // state item.
    RSTypeCombo = Make<TComboBox>(page, "RSTypeCombo", 8, 6, 296, kComboHeight);
    RSTypeCombo->setAccessibleName(QStringLiteral("Render state"));
    RSValCombo = Make<TComboBox>(page, "RSValCombo", 8, 31, 296, kComboHeight);
    RSValCombo->setAccessibleName(QStringLiteral("Value"));
    connect(RSTypeCombo, &TComboBox::Click, this, &TSetupForm::RSTypeComboClick);
    const struct {
        TButton** Button;
        const char* Name;
        const char* Caption;
        void (TSetupForm::*Handler)(QObject*);
    } buttons[] = {
        {&btnAdd, "btnAdd", "&Add", &TSetupForm::btnAddClick},
        {&btnDelete, "btnDelete", "&Delete", &TSetupForm::btnDeleteClick},
        {&btnExec, "btnExec", "&Execute", &TSetupForm::btnExecClick},
    };
    // Buttons are placed at x = 8, 89 and 170, each 6 apart.
    int x = 8;
    for (const auto& b : buttons) {
        *b.Button = Make<TButton>(page, b.Name, x, 56, kButtonWidth, 23);
        (*b.Button)->SetCaption(QString::fromLatin1(b.Caption));
        connect(*b.Button, &TButton::Click, this, b.Handler);
        x += kButtonWidth + 6;
    }
    // Created without a rectangle because alClient gives it the space left below the bevel.
    lbRS = new TListBox(page);
    lbRS->setObjectName(QStringLiteral("lbRS"));
    lbRS->setAccessibleName(QStringLiteral("Render states"));
    SetAlign(lbRS, TAlign::alClient);
}

void TSetupForm::CreateDriversPage()
{
    QWidget* page = tsDrivers;
    // Width 0 is given because alTop stretches the list across the page, at a fixed height of 49.
    lbDrivers = Make<TListBox>(page, "lbDrivers", 0, 0, 0, 49);
    lbDrivers->setAccessibleName(QStringLiteral("Drivers"));
    SetAlign(lbDrivers, TAlign::alTop);
    connect(lbDrivers, &TListBox::Click, this, &TSetupForm::lbDriversClick);
    connect(lbDrivers, &TListBox::DblClick, this, &TSetupForm::lbDriversDblClick);
    // KeyDown lets Enter act like a double-click, switching to the shown driver.
    connect(lbDrivers, &TListBox::KeyDown, this, &TSetupForm::lbDriversKeyDown);
    DriversMemo = new TMemo(page);
    DriversMemo->setObjectName(QStringLiteral("DriversMemo"));
    DriversMemo->setAccessibleName(QStringLiteral("Driver description"));
    DriversMemo->SetReadOnly(true);
    DriversMemo->SetWordWrap(false);
    // The vertical scroll bar is always shown. Without word wrap, long lines need horizontal
    // scrolling.
    DriversMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Paints the memo in the palette's button colour.
    DriversMemo->SetColor(DriversMemo->palette().color(QPalette::Button));
    // With only this one placeholder line, DriverGuidFromLines finds no second line. So a
    // double-click before any description is shown switches nothing.
    DriversMemo->SetLines({QStringLiteral("DriversMemo")});
    // The memo fills the rest of the page below the driver list.
    SetAlign(DriversMemo, TAlign::alClient);
}
