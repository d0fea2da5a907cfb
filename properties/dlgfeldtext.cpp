// The text field's dialog and its protocol on the live field.
#include "properties/dlgfeldtext.h"

#include "document/docstate.h"
#include "document/previewbasis.h"
#include "document/undo/undoredo.h"
#include "fields/text/feldtext.h"
#include "foundation/zentral.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Kept for the program run: the dialog and the page it was left on.
TDlgFeldText* gDlgFeldText = nullptr;
int gLastPageIndex = 0;

} // namespace

TDlgFeldText::TDlgFeldText(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgFeldText"));
    setWindowTitle(QStringLiteral("Eigenschaften: Text"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("TSInfos"));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(new QLabel(QStringLiteral("Text:"), page));
    MmFixText = new QPlainTextEdit(page);
    MmFixText->setObjectName(QStringLiteral("MmFixText"));
    pageLayout->addWidget(MmFixText);
    PageControl1->addTab(page, QStringLiteral("Angezeigte Informationen"));

    auto* ok = new TImgButton(this);
    ok->setObjectName(QStringLiteral("BtnUebernehmen"));
    ok->setText(QStringLiteral("Übernehmen"));
    ok->setToolTip(QStringLiteral("Übernehmen und\nFenster schließen"));
    ok->SetModalResult(mrYes);
    ok->SetDefault(true);
    BtnUebernehmen = ok;
    auto* cancel = new TImgButton(this);
    cancel->setObjectName(QStringLiteral("BtnVerwerfen"));
    cancel->setText(QStringLiteral("Verwerfen"));
    cancel->setToolTip(QStringLiteral("Verwerfen und\nFenster schließen"));
    cancel->SetModalResult(mrNo);
    cancel->SetCancel(true);
    BtnVerwerfen = cancel;
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(444, 300);

    connect(MmFixText, &QPlainTextEdit::textChanged, this, [this] { fixTextChanged(); });
}

TDlgFeldText::~TDlgFeldText()
{
    if (gDlgFeldText == this)
        gDlgFeldText = nullptr;
}

void TDlgFeldText::FillPagesMenu(QMenu* Item)
{
    if (!gDlgFeldText)
        gDlgFeldText = new TDlgFeldText(QApplication::activeWindow());
    QTabWidget* pages = gDlgFeldText->PageControl1;
    for (int i = 0; i < pages->count(); ++i)
        Item->addAction(pages->tabText(i))->setData(i);
}

bool TDlgFeldText::Execute(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex)
{
    if (!Feld)
        return false;
    if (!gDlgFeldText)
        gDlgFeldText = new TDlgFeldText(QApplication::activeWindow());
    return gDlgFeldText->run(Feld, Preview, PageIndex);
}

bool TDlgFeldText::run(TFeldText* Feld, TPreviewBasis* Preview, int PageIndex)
{
    FPreview = Preview;
    FOrgFeld = Feld;
    FOldFeld = std::make_unique<TFeldText>(nullptr, nullptr, 0.0f, 0.0f);
    FOldFeld->CopyValues(*Feld);
    FShowing = true;
    MmFixText->setPlainText(Feld->FixText());
    FShowing = false;
    BtnUebernehmen->setEnabled(Feld->IstNeu());
    const int page = PageIndex < 0 ? gLastPageIndex : PageIndex;
    PageControl1->setCurrentIndex(std::clamp(page, 0, PageControl1->count() - 1));
    Feld->FreeShowBitmap();
    const int result = RunModal(this);
    gLastPageIndex = PageControl1->currentIndex();
    if (result == mrYes) {
        if (UndoRedo) {
            if (Feld->IstNeu())
                UndoRedo->AddUndoNew(QStringLiteral("neu"), Feld, true);
            else
                UndoRedo->AddUndoChanged(QStringLiteral("geändert"), FOldFeld.get(), true);
        }
        Feld->SetIstNeu(false);
        Feld->UpdateInspektorNode();
        LayoutModified = true;
    } else {
        Feld->CopyValues(*FOldFeld);
        Feld->ResetTextChars();
        Feld->FreeShowBitmap();
    }
    FOrgFeld = nullptr;
    FOldFeld.reset();
    return result == mrYes;
}

void TDlgFeldText::fixTextChanged()
{
    if (FShowing || !FOrgFeld)
        return;
    BtnUebernehmen->setEnabled(true);
    FOrgFeld->SetTextType(ttFix);
    FOrgFeld->SetFixText(MmFixText->toPlainText());
    FOrgFeld->ResetTextChars();
    FOrgFeld->FreeShowBitmap();
    if (FPreview)
        FPreview->InvalidateAll();
}
