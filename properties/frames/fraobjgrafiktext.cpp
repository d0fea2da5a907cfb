// The graphic-text frame.
#include "properties/frames/fraobjgrafiktext.h"

#include "editors/graphicfonts/dlggraphicfonts.h"
#include "editors/promptediting.h"
#include "editors/textframes/fratext.h"
#include "editors/textframes/fratextformatierung.h"
#include "fields/text/feldgrafiktext.h"
#include "properties/frames/framekit.h"
#include "properties/frames/graphicfontbox.h"
#include "text/graphicfonts/graphicfont.h"
#include "texteffects/textinfo.h"
#include "widgets/numinput.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

using namespace framekit;

// The controls are built first and their handlers are attached at the end, so the starting values
// set while building reach no handler. FFeld is still null at that point, and the handlers that
// write to the field return on a null field as well.
TFraObjGrafikText::TFraObjGrafikText(QWidget* Parent) : QWidget(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("FraObjGrafikText"));
    SetupRangeError(MsgRangeError, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    MmText = Named(new TPromptMemo(this), "MmText");
    MmText->SetPrompt(QStringLiteral("Geben Sie hier den Text ein."));
    MmText->SetPromptFocused(true);
    MmText->SetAlignment(taCenter);
    MmText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MmText->setFixedHeight(90);
    column->addWidget(MmText);

    LbSchrift = Label(this, QStringLiteral("Grafikschrift:"), "LbSchrift");
    column->addWidget(LbSchrift);
    CBSchrift = Named(new TGraphicFontBox(this), "CBSchrift");
    column->addWidget(CBSchrift);
    auto* buttons = new QHBoxLayout();
    BtnSchriftNew = Named(new QPushButton(QStringLiteral("Neue Grafikschrift ..."), this), "BtnSchriftNew");
    BtnSchriftEdit = Named(new QPushButton(QStringLiteral("Grafikschrift bearbeiten ..."), this), "BtnSchriftEdit");
    buttons->addWidget(BtnSchriftNew);
    buttons->addWidget(BtnSchriftEdit);
    column->addLayout(buttons);

    auto* grid = new QGridLayout();
    FIFontSize = FloatInput(this, "FIFontSize", 5.0, 100.0, 1, 1);
    FIFontSize->SetShowButtons(false);
    FIFontSize->SetValue(5.0);
    FILineSpace = FloatInput(this, "FILineSpace", 0, 100.0, 1, 1);
    FILineSpace->SetShowButtons(false);
    grid->addWidget(Label(this, QStringLiteral("Zeichenhöhe:")), 0, 0);
    grid->addWidget(FIFontSize, 0, 1);
    grid->addWidget(Label(this, QStringLiteral("in mm")), 0, 2);
    grid->addWidget(Label(this, QStringLiteral("Zeilenabstand:")), 1, 0);
    grid->addWidget(FILineSpace, 1, 1);
    grid->addWidget(Label(this, QStringLiteral("in % der Zeichenhöhe")), 1, 2);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);

    Timer1 = new QTimer(this);
    // Single shot, and started anew by each edit in MmTextChange, so the interval counts from the
    // last key.
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer1->setSingleShot(true);

    CBSchrift->FillFromPool(nullptr);
    FixFrameSize(this);

    const TInputRangeError rangeError = ShowRangeError(MsgRangeError);
    FIFontSize->OnRangeError = rangeError;
    FILineSpace->OnRangeError = rangeError;
    connect(MmText, &QPlainTextEdit::textChanged, this, [this] { MmTextChange(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // activated comes only from a choice by the user, not from a selection set by code. That is
    // why BtnSchriftNewClick has to call CBSchriftChange itself.
    connect(CBSchrift, qOverload<int>(&QComboBox::activated), this, [this] { CBSchriftChange(); });
    connect(BtnSchriftNew, &QPushButton::clicked, this, [this] { BtnSchriftNewClick(); });
    connect(BtnSchriftEdit, &QPushButton::clicked, this, [this] { BtnSchriftEditClick(); });
    FIFontSize->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        // The field keeps the height in tenths of a millimetre: 5.0 in the input is stored as 50,
        // and SetInfos divides by 10 again. The line spacing below is a percentage and is stored
        // unscaled.
        FFeld->FontSize = float(FIFontSize->Value() * 10.0);
        usualTail();
    };
    FILineSpace->OnChangeValue = [this](QObject*) {
        if (FUpdating || !FFeld)
            return;
        FFeld->LineSpace = float(FILineSpace->Value());
        usualTail();
    };
    const TNotifyEvent inputChanged = [this](QObject*) {
        if (OnInputChanged)
            OnInputChanged(this);
    };
    FIFontSize->OnChangeText = inputChanged;
    FILineSpace->OnChangeText = inputChanged;
}

void TFraObjGrafikText::SetInfos(TFeldGrafikText* Feld, TFraTextFormatierung* TextFormatierung)
{
    // Filling the controls raises their change events, and this flag keeps the handlers from
    // writing the values back. It is restored on every way out, the null field included. The flush
    // below still gets through because Timer1Timer tests FFeld and not this flag.
    const QScopedValueRollback<bool> updating(FUpdating, true);
    // A pending text belongs to the field it was typed for.
    if (Timer1->isActive())
        Timer1Timer();
    // Swapped only after the flush; the other way round the old text's notice would be given for
    // the new field.
    FFeld = Feld;
    FFraTextFormatierung = TextFormatierung;
    if (!Feld)
        return;
    MmText->setPlainText(FieldTextToMemo(Feld->Text));
    CBSchrift->FillFromPool(Feld->GraphicFont());
    FIFontSize->SetValue(Feld->FontSize / 10.0);
    FILineSpace->SetValue(Feld->LineSpace);
    UpdateAlignment();
}

void TFraObjGrafikText::UpdateAlignment()
{
    if (!FFeld || !FFeld->TextInfo())
        return;
    switch (FFeld->TextInfo()->AktHorzAlignment()) {
    case taLeftJustify: MmText->SetAlignment(taLeftJustify); break;
    case taRightJustify: MmText->SetAlignment(taRightJustify); break;
    // Centred text and any other value end here.
    default: MmText->SetAlignment(taCenter); break;
    }
}

void TFraObjGrafikText::usualTail()
{
    if (!FFeld)
        return;
    // Done before the report, so a host that repaints on the notice finds the old glyphs already
    // dropped. A running Timer1 is left alone: text typed just before a size change still gets its
    // own notice later.
    FFeld->ResetTextChars();
    if (OnGrafikTextChanged)
        OnGrafikTextChanged(this);
}

void TFraObjGrafikText::MmTextChange()
{
    if (FUpdating || !FFeld)
        return;
    Timer1->stop();
    // The text is in the field after every key; only the glyph reset and the notice wait. Typing
    // "abc" quickly writes the field three times and reports once.
    FFeld->Text = MemoTextToField(MmText->toPlainText());
    Timer1->start();
}

void TFraObjGrafikText::Timer1Timer()
{
    // SetInfos and FlushTextNotice call this directly while the timer runs. Without the stop it
    // would fire again and report the same text twice.
    Timer1->stop();
    if (!FFeld)
        return;
    FFeld->ResetTextChars();
    if (FFraTextFormatierung)
        FFraTextFormatierung->UpdateTextRichtungen(FFeld->Text);
    if (OnGrafikTextChanged)
        OnGrafikTextChanged(this);
}

void TFraObjGrafikText::CBSchriftChange()
{
    if (FUpdating || !FFeld)
        return;
    TGraphicFont* font = CBSchrift->Font();
    // Choosing the font the field already has makes no report.
    if (!font || font == FFeld->GraphicFont())
        return;
    FFeld->SetGraphicFont(font);
    usualTail();
}

void TFraObjGrafikText::BtnSchriftEditClick()
{
    if (!FFeld || !FFeld->GraphicFont())
        return;
    if (!TDlgGraphicFonts::Execute(FFeld->GraphicFont()))
        return;
    // The field still points to the same font object after the edit, so CBSchriftChange would see
    // no change and return. The box is repainted and the change reported directly instead.
    CBSchrift->update();
    usualTail();
}

void TFraObjGrafikText::BtnSchriftNewClick()
{
    // There is no test for a field here: without one the new font still gets into the list, and
    // CBSchriftChange then returns without writing.
    TGraphicFont* added = NewGraphicFontFromEditor();
    if (!added)
        return;
    CBSchrift->FillFromPool(added);
    CBSchriftChange();
}

void TFraObjGrafikText::FlushTextNotice()
{
    // With no notice pending nothing is reported, so repeated calls do no harm.
    if (Timer1->isActive())
        Timer1Timer();
}

void TFraObjGrafikText::hideEvent(QHideEvent* Event)
{
    // The panel hides its groups before it takes the next field: the typed text gets its step first.
    FlushTextNotice();
    QWidget::hideEvent(Event);
}
