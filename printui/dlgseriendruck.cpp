// The mail-merge print question: the number of cards and the way the backs of two-sided cards are printed.
#include "printui/dlgseriendruck.h"

#include "fields/card/layoutkarte.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dialogbuttons.h"
#include "widgets/appservices.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/modalresults.h"
#include "widgets/orvpanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Asks before a mail merge how the backs of two-sided cards are to be printed, and shows how many
// cards will come out. Execute takes the count from the data source and the two-sidedness from the
// current card layout, passes both to Prepare and translates the checked option through Finish
// after OK. The OK button acts as the gate: Prepare decides whether it starts enabled, and a click
// on an option enables it through RBClick.
constexpr int SeriendruckHelpContext = 310;

// First paragraph of both options that print the whole stack; they differ only in their second
// paragraph, which describes how the printer lays down the sheets.
const QString AllFrontsFirst = QStringLiteral("Es werden die Vorderseiten aller Karten gedruckt,\n"
                                              "erst dann braucht der komplette, bedruckte Stapel\n"
                                              "umgedreht wieder in den Druck eingelegt zu werden.");

} // namespace

TDlgSeriendruck::TDlgSeriendruck(QWidget* Parent) : TModalDialog(Parent)
{
    setObjectName(QStringLiteral("DlgSeriendruck"));
    setWindowTitle(QStringLiteral("Seriendruck ..."));
    SetHelpContext(this, SeriendruckHelpContext);
    auto* layout = new QVBoxLayout(this);
    TxtInfo = new TFormatLabel(this);
    TxtInfo->setObjectName(QStringLiteral("TxtInfo"));
    TxtInfo->SetFormat(QStringLiteral("Es werden nun %d Karten ausgedruckt."));
    QFont bold = TxtInfo->font();
    bold.setBold(true);
    TxtInfo->setFont(bold);
    layout->addWidget(TxtInfo);

    GBDoppel = new TOrvGroupBox(this);
    GBDoppel->setObjectName(QStringLiteral("GBDoppel"));
    GBDoppel->setTitle(QStringLiteral("Doppelseitiger Druck:"));
    auto* grid = new QGridLayout(GBDoppel);
    int line = 0;
    // Adds one option with its explanations and advances the shared row counter. RBSingle takes
    // row 0 with its text in row 1, RBNormal row 2 with texts in 3 and 4, RBReverse row 5 with
    // texts in 6 and 7. It connects clicked, which setChecked does not raise, so the preselection
    // in Prepare does not run RBClick.
    const auto option = [this, grid, &line](const char* Name, const QString& Caption, const QStringList& Texts) {
        auto* radio = new TMyRadioButton(GBDoppel);
        radio->setObjectName(QString::fromLatin1(Name));
        radio->setText(Caption);
        grid->addWidget(radio, line++, 0, 1, 2);
        for (const QString& text : Texts)
            grid->addWidget(new QLabel(text, GBDoppel), line++, 1);
        connect(radio, &QAbstractButton::clicked, this, [this] { RBClick(); });
        return radio;
    };
    // The empty first column indents the explanations below their option, whose own cell spans
    // both columns.
    grid->setColumnMinimumWidth(0, 16);
    RBSingle = option("RBSingle", QStringLiteral("Jede Karte einzeln:"),
                      {QStringLiteral("Nachdem die Vorderseite gedruckt wurde, muss\n"
                                      "das Blatt gedreht erneut eingelegt werden, damit\n"
                                      "dann sofort die Rückseite bedruckt werden kann.")});
    RBNormal = option("RBNormal", QStringLiteral("Ablage: Bedruckte Seite oben"),
                      {AllFrontsFirst, QStringLiteral("Wählen Sie diese Option, wenn der Drucker das Blatt mit\n"
                                                      "der bedruckten Seite nach oben ablegt, wie dies z.B. bei\n"
                                                      "vielen Farb-Tintenstrahldruckern der Fall ist.")});
    RBReverse = option("RBReverse", QStringLiteral("Ablage: Bedruckte Seite nach unten"),
                       {AllFrontsFirst, QStringLiteral("Wählen Sie diese Option, wenn der Drucker das Blatt mit\n"
                                                       "der bedruckten Seite nach unten ablegt, wie dies z.B. bei\n"
                                                       "vielen Laserdruckern der Fall ist.")});
    layout->addWidget(GBDoppel);

    auto* buttons = new QHBoxLayout;
    BtnOK = NewKindButton(this, QStringLiteral("BtnOK"), bkOK);
    BtnCancel = NewKindButton(this, QStringLiteral("BtnCancel"), bkCancel);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
}

bool TDlgSeriendruck::Execute(const TSeriendruckInfo& Info, TDuplexPrint& DuplexPrint, QWidget* Parent)
{
    TDlgSeriendruck dialog(Parent);
    const TLayoutKarte* karte = GetLayoutKarte();
    // Without a card layout the card counts as one-sided, so OK is available at once.
    dialog.Prepare(Info.FilteredCount(), karte && karte->Doppelseitig());
    if (RunModal(&dialog) != mrOk)
        return false;
    DuplexPrint = dialog.Finish();
    return true;
}

void TDlgSeriendruck::Prepare(int Count, bool DoppelSeitig)
{
    TxtInfo->Values({TVarRec(Count)});
    GBDoppel->SetEnabled(DoppelSeitig);
    // The backs need a choice first, unless there is only one card or no back at all.
    BtnOK->setEnabled(Count == 1 || !DoppelSeitig);
    // For a single card turning the sheet at once is preselected, which is why OK may start
    // enabled. Two-sided examples: Count = 1 starts with OK enabled and would return dpSingle,
    // while Count = 20 starts with nothing checked and OK disabled until an option is clicked.
    if (Count == 1)
        RBSingle->setChecked(true);
}

// With no option checked the result is dpAllNormal. That happens for several one-sided cards,
// where OK is enabled without a choice.
TDuplexPrint TDlgSeriendruck::Finish() const
{
    if (RBSingle->isChecked())
        return dpSingle;
    return RBReverse->isChecked() ? dpAllReverse : dpAllNormal;
}

// Any of the three options is a complete answer, so a single click on one is enough to release OK.
void TDlgSeriendruck::RBClick()
{
    BtnOK->setEnabled(true);
}
