// The page and area dialogs' shared part: frames bound to working copies, applied only when the user accepts.
#include "properties/dialogs/dlglayoutteil.h"

#include "drawing/fontinfopersistent.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fraschrift.h"
#include "fills/fillinfo.h"
#include "widgets/appservices.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the fill and font frames with their button row and keeps both edits away from the real
// object until acceptance. After bind has loaded the frames, a derived dialog either calls
// dropFill or takes the fill from the frame and the font through applyFont. The constructor
// creates FColumn and FButtonRow first, so derived forms can add their own controls to them.
TImgButton* layoutTeilButton(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* button = new TImgButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setText(Caption);
    return button;
}

} // namespace

TDlgLayoutTeil::TDlgLayoutTeil(QWidget* Parent, int HelpContext)
    : TModalDialog(Parent), FFontInfo(std::make_unique<TFontInfo>())
{
    SetHelpContext(this, HelpContext);
    auto* outer = new QVBoxLayout(this);
    FColumn = new QVBoxLayout;
    outer->addLayout(FColumn, 1);
    FraFuellung = new TFraFuellung3(this);
    FraFuellung->setObjectName(QStringLiteral("FraFuellung"));
    SetHelpContext(FraFuellung, 88);
    FraSchrift = new TFraSchrift(this);
    FraSchrift->setObjectName(QStringLiteral("FraSchrift"));
    SetHelpContext(FraSchrift, 8);
    FColumn->addWidget(FraFuellung);
    FColumn->addWidget(FraSchrift);

    BtnUebernehmen = layoutTeilButton(this, "BtnUebernehmen", QStringLiteral("&Übernehmen"));
    BtnUebernehmen->SetModalResult(mrYes);
    BtnUebernehmen->SetDefault(true);
    BtnVerwerfen = layoutTeilButton(this, "BtnVerwerfen", QStringLiteral("&Verwerfen"));
    BtnVerwerfen->SetModalResult(mrNo);
    BtnVerwerfen->SetCancel(true);
    BtnHilfe = layoutTeilButton(this, "BtnHilfe", QStringLiteral("&Hilfe"));
    // HelpContext is captured by value because the constructor's parameter is gone by the time the
    // button is clicked.
    connect(BtnHilfe, &QPushButton::clicked, this, [HelpContext] { ShowHelpContext(HelpContext); });
    FButtonRow = new QHBoxLayout;
    FButtonRow->addStretch(1);
    FButtonRow->addWidget(BtnUebernehmen);
    FButtonRow->addWidget(BtnVerwerfen);
    FButtonRow->addWidget(BtnHilfe);
    outer->addLayout(FButtonRow);
}

TDlgLayoutTeil::~TDlgLayoutTeil()
{
    // A clone still held (the dialog was never finished) goes with the dialog.
    FraFuellung->FreeFillInfo();
}

void TDlgLayoutTeil::bind(const TFillInfo* Fill, TLayoutBereich* Bereich, const TFontInfo* Font, TFontInfo* ParentFont,
                          bool UseParentFont, const QString& DlgTitle)
{
    // A second bind would otherwise leave the clone of the first one behind.
    FraFuellung->FreeFillInfo();
    FraFuellung->SetCaption(QStringLiteral(" Hintergrund-Füllung: "));
    // release() hands the clone over as a raw pointer, so from here on it is FreeFillInfo that
    // disposes of it. An object without a fill gets a fresh TFillInfo to edit.
    FraFuellung->SetFillInfo(Fill ? Fill->Clone().release() : new TFillInfo(false, frtReadFirst), true, Bereich);
    if (Font)
        FFontInfo->Assign(Font);
    // The frame is given the address of FFontInfo, the same object that applyFont later reads;
    // FFontInfo therefore has to live as long as the frame uses it.
    FraSchrift->SetInfos(FFontInfo.get(), ParentFont, UseParentFont, QString(), DlgTitle);
}

void TDlgLayoutTeil::dropFill()
{
    FraFuellung->FreeFillInfo();
}

void TDlgLayoutTeil::applyFont(TFontInfo* Font) const
{
    if (Font)
        Font->Assign(FFontInfo.get());
}
