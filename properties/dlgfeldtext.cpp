// The text field's dialog on the shared field-dialog protocol.
#include "properties/dlgfeldtext.h"

#include "fields/text/feldtext.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TDlgFeldText::TDlgFeldText(QWidget* Parent)
    : TFeldDialogOf(UnitState(), QStringLiteral("DlgFeldText"), QStringLiteral("Eigenschaften: Text"), 0, Parent)
{
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(new QLabel(QStringLiteral("Text:"), page));
    MmFixText = new QPlainTextEdit(page);
    MmFixText->setObjectName(QStringLiteral("MmFixText"));
    pageLayout->addWidget(MmFixText);
    AddFramePage("TSInfos", QStringLiteral("Angezeigte Informationen"), 0, -1, page);
    BtnUebernehmen = FraDlgButtons->BtnUebernehmen;
    BtnVerwerfen = FraDlgButtons->BtnVerwerfen;
    resize(444, 300);

    connect(MmFixText, &QPlainTextEdit::textChanged, this, [this] { fixTextChanged(); });
    FinishCreate(std::make_unique<TFeldText>(nullptr, nullptr, 0.0f, 0.0f));
}

// The static Execute hides the inherited one of the same name, so the base version is called by
// its qualified name on the shared instance.
bool TDlgFeldText::Execute(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex)
{
    return Instance()->TDlgFeldBasis::Execute(Feld, Preview, PageIndex);
}

// setPlainText emits textChanged. FShowing keeps fixTextChanged from taking the mere display for
// typing, which would switch the field to ttFix and report a change.
void TDlgFeldText::ShowFeld()
{
    FShowing = true;
    MmFixText->setPlainText(static_cast<TFeldText*>(FOrgFeld)->FixText());
    FShowing = false;
}

// The base puts the field back first; resetting earlier would still work on the discarded text.
void TDlgFeldText::RestoreFeld()
{
    TDlgFeldBasis::RestoreFeld();
    FOrgFeld->ResetTextChars();
}

// Typing turns the field into one with fixed text. DoChanged comes last, when type, text and the
// reset display state agree.
void TDlgFeldText::fixTextChanged()
{
    if (FShowing || !FOrgFeld)
        return;
    auto* feld = static_cast<TFeldText*>(FOrgFeld);
    feld->SetTextType(ttFix);
    feld->SetFixText(MmFixText->toPlainText());
    feld->ResetTextChars();
    feld->FreeShowBitmap();
    DoChanged(true);
}
