/*
 * Provides the borderless About box, also used as the start-up splash: an icon, the product name
 * and three labels stacked at the bottom of one panel. The Status label doubles as a busy flag.
 * While it holds text, clicks and keys are ignored; once it is empty, a click on any part or any
 * key closes the form.
 */
#include "app/splash_form.h"

#include "platform/ui/align.h"
#include "platform/ui/application.h"
#include "platform/ui/fonts.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

// Made and owned through the application in StartUp.
TSplashForm* SplashForm = nullptr;

namespace {

// Labels are 202 wide with the height given, and are aligned to the panel's bottom.
TLabel* MakeBottomLabel(TPanel* parent, const QString& text, int height)
{
    auto* label = new TLabel(parent);
    label->setText(text);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->resize(202, height);
    SetAlign(label, TAlign::alBottom);
    return label;
}

}  // namespace

TSplashForm::TSplashForm(QWidget* Owner) : TForm(Owner)
{
    setObjectName(QStringLiteral("SplashForm"));
    SetCaption(QStringLiteral("About"));
    SetBorderNone();
    SetClientSize(204, 87);
    SetScreenCenter(true);
    setFont(MakeFont(QStringLiteral("MS Sans Serif"), -11));
    // With key preview on, every key reaches FormKeyDown first.
    KeyPreview = true;
    OnKeyDown = [this](QObject* sender, int& key, TShiftState shift) { FormKeyDown(sender, key, shift); };

    Panel1 = new TPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 204, 87);
    SetAlign(Panel1, TAlign::alClient);

    ProgramIcon = new TImage(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(11, 6, 32, 32);
    ProgramIcon->SetStretch(true);

    ProductName = new TLabel(Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->setGeometry(64, 9, 129, 13);
    ProductName->setText(QStringLiteral("Product Name"));

    // Bottom-aligned labels stack upwards in the order they are made.
    Status = MakeBottomLabel(Panel1, QStringLiteral("Status"), 13);
    Status->setObjectName(QStringLiteral("Status"));
    QPalette statusColours = Status->palette();
    statusColours.setColor(QPalette::Window, Qt::black);
    statusColours.setColor(QPalette::WindowText, QColor(0, 255, 0));
    Status->setPalette(statusColours);
    Status->setAutoFillBackground(true);
    Status->setFont(MakeFont(QStringLiteral("MS Sans Serif"), -11));

    Comments = MakeBottomLabel(Panel1, QStringLiteral("https://ztarn.example.org"), 17);
    Comments->setObjectName(QStringLiteral("Comments"));
    Comments->setWordWrap(true);

    Copyright = MakeBottomLabel(Panel1, QStringLiteral("Copyright \u00A9 the Z-Tarn developers"), 13);
    Copyright->setObjectName(QStringLiteral("Copyright"));

    // Every part of the form routes its click to CloseForm.
    connect(Panel1, &TPanel::Click, this, &TSplashForm::CloseForm);
    connect(ProgramIcon, &TImage::Click, this, &TSplashForm::CloseForm);
    for (TLabel* label : {ProductName, Copyright, Comments, Status})
        connect(label, &TLabel::Click, this, &TSplashForm::CloseForm);

    // Replaces the placeholders set above with an empty Status and the application's title and
    // icon, so a fresh form can be closed at once.
    Status->setText(QString());
    ProductName->setText(Application->Title());
    ProgramIcon->SetPicture(Application->Icon().pixmap(32, 32));
}

void TSplashForm::CloseForm(QObject*)
{
    // Closes only when Status is empty, that is, when the splash is not busy.
    if (Status->text().isEmpty()) Close();
}

void TSplashForm::FormKeyDown(QObject* Sender, int& Key, TShiftState)
{
    if (!Status->text().isEmpty()) return;
    // The key only closes the About box; it goes no further.
    CloseForm(Sender);
    // Zeroing the key keeps it from being handled further.
    Key = 0;
}
