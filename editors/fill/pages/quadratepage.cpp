// The page "Quadrate": a grid of squares turned by a grey gradient, coloured singly, from a list, at random or by a
// blend.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "fills/patterns/patternquadrate.h"
#include "foundation/colornames.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

using namespace patternpages;

namespace {

// Binds a sheet of inputs to the dialog's square pattern in both directions. Create builds the
// controls and connects each edit to a setter of the pattern, in most places wrapped in Edit or
// OnValue; Load copies the pattern's values back into the controls. The hook keeps only pointers
// to controls, while the pattern is fetched from the dialog anew at each use. Create has to run
// before Load and before the private helpers, since it fills the pointers they follow. The colour
// mode has no control of its own: it follows from the active tab and, on the blend tab, from one
// check box.
class TQuadratePage : public TFillSheetHook {
public:
    // Builds the sheet in two columns, then the list editor, and connects the handlers last, when
    // the controls they use exist. The handlers keep this and Dlg by pointer or reference, so both
    // the hook and the dialog must live as long as the sheet's controls.
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        FDlg = &Dlg;
        // Asks the dialog at each call instead of keeping the pointer, so a handler reaches the
        // pattern the dialog holds at that moment. The handlers use the result without a null
        // check: they count on the dialog holding a square pattern while this sheet is being
        // edited.
        auto q = [&Dlg] { return Dlg.PatternQuadrate(); };
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QGridLayout();
        left->setVerticalSpacing(1);
        columns->addLayout(left);
        IIQuadSpalten = MakeIntInput(Sheet, "IIQuadSpalten", 2, 500);
        IIQuadReihen = MakeIntInput(Sheet, "IIQuadReihen", 2, 500);
        FIQuadGroesse = MakeFloatInput(Sheet, "FIQuadGroesse", 1, 50);
        FIQuadZwischen = MakeFloatInput(Sheet, "FIQuadZwischen", 0, 50);
        // The position of an entry is its meaning: the handler casts the index straight to
        // TRectAlign and Load casts back. Entries may be translated, but reordering them or
        // inserting one would change the alignment that is set. Index 1 must stay the centred one,
        // as marginRule tests for it.
        CBQuadHAusrichtung = makeCombo(
            Sheet, "CBQuadHAusrichtung",
            {QStringLiteral("am linken Rand"), QStringLiteral("zentriert"), QStringLiteral("am rechten Rand")});
        FIQuadHAbstand = MakeFloatInput(Sheet, "FIQuadHAbstand", 0, 50);
        CBQuadVAusrichtung = makeCombo(
            Sheet, "CBQuadVAusrichtung",
            {QStringLiteral("am oberen Rand"), QStringLiteral("zentriert"), QStringLiteral("am unteren Rand")});
        FIQuadVAbstand = MakeFloatInput(Sheet, "FIQuadVAbstand", 0, 50);
        // The two margin labels are kept as members, unlike the captions made by AddRow, because
        // marginRule greys them together with their inputs.
        LbQuadHAbstand = new QLabel(QStringLiteral("Abstand vom Rand:"), Sheet);
        LbQuadHAbstand->setObjectName(QStringLiteral("LbQuadHAbstand"));
        LbQuadVAbstand = new QLabel(QStringLiteral("Abstand vom Rand:"), Sheet);
        LbQuadVAbstand->setObjectName(QStringLiteral("LbQuadVAbstand"));
        AddRow(left, 0, QStringLiteral("Spalten:"), IIQuadSpalten);
        AddRow(left, 1, QStringLiteral("Reihen:"), IIQuadReihen);
        AddRow(left, 2, QStringLiteral("Größe:"), FIQuadGroesse);
        AddRow(left, 3, QStringLiteral("Zwischenraum:"), FIQuadZwischen);
        AddRow(left, 4, QStringLiteral("Horz. Ausrichtung:"), CBQuadHAusrichtung);
        left->addWidget(LbQuadHAbstand, 5, 0);
        left->addWidget(FIQuadHAbstand, 5, 1);
        AddRow(left, 6, QStringLiteral("Vert. Ausrichtung: "), CBQuadVAusrichtung);
        left->addWidget(LbQuadVAbstand, 7, 0);
        left->addWidget(FIQuadVAbstand, 7, 1);

        auto* right = new QVBoxLayout();
        columns->addLayout(right, 1);
        TOrvGroupBox* turn = MakeGroup(Sheet, "GBQuadDrehung", QStringLiteral(" Drehung: "));
        // The cast is unchecked, so it relies on MakeGroup giving the group a QGridLayout.
        auto* turnGrid = static_cast<QGridLayout*>(turn->layout());
        IIQuadDrehung = MakeIntInput(turn, "IIQuadDrehung", -360, 360);
        CBQuadDrehVerlauf = MakeGradientPicker(turn, "CBQuadDrehVerlauf");
        CBQuadDrehInverse = MakeCheck(turn, "CBQuadDrehInverse", QStringLiteral("Invertieren"));
        CBQuadDrehZufall = MakeCheck(turn, "CBQuadDrehZufall", QStringLiteral("Zufällig"));
        BtnQuadDrehen = new QPushButton(QStringLiteral("drehen"), turn);
        BtnQuadDrehen->setObjectName(QStringLiteral("BtnQuadDrehen"));
        AddRow(turnGrid, 0, QStringLiteral("Max.:"), IIQuadDrehung);
        turnGrid->addWidget(CBQuadDrehZufall, 0, 2);
        AddRow(turnGrid, 1, QStringLiteral("Drehmuster:"), CBQuadDrehVerlauf);
        turnGrid->addWidget(BtnQuadDrehen, 1, 2);
        turnGrid->addWidget(CBQuadDrehInverse, 2, 1);
        right->addWidget(turn);

        PCQuadFarben = new TMyPageControl(Sheet);
        PCQuadFarben->setObjectName(QStringLiteral("PCQuadFarben"));
        // The sheets are children of the page control, and their pointers are kept because Load
        // and colourTabChanged tell the tabs apart by pointer, not by index or caption.
        auto sheet = [this](const char* name, const QString& caption) {
            auto* s = new TMyTabSheet(PCQuadFarben);
            s->setObjectName(QString::fromLatin1(name));
            s->SetCaption(caption);
            return s;
        };
        TSQuadEinfarbig = sheet("TSQuadEinfarbig", QStringLiteral("Einfarbig"));
        TSQuadMehrfarbig = sheet("TSQuadMehrfarbig", QStringLiteral("Mehrfarbig"));
        TSQuadZufaellig = sheet("TSQuadZufaellig", QStringLiteral("Zufällige Farben"));
        TSQuadVerlauf = sheet("TSQuadVerlauf", QStringLiteral("Farbverlauf"));
        CBQuadFarbe = MakeColorBox(TSQuadEinfarbig, "CBQuadFarbe");
        (new QHBoxLayout(TSQuadEinfarbig))->addWidget(CBQuadFarbe, 0, Qt::AlignLeft | Qt::AlignTop);

        // The panel is handed to the list editor below as the parent for its controls. The button
        // for recolouring is a sibling under the panel, so it stays outside the editor's area.
        auto* multiPanel = new QWidget(TSQuadMehrfarbig);
        multiPanel->setObjectName(QStringLiteral("PnQuadMehrfarbig"));
        auto* multi = new QVBoxLayout(TSQuadMehrfarbig);
        multi->setContentsMargins(2, 2, 2, 2);
        multi->addWidget(multiPanel);
        BtnQuadMFFaerben = new QPushButton(QStringLiteral("ändern"), TSQuadMehrfarbig);
        BtnQuadMFFaerben->setObjectName(QStringLiteral("BtnQuadMFFaerben"));
        multi->addWidget(BtnQuadMFFaerben, 0, Qt::AlignLeft);

        auto* random = new QVBoxLayout(TSQuadZufaellig);
        // This box serves two tabs: its own handler sets the range of the random colours, and the
        // list editor on the neighbouring tab reads its value too.
        CBQuadZFFarben = MakeBrightnessBox(TSQuadZufaellig, "CBQuadZFFarben");
        CBQuadZFGraustufen = MakeCheck(TSQuadZufaellig, "CBQuadZFGraustufen", QStringLiteral("Graustufen erlauben"));
        CBQuadZFGraustufen->setToolTip(QStringLiteral("Es sind auch Graustufen erlaubt."));
        BtnQuadZFFaerben = new QPushButton(QStringLiteral("Farben ändern"), TSQuadZufaellig);
        BtnQuadZFFaerben->setObjectName(QStringLiteral("BtnQuadZFFaerben"));
        random->addWidget(CBQuadZFFarben);
        random->addWidget(CBQuadZFGraustufen);
        random->addWidget(BtnQuadZFFaerben, 0, Qt::AlignLeft);
        random->addStretch();

        auto* blend = new QVBoxLayout(TSQuadVerlauf);
        CBQuadFarbVerlauf = new TColorBlend(TSQuadVerlauf);
        CBQuadFarbVerlauf->setObjectName(QStringLiteral("CBQuadFarbVerlauf"));
        CBQuadFarbVerlauf->setFixedHeight(32);
        // Both colour fields of the blend use the same colour prompt. The result comes back
        // through OnChange, connected further down.
        CBQuadFarbVerlauf->OnColorBox1Click = AskFillColor;
        CBQuadFarbVerlauf->OnColorBox2Click = AskFillColor;
        CBQuadJeQuadrat = MakeCheck(TSQuadVerlauf, "CBQuadJeQuadrat", QStringLiteral("je Quadrat"));
        blend->addWidget(CBQuadFarbVerlauf);
        blend->addWidget(CBQuadJeQuadrat);
        blend->addStretch();
        right->addWidget(PCQuadFarben, 1);

        // The editor holds no link to a particular colour list. It works through these callbacks,
        // each of which goes to the dialog's current pattern. It is made after multiPanel, which
        // it needs as parent, and belongs to the hook through Colors.
        Colors = std::make_unique<TColorListEditor>(
            Dlg, multiPanel, QStringLiteral("DGQuadFarben"), QStringLiteral("CBQuadMFFarbe"),
            QStringLiteral("BtnQuadMFInsert"), QStringLiteral("BtnQuadMFAppend"), QStringLiteral("BtnQuadMFDelete"),
            TColorListAccess{[q]() -> const std::vector<TARGB>& { return q()->FarbenListe(); },
                             [q](const std::vector<TARGB>& v) { q()->SetFarbenListe(v); },
                             [q](TARGB c) { q()->FarbeAdd(c); }, [q](TARGB c, int i) { q()->FarbeInsert(c, i); },
                             [q](int i) { q()->FarbeDelete(i); }, [q](int from, int to) { q()->FarbeMove(from, to); },
                             [this] { return CBQuadZFFarben->Value(); }, [q] { q()->Faerben(); }});

        OnValue(IIQuadSpalten, Dlg, [q](int v) { q()->SetSpalten(v); });
        OnValue(IIQuadReihen, Dlg, [q](int v) { q()->SetReihen(v); });
        // Lengths are stored at ten times the number shown: an input of 12.5 is stored as 125, and
        // Load divides by 10.0 to show 12.5 again. The gap and both margins follow the same rule,
        // so a change of the factor has to be made in both places.
        OnValue(FIQuadGroesse, Dlg, [q](double v) { q()->SetGroesse(float(v * 10)); });
        OnValue(FIQuadZwischen, Dlg, [q](double v) { q()->SetZwischenraum(float(v * 10)); });
        OnValue(FIQuadHAbstand, Dlg, [q](double v) { q()->SetHAbstand(float(v * 10)); });
        OnValue(FIQuadVAbstand, Dlg, [q](double v) { q()->SetVAbstand(float(v * 10)); });
        // The angle is passed on unscaled, unlike the lengths above. The input takes whole numbers
        // from -360 to 360, so a negative value is valid.
        OnValue(IIQuadDrehung, Dlg, [q](int v) { q()->SetDrehung(float(v)); });
        // Sheet is the context object, so Qt drops the connection when the sheet is destroyed. The
        // inner lambda takes i by reference and is therefore valid only during this call of Edit.
        QObject::connect(CBQuadHAusrichtung, &QComboBox::currentIndexChanged, Sheet, [this, &Dlg, q](int i) {
            Edit(Dlg, [&] { q()->SetHAlign(TRectAlign(i)); });
            // Stands outside Edit because it changes no pattern value; it only brings the enabled
            // state of the margin controls in line with the new index.
            marginRule();
        });
        QObject::connect(CBQuadVAusrichtung, &QComboBox::currentIndexChanged, Sheet, [this, &Dlg, q](int i) {
            Edit(Dlg, [&] { q()->SetVAlign(TRectAlign(i)); });
            marginRule();
        });
        // The index is ignored and the box's Value is read instead, because the entry's data
        // carries the blend type. Here the order of the entries is free, unlike in the alignment
        // boxes.
        QObject::connect(CBQuadDrehVerlauf, &QComboBox::currentIndexChanged, Sheet, [this, &Dlg, q](int) {
            Edit(Dlg, [&] { q()->SetDrehVerlauf(TBlendFillType(CBQuadDrehVerlauf->Value())); });
        });
        QObject::connect(CBQuadDrehInverse, &QCheckBox::toggled, Sheet,
                         [&Dlg, q](bool on) { Edit(Dlg, [&] { q()->SetDrehInverse(on); }); });
        QObject::connect(CBQuadDrehZufall, &QCheckBox::toggled, Sheet, [this, &Dlg, q](bool on) {
            Edit(Dlg, [&] { q()->SetDrehZufall(on); });
            // The button for turning again goes with the random mode only. Load sets the same
            // state itself, since toggled is not sent when the box already has the loaded value.
            BtnQuadDrehen->setEnabled(on);
        });
        QObject::connect(BtnQuadDrehen, &QPushButton::clicked, Sheet, [&Dlg, q] { Edit(Dlg, [&] { q()->Drehen(); }); });
        CBQuadFarbe->OnChanged = [&Dlg, q, this](QObject*) {
            Edit(Dlg, [&] { q()->SetFarbe1(CBQuadFarbe->GPColor()); });
        };
        QObject::connect(BtnQuadMFFaerben, &QPushButton::clicked, Sheet,
                         [&Dlg, q] { Edit(Dlg, [&] { q()->Faerben(); }); });
        QObject::connect(CBQuadZFFarben, &QComboBox::currentIndexChanged, Sheet, [this, &Dlg, q](int) {
            Edit(Dlg, [&] { q()->SetFarbenZufall(TRandomColorRange(CBQuadZFFarben->Value())); });
        });
        QObject::connect(CBQuadZFGraustufen, &QCheckBox::toggled, Sheet,
                         [&Dlg, q](bool on) { Edit(Dlg, [&] { q()->SetFarbenGrau(on); }); });
        QObject::connect(BtnQuadZFFaerben, &QPushButton::clicked, Sheet,
                         [&Dlg, q] { Edit(Dlg, [&] { q()->Faerben(); }); });
        // A change anywhere in the blend control writes both colours and the blend fill together,
        // in a single Edit, so the pattern gets them as one change. The first colour lands in
        // Farbe1, the field the single colour box writes as well.
        CBQuadFarbVerlauf->OnChange = [this, &Dlg, q](QObject*) {
            Edit(Dlg, [&] {
                q()->SetFarbe1(blendColor1());
                q()->SetFarbe2(MakeColor(CBQuadFarbVerlauf->Alpha2(), CBQuadFarbVerlauf->Color2()));
                q()->SetFarbVerlauf(CBQuadFarbVerlauf->BlendFill());
            });
        };
        // Chooses between the two blend modes directly. The same choice is made in
        // colourTabChanged when the tab is opened, so both places must map the check mark alike.
        QObject::connect(CBQuadJeQuadrat, &QCheckBox::toggled, Sheet,
                         [&Dlg, q](bool on) { Edit(Dlg, [&] { q()->SetFarben(on ? pqfVerlaufQ : pqfVerlaufF); }); });
        PCQuadFarben->OnChange = [this](QObject*) { colourTabChanged(); };
    }

    // Shows the pattern's state in every control, undoing the scaling of the handlers. When the
    // dialog has no square pattern it leaves the controls as they are.
    void Load(TDlgFuellung& Dlg) override
    {
        const TPatternQuadrate* q = Dlg.PatternQuadrate();
        if (!q)
            return;
        FIQuadGroesse->SetValue(q->Groesse() / 10.0);
        FIQuadZwischen->SetValue(q->Zwischenraum() / 10.0);
        IIQuadSpalten->SetValue(q->Spalten());
        IIQuadReihen->SetValue(q->Reihen());
        CBQuadHAusrichtung->setCurrentIndex(int(q->HAlign()));
        CBQuadVAusrichtung->setCurrentIndex(int(q->VAlign()));
        FIQuadHAbstand->SetValue(q->HAbstand() / 10.0);
        FIQuadVAbstand->SetValue(q->VAbstand() / 10.0);
        // The pattern keeps the angle as a float but the input takes whole numbers, so it is
        // rounded to the nearest: 44.6 shows as 45. Halves go away from zero, -12.5 to -13.
        IIQuadDrehung->SetValue(int(std::lround(q->Drehung())));
        CBQuadDrehZufall->setChecked(q->DrehZufall());
        CBQuadDrehVerlauf->SetValue(int(q->DrehVerlauf()));
        CBQuadDrehInverse->setChecked(q->DrehInverse());
        // Four tabs stand for five modes: both blend modes fall into the default branch and open
        // the same tab. The check box set after the switch tells them apart.
        switch (q->Farben()) {
        case pqfEinfarbig: PCQuadFarben->SetActivePage(TSQuadEinfarbig); break;
        case pqfAuswahl: PCQuadFarben->SetActivePage(TSQuadMehrfarbig); break;
        case pqfZufaellig: PCQuadFarben->SetActivePage(TSQuadZufaellig); break;
        default: PCQuadFarben->SetActivePage(TSQuadVerlauf); break;
        }
        CBQuadJeQuadrat->setChecked(q->Farben() == pqfVerlaufQ);
        // Farbe1 is shown twice, here and as the first colour of the blend below, so after loading
        // both controls agree whichever mode is active.
        CBQuadFarbe->SetGPColor(q->Farbe1());
        Colors->Show(0);
        CBQuadZFFarben->SetValue(int(q->FarbenZufall()));
        CBQuadZFGraustufen->setChecked(q->FarbenGrau());
        CBQuadFarbVerlauf->SetBlendInfo(TBlendInfo(q->FarbVerlauf(), q->Farbe1(), q->Farbe2()));
        BtnQuadDrehen->setEnabled(q->DrehZufall());
        // Called explicitly because setCurrentIndex sends no signal when the index stays the same,
        // and the margins would then keep the enabled state they had before.
        marginRule();
    }

private:
    // Needs FDlg, which is null until Create has run. Like the dialog's own getter it can yield
    // null.
    TPatternQuadrate* quadrate() const { return FDlg->PatternQuadrate(); }

    static QComboBox* makeCombo(QWidget* Parent, const char* Name, const QStringList& Items)
    {
        auto* box = new QComboBox(Parent);
        box->setObjectName(QString::fromLatin1(Name));
        box->addItems(Items);
        return box;
    }

    // Joins the control's separate alpha and colour into one value. It serves both the blend's own
    // handler and the change of tab, so Farbe1 gets the same value either way.
    TARGB blendColor1() const { return MakeColor(CBQuadFarbVerlauf->Alpha1(), CBQuadFarbVerlauf->Color1()); }

    // A centred direction has no margin.
    void marginRule()
    {
        // Index 1 is the centred entry. With the horizontal box at 0 and the vertical at 1, the
        // horizontal margin can be edited and the vertical one is greyed. The values of greyed
        // inputs are kept, so they return when the alignment changes back.
        const bool h = CBQuadHAusrichtung->currentIndex() != 1;
        const bool v = CBQuadVAusrichtung->currentIndex() != 1;
        LbQuadHAbstand->setEnabled(h);
        FIQuadHAbstand->setEnabled(h);
        LbQuadVAbstand->setEnabled(v);
        FIQuadVAbstand->setEnabled(v);
    }

    // The tab chosen sets the colour mode; the single colour and the blend's first share Farbe1.
    void colourTabChanged()
    {
        // The colour is written along with the mode because the two controls can differ. If the
        // single box shows red while the blend starts with blue, Farbe1 is blue; opening the
        // single colour tab must set it to red, or the pattern would not match the box. The list
        // and random tabs leave Farbe1 alone.
        Edit(*FDlg, [this] {
            TMyTabSheet* page = PCQuadFarben->ActivePage();
            if (page == TSQuadEinfarbig) {
                quadrate()->SetFarbe1(CBQuadFarbe->GPColor());
                quadrate()->SetFarben(pqfEinfarbig);
            } else if (page == TSQuadMehrfarbig) {
                quadrate()->SetFarben(pqfAuswahl);
            } else if (page == TSQuadZufaellig) {
                quadrate()->SetFarben(pqfZufaellig);
            } else {
                // The last branch takes any page that is not one of the three above, which matches
                // the default case in Load. Only Farbe1 is restored here, since the other tabs do
                // not write Farbe2.
                quadrate()->SetFarbe1(blendColor1());
                quadrate()->SetFarben(CBQuadJeQuadrat->isChecked() ? pqfVerlaufQ : pqfVerlaufF);
            }
        });
    }

    // Borrowed, not owned. It is kept for the helpers that get no dialog as an argument.
    TDlgFuellung* FDlg = nullptr;
    TIntInput* IIQuadSpalten = nullptr;
    TIntInput* IIQuadReihen = nullptr;
    TFloatInput* FIQuadGroesse = nullptr;
    TFloatInput* FIQuadZwischen = nullptr;
    QComboBox* CBQuadHAusrichtung = nullptr;
    QLabel* LbQuadHAbstand = nullptr;
    TFloatInput* FIQuadHAbstand = nullptr;
    QComboBox* CBQuadVAusrichtung = nullptr;
    QLabel* LbQuadVAbstand = nullptr;
    TFloatInput* FIQuadVAbstand = nullptr;
    TIntInput* IIQuadDrehung = nullptr;
    TDataComboBox* CBQuadDrehVerlauf = nullptr;
    TMyCheckBox* CBQuadDrehInverse = nullptr;
    TMyCheckBox* CBQuadDrehZufall = nullptr;
    QPushButton* BtnQuadDrehen = nullptr;
    TMyPageControl* PCQuadFarben = nullptr;
    TMyTabSheet* TSQuadEinfarbig = nullptr;
    TMyTabSheet* TSQuadMehrfarbig = nullptr;
    TMyTabSheet* TSQuadZufaellig = nullptr;
    TMyTabSheet* TSQuadVerlauf = nullptr;
    TOrvColorBox* CBQuadFarbe = nullptr;
    // The one control object the hook owns. The raw pointers around it belong to their Qt parents
    // and must not be deleted here.
    std::unique_ptr<TColorListEditor> Colors;
    QPushButton* BtnQuadMFFaerben = nullptr;
    TDataComboBox* CBQuadZFFarben = nullptr;
    TMyCheckBox* CBQuadZFGraustufen = nullptr;
    QPushButton* BtnQuadZFFaerben = nullptr;
    TColorBlend* CBQuadFarbVerlauf = nullptr;
    TMyCheckBox* CBQuadJeQuadrat = nullptr;
};

} // namespace

// Hands a new page object to the hook table under ptQuadrate, and ownership goes with it. The
// controls are not built here but in Create, so this can run before any dialog exists.
void InstallQuadratePage()
{
    SetPatternSheetHook(ptQuadrate, std::make_unique<TQuadratePage>());
}
