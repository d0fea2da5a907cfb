// Character map: showing it in symbol or text mode, the class filter, and taking a character and maybe its font.
#include "editors/dlgsonderzeichen.h"

#include "editors/charlistbox.h"
#include "editors/dialogbuttons.h"
#include "editors/myformtextedit.h"
#include "platform/codepage.h"
#include "text/richtext/myrichedit.h"
#include "widgets/appservices.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Each number goes to SetHelpContext in Prepare, so the help button, which reads the context back
// from the dialog, opens the topic of the mode last prepared.
constexpr int SonderzeichenHelpContext = 247;
constexpr int SymbolHelpContext = 248;
// "Alle Schriftklassen anzeigen" shows the named classes, not the fonts without a class.
constexpr TFontFamilies NamedFontFamilies = AllFontFamilies & ~FontFamilyBit(ffDontCare);

} // namespace

// Builds the form and wires it. FFontname and FFontFamilies stay empty here and get their values
// from Prepare, which has to run before each modal run.
TDlgSonderzeichen::TDlgSonderzeichen(QWidget* Parent) : TModalDialog(Parent), DlgFontChanged(this)
{
    setObjectName(QStringLiteral("DlgSonderzeichen"));
    setWindowTitle(QStringLiteral("Sonderzeichen einfügen:"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    PnSchriftart = new TOrvPanel(this);
    PnSchriftart->setObjectName(QStringLiteral("PnSchriftart"));
    PnSchriftart->SetBevelOuter(bvNone);
    auto* top = new QVBoxLayout(PnSchriftart);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    const TFontChooserControls chooser = AddFontChooser(PnSchriftart, top, -2);
    Label1 = chooser.Label;
    CBFontname = chooser.Names;
    BtnAllFamilies = chooser.AllFamilies;
    GBFontFamilies = chooser.Classes;
    layout->addWidget(PnSchriftart);

    CharListBox1 = new TCharListBox(this);
    CharListBox1->setObjectName(QStringLiteral("CharListBox1"));
    layout->addWidget(CharListBox1, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnInsert = AddDialogButton(this, buttons, "BtnInsert", QStringLiteral("Einfügen"), mrOk, true);
    BtnInsert->setToolTip(QStringLiteral("Fügt das ausgewählte Zeichen\nin den Text ein und schließ das Fenster"));
    BtnClose = AddDialogButton(this, buttons, "BtnClose", QStringLiteral("Abbrechen"), mrCancel, false, true);
    BtnClose->setToolTip(QStringLiteral("Schließt das Dialog-Fenster"));
    BtnHelp = AddDialogButton(this, buttons, "BtnHelp", QStringLiteral("Hilfe"));
    layout->addLayout(buttons);
    setFixedSize(676, 399);

    DlgFontChanged.SetTitle(QStringLiteral("Schriftart geändert ..."));
    // The two %s are filled in this order by the list Finish passes to ExecuteParams: the caller's
    // font first, then the one now chosen.
    DlgFontChanged.SetInfo(
        {QStringLiteral("Die ursprüngliche Schriftart \"%s\""), QStringLiteral("wurde zu \"%s\" geändert."), QString(),
         QStringLiteral("Soll ebenfalls die geänderte Schriftart"), QStringLiteral("übernommen werden?")});
    DlgFontChanged.SetDialogType(mtConfirmation);
    DlgFontChanged.SetBtnSystem({mbYes, mbNo});
    DlgFontChanged.SetBtnDefault(2);

    // A click changes one bit of the class mask and leaves the others, then the list is refilled
    // with FFontname handed in again as the font to show.
    GBFontFamilies->OnClassClicked = [this](int Family, bool Checked) {
        if (Checked)
            FFontFamilies |= FontFamilyBit(Family);
        else
            FFontFamilies &= ~FontFamilyBit(Family);
        fillFontList();
    };
    connect(BtnAllFamilies, &QPushButton::clicked, this, [this] {
        FFontFamilies = NamedFontFamilies;
        GBFontFamilies->SetFamilies(FFontFamilies);
        fillFontList();
    });
    // A combo box reports -1 when it is emptied or loses its current entry. FFontname then keeps
    // the last font, which fillFontList needs as its second argument.
    connect(CBFontname, &QComboBox::currentIndexChanged, this, [this](int Index) {
        if (Index < 0)
            return;
        FFontname = CBFontname->itemText(Index);
        CharListBox1->SetFontname(FFontname);
    });
    connect(CharListBox1, &TCharListBox::selCharChanged, this, [this] { updateInsert(); });
    connect(CharListBox1, &TCharListBox::doubleClicked, this, [this] {
        // The button is brought up to date first, so its state belongs to the character just
        // double-clicked; one outside 32 to 255 leaves the dialog open.
        updateInsert();
        if (BtnInsert->isEnabled())
            done(mrOk);
    });
    connect(BtnHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(GetHelpContext(this)); });
}

TDlgSonderzeichen* TDlgSonderzeichen::Instance()
{
    // A static pointer has no destructor to run at program end, so the widget is not torn down
    // after the application object is gone.
    static TDlgSonderzeichen* instance = new TDlgSonderzeichen;
    return instance;
}

void TDlgSonderzeichen::Prepare(const QString& StartFont, bool Symbole, bool CanFontChange)
{
    if (Symbole) {
        setWindowTitle(QStringLiteral("Symbol einfügen:"));
        // A start font that is no symbol font gives way to Wingdings. Finish then sees two
        // different names and asks its question, even if the user never touched the font list.
        FFontname = FontClassOf(StartFont) == ffSymbol ? StartFont : QStringLiteral("Wingdings");
        FFontFamilies = FontFamilyBit(ffSymbol);
        GBFontFamilies->SetEnabled(false);
        BtnAllFamilies->setEnabled(false);
        SetHelpContext(this, SymbolHelpContext);
    } else {
        setWindowTitle(QStringLiteral("Sonderzeichen einfügen:"));
        FFontname = StartFont;
        FFontFamilies = FontFamilyBit(FontClassOf(StartFont));
        GBFontFamilies->SetEnabled(CanFontChange);
        BtnAllFamilies->setEnabled(CanFontChange);
        SetHelpContext(this, SonderzeichenHelpContext);
    }
    CBFontname->setEnabled(CanFontChange);
    GBFontFamilies->SetFamilies(FFontFamilies);
    fillFontList();
    // Set directly, because the combo box signals just a change of index: if the refilled list
    // stays on the same index, the grid would not hear of the font.
    CharListBox1->SetFontname(FFontname);
    updateInsert();
}

// Fontname is written just when the question is answered with yes, Ch also when the font is
// declined. Names are compared without case, so "arial" against "Arial" counts as the same font
// and raises no question.
int TDlgSonderzeichen::Finish(int Result, QString& Fontname, QChar& Ch)
{
    const int code = CharListBox1->SelChar().unicode();
    // Only a picked character is handed back: a code 0 would put a NUL into the text.
    if (Result != mrOk || code < 32 || code > 255)
        return mrCancel;
    Ch = CharListBox1->SelChar();
    if (FFontname.compare(Fontname, Qt::CaseInsensitive) == 0)
        return mrOk;
    if (DlgFontChanged.ExecuteParams(QStringList{Fontname, FFontname}) != mrYes)
        return mrOk;
    Fontname = FFontname;
    return mrYes;
}

int TDlgSonderzeichen::Execute(QString& Fontname, QChar& Ch, bool Symbole, bool CanFontChange)
{
    TDlgSonderzeichen* dialog = Instance();
    dialog->Prepare(Fontname, Symbole, CanFontChange);
    const int result = RunModal(dialog);
    return dialog->Finish(result, Fontname, Ch);
}

// Goes without Finish: no question is asked, and after mrOk the chosen font is set on the
// selection before SetSelText replaces it.
int TDlgSonderzeichen::Execute(TMyRichEdit* RichEdit, bool Symbole)
{
    TDlgSonderzeichen* dialog = Instance();
    dialog->Prepare(RichEdit->SelAttributes()->Name(), Symbole, true);
    const int result = RunModal(dialog);
    if (result == mrOk) {
        RichEdit->SelAttributes()->SetName(dialog->AktFontname());
        // The grid's code is one byte of the ANSI code page, not Unicode. Under code page 1252,
        // code 128 thus becomes the euro sign, U+20AC, instead of the control character U+0080.
        const char code = char(dialog->CharListBox1->SelChar().unicode() & 0xFF);
        RichEdit->SetSelText(codepage::fromAnsi(&code, 1));
    }
    return result;
}

// Also skips the question of Finish, but hands character and font over together and without the
// code page conversion of the rich edit variant.
int TDlgSonderzeichen::Execute(TMyFormTextEdit* TextEdit, bool Symbole)
{
    TDlgSonderzeichen* dialog = Instance();
    dialog->Prepare(TextEdit->AktFontname(), Symbole, true);
    const int result = RunModal(dialog);
    if (result == mrOk)
        TextEdit->InsertChar(dialog->CharListBox1->SelChar(), dialog->AktFontname());
    return result;
}

void TDlgSonderzeichen::fillFontList()
{
    CBFontname->Fill(FFontFamilies, FFontname);
}

void TDlgSonderzeichen::updateInsert()
{
    const int code = CharListBox1->SelChar().unicode();
    // The same range as in Finish, and the two must change together: a wider one here would enable
    // a button whose result Finish turns into mrCancel.
    BtnInsert->setEnabled(code >= 32 && code <= 255);
}
