// The area dialog: margins in millimetres, the fill on a clone and the font on a copy; accepting records the area
// as it was before the dialog, then hands everything over.
#include "properties/dialogs/dlgbereichlayout.h"

#include "document/docstate.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutblatt.h"
#include "document/undo/undoredo.h"
#include "editors/fill/frafuellung3.h"
#include "editors/fraschrift.h"
#include "foundation/errors.h"
#include "foundation/resources.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "properties/frames/framekit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Edits one area at a time in a dialog that is built once and reused. Execute fetches the
// instance, Prepare loads margins, fill and font into the controls, the modal loop runs, and
// Finish either drops the fill or writes the controls back. FLayoutBereich carries the area from
// Prepare to Finish, so the two belong together in that order. The area holds margins in tenths of
// a millimetre, while the inputs show millimetres.
TDlgBereichLayout::TDlgBereichLayout(QWidget* Parent) : TDlgLayoutTeil(Parent, 142), MsgRangeError(this)
{
    setObjectName(QStringLiteral("DlgBereichLayout"));
    framekit::SetupRangeError(MsgRangeError, false);

    auto* raender = new QGroupBox(QStringLiteral(" Ränder: "), this);
    raender->setObjectName(QStringLiteral("GBRaender"));
    auto* grid = new QGridLayout(raender);
    const struct {
        const char* name;
        const char* caption;
        TFloatInput** input;
    } sides[] = {{"FILinks", "Links:", &FILinks},
                 {"FIRechts", "Rechts:", &FIRechts},
                 {"FIOben", "Oben:", &FIOben},
                 {"FIUnten", "Unten:", &FIUnten}};
    int index = 0;
    for (const auto& side : sides) {
        TFloatInput* input = framekit::FloatInput(raender, side.name, 0.0, 30.0, 1.0, 1);
        input->OnRangeError = framekit::ShowRangeError(MsgRangeError);
        input->SetCancelButton(BtnVerwerfen);
        *side.input = input;
        // Two sides go in a row, each taking three grid columns: index 3 (Unten) gets row 1 and
        // column 3, so its label, input and unit stand in columns 3, 4 and 5.
        const int row = index / 2;
        const int column = (index % 2) * 3;
        grid->addWidget(new QLabel(QString::fromUtf8(side.caption), raender), row, column);
        grid->addWidget(input, row, column + 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), raender), row, column + 2);
        ++index;
    }
    // Position 0 puts the margins above what the column already holds; the check box and the
    // stretch are appended below.
    FColumn->insertWidget(0, raender);

    CBAlleSeiten = new QCheckBox(QStringLiteral("Alle Angaben auch auf die anderen Seiten übertragen."), this);
    CBAlleSeiten->setObjectName(QStringLiteral("CBAlleSeiten"));
    FColumn->addWidget(CBAlleSeiten);
    FColumn->addStretch(1);
}

TDlgBereichLayout* TDlgBereichLayout::Instance()
{
    // The QPointer turns null when the dialog is destroyed along with its parent window, so the
    // next call builds a new one instead of using a dangling pointer.
    static QPointer<TDlgBereichLayout> instance;
    if (!instance) {
        instance = new TDlgBereichLayout(QApplication::activeWindow());
        // Without a window to go with, it goes with the program.
        if (!instance->parent())
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, instance.data(), &QObject::deleteLater);
    }
    return instance;
}

bool TDlgBereichLayout::Execute(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout,
                                bool ZeigeAlleSeiten, TLayoutBereich* Bereich)
{
    if (!LayoutBereich)
        return false;
    TDlgBereichLayout* dlg = Instance();
    dlg->Prepare(LayoutBereich, OnSetBereichLayout, ZeigeAlleSeiten, Bereich);
    const int result = RunModal(dlg);
    // Finish runs for every result, so that a discarded dialog also lets go of the area and its
    // fill.
    dlg->Finish(result);
    return result == mrYes;
}

namespace {

// The area's dialog icon from the program's resource it names; none where the program lacks that resource.
QIcon areaDialogIcon(const TLayoutBereich& Bereich)
{
    QIcon icon;
    if (!Bereich.IconName().isEmpty()) {
        try {
            LoadIconFromResource(icon, Bereich.IconName());
        } catch (const EResNotFound&) {
        }
    }
    return icon;
}

} // namespace

void TDlgBereichLayout::Prepare(TLayoutBereich* LayoutBereich, const TSetBereichLayout& OnSetBereichLayout,
                                bool ZeigeAlleSeiten, TLayoutBereich* Bereich)
{
    FLayoutBereich = LayoutBereich;
    // Bereich is only kept for the accessor of that name; the values shown and written back are
    // those of LayoutBereich.
    FBereich = Bereich;
    FZeigeAlleSeiten = ZeigeAlleSeiten;
    CBAlleSeiten->setVisible(ZeigeAlleSeiten);
    // The frames keep at least the height they need: squeezed below it the font frame's rows lie over one another.
    layout()->activate();
    // The minimum height depends on whether the check box is visible, so it is read only after the
    // visibility is set and the layout recalculated.
    setFixedHeight(std::max(ScaleToDpi(ZeigeAlleSeiten ? 477 : 454), minimumSizeHint().height()));
    setWindowTitle(QStringLiteral("Eigenschaften: ") + LayoutBereich->Name());
    setWindowIcon(areaDialogIcon(*LayoutBereich));
    // These defaults are set again on each call because the dialog is reused, and before the
    // callback so that the host's own texts win.
    FraSchrift->RBFontParent->setText(QStringLiteral("wie Blatt"));
    FraSchrift->BtnBereich->setText(QStringLiteral("Übernehme Blattschrift"));
    if (OnSetBereichLayout)
        OnSetBereichLayout(this, LayoutBereich);
    FILinks->SetValue(LayoutBereich->RandLinks() / 10.0);
    FIRechts->SetValue(LayoutBereich->RandRechts() / 10.0);
    FIOben->SetValue(LayoutBereich->RandOben() / 10.0);
    FIUnten->SetValue(LayoutBereich->RandUnten() / 10.0);
    bind(LayoutBereich->Fuellung(), LayoutBereich, LayoutBereich->DefinedFontInfo(), LayoutBereich->GetParentFontInfo(),
         LayoutBereich->UseParentFont(), QStringLiteral("Bereichsschrift auswählen:"));
}

void TDlgBereichLayout::Finish(int Result)
{
    TLayoutBereich* bereich = FLayoutBereich;
    FLayoutBereich = nullptr;
    // Anything but mrYes counts as discarding, and so does a call without a preceding Prepare,
    // which finds no area.
    if (Result != mrYes || !bereich) {
        dropFill();
        return;
    }
    // The step holds the area before the dialog (the frames have worked on copies so far), and with "Alle
    // Angaben ..." every area of the sheet, which the host then gives the same values.
    QList<const TLayoutBereich*> bereiche{bereich};
    const TLayoutBlatt* blatt = bereich->Seite() ? bereich->Seite()->Blatt() : nullptr;
    // The edited area is already first in the list, so the loop passes over it to avoid recording
    // it twice. An area without a page or sheet is recorded alone.
    if (FZeigeAlleSeiten && CBAlleSeiten->isChecked() && blatt)
        for (int i = 0; i < blatt->SeitenCount(); ++i)
            if (const TLayoutBasisSeite* seite = blatt->Seite(i))
                for (int b = 0; b < seite->AnzahlBereiche(); ++b)
                    if (seite->GetBereiche(b) != bereich)
                        bereiche.append(seite->GetBereiche(b));
    // This must stay ahead of the setters below, or the step would record the new values. Without
    // an undo manager the changes are still applied, just not recorded.
    if (UndoRedo)
        UndoRedo->AddUndoRegions(bereiche, true);
    // Rounding takes off the binary error of the product, so 12.3 mm is stored as exactly 123.
    auto tenths = [](const TFloatInput* Input) { return float(std::nearbyint(Input->Value() * 10)); };
    // The setter takes left, top, right, bottom, which is not the order in which the inputs are
    // laid out.
    bereich->SetRaender(tenths(FILinks), tenths(FIOben), tenths(FIRechts), tenths(FIUnten));
    FraFuellung->GetFillInfo(bereich);
    applyFont(bereich->DefinedFontInfo());
    bereich->SetUseParentFont(FraSchrift->AktUseParentFont());
    LayoutModified = true;
}
