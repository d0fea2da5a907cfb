// The page "Konfetti": small leaves scattered by a grey gradient, coloured singly, from a list or at random.
#include "editors/fill/colorlistgrid.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "fills/patterns/patternkonfetti.h"
#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbuttonkinds.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using namespace patternpages;

namespace {

// Edits a confetti pattern: how many leaves there are and how a gradient spreads them, how large
// they are, and how they are coloured. Nearly every handler stores its value and then runs the
// matching step of the pattern, which is Verteilen for the spread, NeueGroessen for the sizes and
// Faerben for the colours. They all go through Edit, so that Load can fill the controls without
// setting off these steps. As the handlers and their rules for enabling controls stay idle then,
// Load applies those rules itself. Create has to run before Load, as it sets FDlg and the
// controls.
class TKonfettiPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Kept because the handlers and the colour list's callbacks run after Create has returned
        // and reach the pattern through konfetti().
        FDlg = &Dlg;
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        auto* spread = new QGridLayout();
        spread->setVerticalSpacing(1);
        IIKonfMenge = MakeIntInput(Sheet, "IIKonfMenge", 10, 1000000);
        // One step of the input adds or takes 100 leaves, so 500 goes to 600; with a range up to a
        // million, single steps would be of little use.
        IIKonfMenge->SetIncrement(100);
        CBKonfVerteilung = MakeGradientPicker(Sheet, "CBKonfVerteilung");
        CBKonfInvertieren = MakeCheck(Sheet, "CBKonfInvertieren", QStringLiteral("Invertieren"));
        BtnKonfVerteilen = new QPushButton(QStringLiteral("Neu verteilen"), Sheet);
        BtnKonfVerteilen->setObjectName(QStringLiteral("BtnKonfVerteilen"));
        CBKonfVollstaendig = MakeCheck(Sheet, "CBKonfVollstaendig", QStringLiteral("Vollständige Konfetti"));
        AddRow(spread, 0, QStringLiteral("Menge:"), IIKonfMenge);
        AddRow(spread, 1, QStringLiteral("Verteilung:"), CBKonfVerteilung);
        spread->addWidget(CBKonfInvertieren, 1, 2);
        spread->addWidget(BtnKonfVerteilen, 2, 1);
        spread->addWidget(CBKonfVollstaendig, 3, 0, 1, 3);
        left->addLayout(spread);

        TOrvGroupBox* sizes = MakeGroup(Sheet, "GBKonfGroessen", QStringLiteral(" Größen: "));
        auto* sizeGrid = static_cast<QGridLayout*>(sizes->layout());
        FIKonfMinGroesse = MakeFloatInput(sizes, "FIKonfMinGroesse", 0.5, 10);
        FIKonfMaxGroesse = MakeFloatInput(sizes, "FIKonfMaxGroesse", 0.5, 10);
        for (TFloatInput* input : {FIKonfMinGroesse, FIKonfMaxGroesse}) {
            input->SetPrecision(2);
            // A changed bound does not push the other value.
            input->SetAutoRange(false);
        }
        AddRow(sizeGrid, 0, QStringLiteral("Mind.:"), FIKonfMinGroesse);
        sizeGrid->addWidget(new QLabel(QStringLiteral("mm"), sizes), 0, 2);
        AddRow(sizeGrid, 1, QStringLiteral("Max.:"), FIKonfMaxGroesse);
        sizeGrid->addWidget(new QLabel(QStringLiteral("mm"), sizes), 1, 2);
        BtnKonfGroessen = new QPushButton(QStringLiteral("Größen ändern"), sizes);
        BtnKonfGroessen->setObjectName(QStringLiteral("BtnKonfGroessen"));
        sizeGrid->addWidget(BtnKonfGroessen, 2, 1, 1, 2);
        left->addWidget(sizes);
        left->addStretch();

        TOrvGroupBox* colours = MakeGroup(Sheet, "GBKonfFarben", QStringLiteral(" Farben: "));
        auto* colourGrid = static_cast<QGridLayout*>(colours->layout());
        RBKonfEinfarbig = makeRadio(colours, "RBKonfEinfarbig", QStringLiteral("Einfarbig:"));
        PnKonfEinfarbig = makePanel(colours, "PnKonfEinfarbig");
        CBEinfarbig = MakeColorBox(PnKonfEinfarbig, "CBEinfarbig");
        PnKonfEinfarbig->layout()->addWidget(CBEinfarbig);
        // The stretch takes up the spare width, so the colour box stays at the left. addStretch
        // belongs to the box layouts and not to QLayout, hence the cast, which holds because
        // makePanel sets a QHBoxLayout.
        static_cast<QHBoxLayout*>(PnKonfEinfarbig->layout())->addStretch();
        RBKonfMehrfarbig = makeRadio(colours, "RBKonfMehrfarbig", QStringLiteral("Mehrfarbig:"));
        PnKonfMehrfarbig = makePanel(colours, "PnKonfMehrfarbig");
        // Qt allows a widget one layout only, so the row from makePanel is removed to leave the
        // panel free for the list editor.
        delete PnKonfMehrfarbig->layout();
        // The callbacks capture this and look up the pattern when called. One of them reads
        // CBKonfZufaellig, which is still null here and is made a few lines below; it must
        // therefore not be called while the editor is being constructed. Capturing the pointer
        // itself would keep the null.
        Colors = std::make_unique<TColorListEditor>(
            Dlg, PnKonfMehrfarbig, QStringLiteral("DGKonfFarben"), QStringLiteral("CBKonfMFFarbe"),
            QStringLiteral("BtnMULColorInsert"), QStringLiteral("BtnMULColorAppend"),
            QStringLiteral("BtnKonfFarbeDelete"),
            TColorListAccess{[this]() -> const std::vector<TARGB>& { return konfetti()->FarbenListe(); },
                             [this](const std::vector<TARGB>& v) { konfetti()->SetFarbenListe(v); },
                             [this](TARGB c) { konfetti()->FarbeAdd(c); },
                             [this](TARGB c, int i) { konfetti()->FarbeInsert(c, i); },
                             [this](int i) { konfetti()->FarbeDelete(i); },
                             [this](int from, int to) { konfetti()->FarbeMove(from, to); },
                             [this] { return CBKonfZufaellig->Value(); }, [this] { konfetti()->Faerben(); }});
        RBKonfZufaellig = makeRadio(colours, "RBKonfZufaellig", QStringLiteral("Zufällig:"));
        PnKonfZufaellig = makePanel(colours, "PnKonfZufaellig");
        CBKonfZufaellig = MakeBrightnessBox(PnKonfZufaellig, "CBKonfZufaellig");
        CBKonfGraustufen = MakeCheck(PnKonfZufaellig, "CBKonfGraustufen", QStringLiteral("Graustufen"));
        CBKonfGraustufen->setToolTip(QStringLiteral("Es sind auch Graustufen erlaubt."));
        // Has to go before the next line: Qt refuses a second layout on a widget, and the two
        // controls would then stand in a layout that manages nothing.
        delete PnKonfZufaellig->layout();
        auto* random = new QVBoxLayout(PnKonfZufaellig);
        random->setContentsMargins(0, 0, 0, 0);
        random->setSpacing(1);
        random->addWidget(CBKonfZufaellig);
        random->addWidget(CBKonfGraustufen);
        // The single colour beside its button; the list and the random choice below theirs, across the group.
        colourGrid->addWidget(RBKonfEinfarbig, 0, 0);
        colourGrid->addWidget(PnKonfEinfarbig, 0, 1);
        colourGrid->addWidget(RBKonfMehrfarbig, 1, 0, 1, 2);
        colourGrid->addWidget(PnKonfMehrfarbig, 2, 0, 1, 2);
        colourGrid->addWidget(RBKonfZufaellig, 3, 0);
        colourGrid->addWidget(PnKonfZufaellig, 3, 1);
        BtnKonfFarben = new QPushButton(QStringLiteral("Farben ändern"), colours);
        BtnKonfFarben->setObjectName(QStringLiteral("BtnKonfFarben"));
        colourGrid->addWidget(BtnKonfFarben, 4, 1, Qt::AlignLeft);
        columns->addWidget(colours, 1, Qt::AlignTop);

        // Every handler ends in one repaint; the loader's settings run into Edit's guard.
        auto edit = [this](const std::function<void()>& Write) { Edit(*FDlg, Write); };
        // The amount is stored first, so that Verteilen already works with it and the repaint at
        // the end of Edit shows the new spread.
        IIKonfMenge->OnChangeValue = [this, edit](QObject*) {
            edit([this] {
                konfetti()->SetBlaettchenMenge(IIKonfMenge->Value());
                konfetti()->Verteilen();
            });
        };
        // The index from the signal is ignored. Value() gives the number that belongs to the
        // entry, the same one Load passes to SetValue, so the order of the entries does not
        // matter.
        QObject::connect(CBKonfVerteilung, &QComboBox::currentIndexChanged, Sheet, [this, edit](int) {
            edit([this] {
                konfetti()->SetVerteilMuster(TBlendFillType(CBKonfVerteilung->Value()));
                konfetti()->Verteilen();
            });
        });
        QObject::connect(CBKonfInvertieren, &QCheckBox::toggled, Sheet, [this, edit](bool on) {
            edit([this, on] {
                konfetti()->SetVerteilInverse(on);
                konfetti()->Verteilen();
            });
        });
        // Changes no setting: the spread is worked out again from the values already stored.
        QObject::connect(BtnKonfVerteilen, &QPushButton::clicked, Sheet,
                         [this, edit] { edit([this] { konfetti()->Verteilen(); }); });
        // Only sets the flag. Unlike the other settings it runs no step of the pattern afterwards,
        // just the repaint.
        QObject::connect(CBKonfVollstaendig, &QCheckBox::toggled, Sheet,
                         [this, edit](bool on) { edit([this, on] { konfetti()->SetVollstaendig(on); }); });
        // The new minimum becomes the lower bound of the other field: at 2 mm the maximum can be
        // set from 2 to 10. The pattern keeps tenths of a millimetre, so 2 is stored as 20.
        // NeueGroessen comes after the setter because it has to see the new limit.
        FIKonfMinGroesse->OnChangeValue = [this, edit](QObject*) {
            edit([this] {
                FIKonfMaxGroesse->SetMin(FIKonfMinGroesse->Value());
                konfetti()->SetMinGroesse(float(FIKonfMinGroesse->Value() * 10));
                konfetti()->NeueGroessen();
                sizesRule();
            });
        };
        // The mirror image of the handler above: a maximum of 4 mm limits the minimum field to 0.5
        // to 4 and is stored as 40. Load widens both bounds again before it shows another pattern.
        FIKonfMaxGroesse->OnChangeValue = [this, edit](QObject*) {
            edit([this] {
                FIKonfMinGroesse->SetMax(FIKonfMaxGroesse->Value());
                konfetti()->SetMaxGroesse(float(FIKonfMaxGroesse->Value() * 10));
                konfetti()->NeueGroessen();
                sizesRule();
            });
        };
        // Runs the size step again with both limits unchanged.
        QObject::connect(BtnKonfGroessen, &QPushButton::clicked, Sheet,
                         [this, edit] { edit([this] { konfetti()->NeueGroessen(); }); });

        // Shared by the three radio buttons. The mode is stored first, since Faerben and panelRule
        // both depend on it; panelRule reads it back from the pattern, not from the buttons.
        auto mode = [this, edit](TPatternKonfettiFarben Mode) {
            edit([this, Mode] {
                konfetti()->SetFarben(Mode);
                konfetti()->Faerben();
                panelRule();
            });
        };
        // Connected to clicked and not to toggled: setChecked in Load does not emit clicked, and a
        // change of mode runs one handler instead of a second one for the button that goes off.
        QObject::connect(RBKonfEinfarbig, &QRadioButton::clicked, Sheet, [mode] { mode(pkfEinfarbig); });
        QObject::connect(RBKonfMehrfarbig, &QRadioButton::clicked, Sheet, [mode] { mode(pkfAuswahl); });
        QObject::connect(RBKonfZufaellig, &QRadioButton::clicked, Sheet, [mode] { mode(pkfZufaellig); });
        // The colour is stored whatever the mode is, and Faerben then applies the colouring the
        // pattern is set to.
        CBEinfarbig->OnChanged = [this, edit](QObject*) {
            edit([this] {
                konfetti()->SetFarbeFest(CBEinfarbig->GPColor());
                konfetti()->Faerben();
            });
        };
        // This choice serves two places: it is stored for the random mode here, and the colour
        // list reads the same box through its callback.
        QObject::connect(CBKonfZufaellig, &QComboBox::currentIndexChanged, Sheet, [this, edit](int) {
            edit([this] {
                konfetti()->SetFarbenZufall(TRandomColorRange(CBKonfZufaellig->Value()));
                konfetti()->Faerben();
            });
        });
        QObject::connect(CBKonfGraustufen, &QCheckBox::toggled, Sheet, [this, edit](bool on) {
            edit([this, on] {
                konfetti()->SetFarbenGrau(on);
                konfetti()->Faerben();
            });
        });
        // Colours again with the settings as they are; panelRule switches this button off in the
        // single-colour mode, where nothing varies.
        QObject::connect(BtnKonfFarben, &QPushButton::clicked, Sheet,
                         [this, edit] { edit([this] { konfetti()->Faerben(); }); });
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // Null when the dialog has no confetti pattern. Leaving here also protects panelRule
        // below, which uses the pattern without a test.
        const TPatternKonfetti* k = Dlg.PatternKonfetti();
        if (!k)
            return;
        IIKonfMenge->SetValue(k->BlaettchenMenge());
        CBKonfVerteilung->SetValue(int(k->VerteilMuster()));
        CBKonfInvertieren->setChecked(k->VerteilInverse());
        // The cross bounds of the last opening go: each size shows as it is.
        FIKonfMinGroesse->SetMax(10);
        FIKonfMaxGroesse->SetMin(0.5);
        // Stored in tenths of a millimetre: 25 is shown as 2.5.
        FIKonfMinGroesse->SetValue(k->MinGroesse() / 10.0);
        FIKonfMaxGroesse->SetValue(k->MaxGroesse() / 10.0);
        // Taken from the pattern directly, because sizesRule is called only inside the guarded
        // size handlers. With equal limits there is just one possible size and the button would
        // have nothing to change.
        BtnKonfGroessen->setEnabled(k->MinGroesse() != k->MaxGroesse());
        (k->Farben() == pkfEinfarbig ? RBKonfEinfarbig
         : k->Farben() == pkfAuswahl ? RBKonfMehrfarbig
                                     : RBKonfZufaellig)
            ->setChecked(true);
        // Needed here because setChecked on a radio button does not run the mode handler, which
        // otherwise calls this.
        panelRule();
        CBEinfarbig->SetGPColor(k->FarbeFest());
        CBKonfZufaellig->SetValue(int(k->FarbenZufall()));
        CBKonfGraustufen->setChecked(k->FarbenGrau());
        Colors->Show(0);
        CBKonfVollstaendig->setChecked(k->Vollstaendig());
    }

private:
    // Asks the dialog each time, so the page works on the pattern that is current. Create must
    // have set FDlg, and callers that dereference the result need a confetti pattern to be there.
    TPatternKonfetti* konfetti() const { return FDlg->PatternKonfetti(); }

    static TMyRadioButton* makeRadio(QWidget* Parent, const char* Name, const QString& Caption)
    {
        auto* button = new TMyRadioButton(Parent);
        button->setObjectName(QString::fromLatin1(Name));
        button->setText(Caption);
        return button;
    }

    // The row has no margins, so the content sits flush in the panel. It is a start layout only:
    // the single-colour panel keeps it, while the other two delete it in Create to make way for
    // their own. Another layout type here would break the cast to QHBoxLayout there.
    static QWidget* makePanel(QWidget* Parent, const char* Name)
    {
        auto* panel = new QWidget(Parent);
        panel->setObjectName(QString::fromLatin1(Name));
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        return panel;
    }

    // Compares the two fields and not the pattern, so it follows what is shown: 3 and 3 switch the
    // button off, 3 and 3.5 switch it on.
    void sizesRule() { BtnKonfGroessen->setEnabled(FIKonfMinGroesse->Value() != FIKonfMaxGroesse->Value()); }

    // Each colour panel only in its own mode; "Farben ändern" only where colours vary.
    void panelRule()
    {
        // Read once from the pattern, so that the three panels and the button are all judged by
        // the same mode, and in each of the three modes just one panel is on. Callers must have
        // stored a new mode before they come here.
        const TPatternKonfettiFarben mode = konfetti()->Farben();
        PnKonfEinfarbig->setEnabled(mode == pkfEinfarbig);
        PnKonfMehrfarbig->setEnabled(mode == pkfAuswahl);
        PnKonfZufaellig->setEnabled(mode == pkfZufaellig);
        BtnKonfFarben->setEnabled(mode != pkfEinfarbig);
        deleteRule();
    }

    void deleteRule() { Colors->DeleteRule(); }

    // Not owned; null until Create, so konfetti() must not be called earlier.
    TDlgFuellung* FDlg = nullptr;
    TIntInput* IIKonfMenge = nullptr;
    TDataComboBox* CBKonfVerteilung = nullptr;
    TMyCheckBox* CBKonfInvertieren = nullptr;
    QPushButton* BtnKonfVerteilen = nullptr;
    TMyCheckBox* CBKonfVollstaendig = nullptr;
    TFloatInput* FIKonfMinGroesse = nullptr;
    TFloatInput* FIKonfMaxGroesse = nullptr;
    QPushButton* BtnKonfGroessen = nullptr;
    TMyRadioButton* RBKonfEinfarbig = nullptr;
    QWidget* PnKonfEinfarbig = nullptr;
    TOrvColorBox* CBEinfarbig = nullptr;
    TMyRadioButton* RBKonfMehrfarbig = nullptr;
    QWidget* PnKonfMehrfarbig = nullptr;
    // Owned by the page because its callbacks capture this; the editor is thus destroyed together
    // with the page they point to.
    std::unique_ptr<TColorListEditor> Colors;
    TMyRadioButton* RBKonfZufaellig = nullptr;
    QWidget* PnKonfZufaellig = nullptr;
    TDataComboBox* CBKonfZufaellig = nullptr;
    TMyCheckBox* CBKonfGraustufen = nullptr;
    QPushButton* BtnKonfFarben = nullptr;
};

} // namespace

void InstallKonfettiPage()
{
    // Passes the page on for the type ptKonfetti; the unique_ptr moves ownership, so no pointer
    // stays here.
    SetPatternSheetHook(ptKonfetti, std::make_unique<TKonfettiPage>());
}
