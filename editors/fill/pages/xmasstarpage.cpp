// The page "Weihnachtssterne": Christmas, rounded and concave stars on a fixed grid or scattered at random.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternxmasstar.h"
#include "foundation/formhelpers.h"
#include "widgets/buttoncontrols.h"
#include "widgets/datacombobox.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <memory>

using namespace patternpages;

namespace {

// The controls of one star kind's tab.
struct TStarKindControls {
    // Says which settings of the pattern these controls edit, and serves as the index in FKinds.
    TPatternWeihSternTyp Kind = pwtWeihnachts;
    TMyTabSheet* Sheet = nullptr;
    // Parent of the four minimum inputs and their labels, so enabling or disabling this one widget
    // switches them together.
    QWidget* MinPanel = nullptr;
    TIntInput* SpitzenMax = nullptr;
    TIntInput* SpitzenMin = nullptr;
    TFloatInput* GroesseMax = nullptr;
    TFloatInput* GroesseMin = nullptr;
    TFloatInput* DrehungMax = nullptr;
    TFloatInput* DrehungMin = nullptr;
    TIntInput* SchaerfeMax = nullptr;
    TIntInput* SchaerfeMin = nullptr;
    // Stays null except for pwtAbgerundet, so code that runs for all kinds has to test it.
    TIntInput* Abrundung = nullptr;
    TExpandBox* Fill = nullptr;
    TLineStyleBox* Line = nullptr;
};

// Connects the star pattern with two page controls: one tab per star kind above, fixed or random
// placement below. Create builds and wires everything, and Load fills the controls from the
// pattern. In random placement an edit writes its value and then calls Verteilen to place the
// stars again, while fixed placement needs no such step for a maximum. The fixed or random choice
// is kept in the pattern as DoRepeat, which also decides whether the minimum inputs are enabled.
class TXmasStarPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Set before the makeKind calls, which dereference it.
        FDlg = &Dlg;
        auto* layout = new QVBoxLayout(Sheet);
        layout->setSpacing(2);
        PCWeihnachtssterne = new TMyPageControl(Sheet);
        PCWeihnachtssterne->setObjectName(QStringLiteral("PCWeihnachtssterne"));
        // The kind is the index here, so the three enum values have to be 0, 1 and 2. The order of
        // the calls sets the order of the tabs, which is independent of those values.
        FKinds[pwtWeihnachts] = makeKind(pwtWeihnachts, "Weih", "TSWeihStern", QStringLiteral("Weihnachtsstern"));
        FKinds[pwtAbgerundet] = makeKind(pwtAbgerundet, "Abgr", "TSAbgerundet", QStringLiteral("Abgerundeter Stern"));
        FKinds[pwtKonkav] = makeKind(pwtKonkav, "Konk", "TSKonkav", QStringLiteral("Konkaver Stern"));
        layout->addWidget(PCWeihnachtssterne, 3);

        PCWeihVerteilung = new TMyPageControl(Sheet);
        PCWeihVerteilung->setObjectName(QStringLiteral("PCWeihVerteilung"));
        TSWeihFesteVerteilung = new TMyTabSheet(PCWeihVerteilung);
        TSWeihFesteVerteilung->setObjectName(QStringLiteral("TSWeihFesteVerteilung"));
        TSWeihFesteVerteilung->SetCaption(QStringLiteral("Feste Verteilung"));
        TSWeihZufVerteilung = new TMyTabSheet(PCWeihVerteilung);
        TSWeihZufVerteilung->setObjectName(QStringLiteral("TSWeihZufVerteilung"));
        TSWeihZufVerteilung->SetCaption(QStringLiteral("Zufällige Verteilung"));
        layout->addWidget(PCWeihVerteilung, 2);

        // Fetches the pattern from the dialog at each call, so no pointer to it is kept that could
        // go stale when the dialog changes patterns.
        auto star = [&Dlg] { return Dlg.PatternXmasStar(); };
        auto* fixed = new QHBoxLayout(TSWeihFesteVerteilung);
        fixed->setContentsMargins(4, 0, 4, 0);
        Verteilung = std::make_unique<TDistributionGroup>(Dlg, TSWeihFesteVerteilung, QStringLiteral("Weih"),
                                                          QStringLiteral("Abstand:"), star);
        // The tab's caption already names the placement, so the group's own title is cleared.
        Verteilung->Group->setTitle(QString());
        fixed->addWidget(Verteilung->Group);
        fixed->addStretch();

        auto* random = new QGridLayout(TSWeihZufVerteilung);
        random->setContentsMargins(6, 2, 6, 2);
        random->setVerticalSpacing(1);
        IIWeihAnzahl = MakeIntInput(TSWeihZufVerteilung, "IIWeihAnzahl", 10, MaxDialogScatteredStars);
        IIWeihAnzahl->SetIncrement(10);
        CBWeihVerteilung = MakeGradientPicker(TSWeihZufVerteilung, "CBWeihVerteilung");
        CBWeihInvertieren = MakeCheck(TSWeihZufVerteilung, "CBWeihInvertieren", QStringLiteral("Invertieren"));
        CBWeihVollstaendig =
            MakeCheck(TSWeihZufVerteilung, "CBWeihVollstaendig", QStringLiteral("Vollständige Sterne"));
        CBWeihnachts = MakeCheck(TSWeihZufVerteilung, "CBWeihnachts", QStringLiteral("Weihnachts."));
        CBAbgerundet = MakeCheck(TSWeihZufVerteilung, "CBAbgerundet", QStringLiteral("abgerundete"));
        CBKonkav = MakeCheck(TSWeihZufVerteilung, "CBKonkav", QStringLiteral("konkave"));
        AddRow(random, 0, QStringLiteral("Anzahl Sterne:"), IIWeihAnzahl);
        AddRow(random, 1, QStringLiteral("Verteilung:"), CBWeihVerteilung);
        random->addWidget(CBWeihInvertieren, 1, 2);
        random->addWidget(CBWeihVollstaendig, 2, 0, 1, 2);
        random->addWidget(new QLabel(QStringLiteral("Sternarten:"), TSWeihZufVerteilung), 0, 3);
        random->addWidget(CBWeihnachts, 0, 4);
        random->addWidget(CBAbgerundet, 1, 4);
        random->addWidget(CBKonkav, 2, 4);
        random->setColumnStretch(5, 1);

        // Random placement: every change scatters the stars anew.
        auto scatter = [this](const std::function<void()>& Write) {
            // The value is written first and the stars are placed afterwards. In the other order
            // the new positions would still follow the old setting.
            Edit(*FDlg, [&] {
                Write();
                xmas()->Verteilen();
            });
        };
        // Each handler keeps its own copy of scatter, because the local lambda ends with Create.
        // It holds nothing but this, so a copy is cheap.
        IIWeihAnzahl->OnChangeValue = [this, scatter](QObject*) {
            scatter([this] { xmas()->SetAnzahlSterne(IIWeihAnzahl->Value()); });
        };
        QObject::connect(CBWeihVerteilung, &QComboBox::currentIndexChanged, Sheet, [this, scatter](int) {
            // Takes the entry's data value, not its index, so the picker's entries may be ordered
            // differently from TBlendFillType.
            scatter([this] { xmas()->SetVerteilMuster(TBlendFillType(CBWeihVerteilung->Value())); });
        });
        QObject::connect(CBWeihInvertieren, &QCheckBox::toggled, Sheet,
                         [this, scatter](bool on) { scatter([this, on] { xmas()->SetVerteilInverse(on); }); });
        QObject::connect(CBWeihVollstaendig, &QCheckBox::toggled, Sheet,
                         [this, scatter](bool on) { scatter([this, on] { xmas()->SetVollstaendig(on); }); });
        for (TMyCheckBox* box : {CBWeihnachts, CBAbgerundet, CBKonkav})
            QObject::connect(box, &QCheckBox::toggled, Sheet, [this, scatter](bool) {
                // Tested before keepOneKind, not just inside the edit. Load first clears the three
                // boxes and then checks the right ones, and a correction in between could check a
                // kind that the pattern does not have.
                if (FDlg->Updating())
                    return;
                // Runs before the boxes are read, so the kinds written to the pattern are those
                // left after the correction.
                keepOneKind();
                scatter([this] {
                    // The order of the arguments is rounded, concave, Christmas, which differs
                    // from the order of the boxes on the page. The three are plain booleans, so
                    // the compiler would not notice a swap.
                    xmas()->SetSternArten(CBAbgerundet->isChecked(), CBKonkav->isChecked(), CBWeihnachts->isChecked());
                });
            });
        PCWeihnachtssterne->OnChange = [this](QObject*) {
            if (FDlg->Updating())
                return;
            // The kind comes from the property makeKind put on the sheet, not from the tab's
            // position, so the tabs can be reordered freely.
            const int tag = PCWeihnachtssterne->ActivePage()->property("Tag").toInt();
            xmas()->SetSternTyp(TPatternWeihSternTyp(tag));
            // The selected kind matters for the picture in fixed placement. In random placement
            // the kinds come from the check boxes, and changing tabs just shows other settings, so
            // no repaint follows.
            if (xmas()->DoRepeat())
                FDlg->RepaintPreview();
        };
        PCWeihVerteilung->OnChange = [this](QObject*) {
            if (FDlg->Updating())
                return;
            // The fixed tab means DoRepeat is true, the random tab false. Load makes the same
            // match in the other direction.
            xmas()->SetDoRepeat(PCWeihVerteilung->ActivePage() == TSWeihFesteVerteilung);
            // Follows SetDoRepeat because it reads the flag back from the pattern.
            enableMinima();
            FDlg->RepaintPreview();
        };
    }

    // Fills the page from the pattern, or leaves it alone when the dialog has no star pattern. The
    // handlers of the tabs and kind boxes return early while the dialog is updating, so loading is
    // meant to happen in that state.
    void Load(TDlgFuellung& Dlg) override
    {
        const TPatternXmasStar* star = Dlg.PatternXmasStar();
        if (!star)
            return;
        // The order does not matter here: each kind finds its controls by index and its settings
        // through info.
        for (TPatternWeihSternTyp kind : {pwtAbgerundet, pwtKonkav, pwtWeihnachts})
            loadKind(FKinds[kind], *info(kind));
        const int typ = int(star->SternTyp());
        // The value is used as an array index, so anything outside 0 to 2 is ignored and the tab
        // shown before stays in front.
        if (typ >= 0 && typ < 3)
            PCWeihnachtssterne->SetActivePage(FKinds[size_t(typ)].Sheet);
        PCWeihVerteilung->SetActivePage(star->DoRepeat() ? TSWeihFesteVerteilung : TSWeihZufVerteilung);
        // Called directly because the OnChange handler of the page control, which would otherwise
        // do it, returns while the dialog is updating.
        enableMinima();
        Verteilung->Load(*star);
        IIWeihAnzahl->SetValue(star->AnzahlSterne());
        // The boxes are cleared first because the loop below can only check them. Without this a
        // kind left over from the previous pattern would stay checked.
        for (TMyCheckBox* box : {CBWeihnachts, CBAbgerundet, CBKonkav})
            box->setChecked(false);
        // A kind that occurs twice in the list simply checks its box again. A value that is
        // neither of the first two counts as concave, as in info.
        for (TPatternWeihSternTyp kind : star->SternArten())
            (kind == pwtWeihnachts ? CBWeihnachts : kind == pwtAbgerundet ? CBAbgerundet : CBKonkav)->setChecked(true);
        CBWeihVerteilung->SetValue(int(star->VerteilMuster()));
        CBWeihInvertieren->setChecked(star->VerteilInverse());
        CBWeihVollstaendig->setChecked(star->Vollstaendig());
        // An empty list of kinds leaves the three boxes unchecked at this point, so the rule of
        // one checked box is applied last.
        keepOneKind();
    }

private:
    TPatternXmasStar* xmas() const { return FDlg->PatternXmasStar(); }
    // Points into the current pattern and is not meant to be stored: the handlers ask again each
    // time. There is no null test, so a star pattern must be present.
    TPatternXmasStarTypeInfo* info(TPatternWeihSternTyp Kind) const
    {
        return Kind == pwtWeihnachts ? xmas()->Weih() : Kind == pwtAbgerundet ? xmas()->Abgr() : xmas()->Konk();
    }

    void keepOneKind() { KeepOneCheckBoxChecked({CBWeihnachts, CBAbgerundet, CBKonkav}); }

    // Minima can be edited only in random placement, where sizes, points and angles vary between
    // the two bounds. MinPanel is used untested, so the three kinds must have been created before.
    void enableMinima()
    {
        for (const TStarKindControls& k : FKinds)
            k.MinPanel->setEnabled(!xmas()->DoRepeat());
    }

    // Builds the tab of one kind: maxima on the left, minima on a panel beside them, colours on
    // the right. The struct is returned by value, so the handlers work with a copy of its pointers
    // and not with the local.
    TStarKindControls makeKind(TPatternWeihSternTyp Kind, const char* Prefix, const char* SheetName,
                               const QString& Caption)
    {
        TDlgFuellung& Dlg = *FDlg;
        // Puts the prefix in place of the percent sign: "II%SpitzenMax" with "Weih" gives
        // "IIWeihSpitzenMax". The array is a temporary, so constData() is used within the same
        // expression.
        auto name = [Prefix](const char* stem) { return QByteArray(stem).replace("%", Prefix); };
        TStarKindControls k;
        k.Kind = Kind;
        k.Sheet = new TMyTabSheet(PCWeihnachtssterne);
        k.Sheet->setObjectName(QString::fromLatin1(SheetName));
        k.Sheet->SetCaption(Caption);
        // Read back when the tab changes, to tell which kind was chosen.
        k.Sheet->setProperty("Tag", int(Kind));
        auto* columns = new QHBoxLayout(k.Sheet);
        columns->setContentsMargins(4, 2, 4, 2);
        columns->setSpacing(4);
        auto* rows = new QGridLayout();
        rows->setVerticalSpacing(1);
        columns->addLayout(rows);
        k.MinPanel = new QWidget(k.Sheet);
        k.MinPanel->setObjectName(QStringLiteral("Pn%1Max").arg(QLatin1String(Prefix)));
        auto* minima = new QGridLayout(k.MinPanel);
        minima->setContentsMargins(0, 0, 0, 0);
        minima->setVerticalSpacing(1);
        // Both inputs get the same limits but different parents: the maximum sits on the sheet and
        // stays usable, the minimum on MinPanel is disabled along with it.
        auto intPair = [&](const char* maxName, const char* minName, int lo, int hi) {
            return std::make_pair(MakeIntInput(k.Sheet, name(maxName).constData(), lo, hi),
                                  MakeIntInput(k.MinPanel, name(minName).constData(), lo, hi));
        };
        auto floatPair = [&](const char* maxName, const char* minName, double lo, double hi) {
            return std::make_pair(MakeFloatInput(k.Sheet, name(maxName).constData(), lo, hi),
                                  MakeFloatInput(k.MinPanel, name(minName).constData(), lo, hi));
        };
        // The first of each pair is the maximum. Swapping the two in std::tie would compile, as
        // they have the same type, but would cross the values.
        std::tie(k.SpitzenMax, k.SpitzenMin) = intPair("II%SpitzenMax", "II%SpitzenMin", 3, 40);
        std::tie(k.GroesseMax, k.GroesseMin) = floatPair("FI%GroesseMax", "FI%GroesseMin", 0, 500);
        std::tie(k.DrehungMax, k.DrehungMin) = floatPair("FI%DrehungMax", "FI%DrehungMin", -180, 180);
        std::tie(k.SchaerfeMax, k.SchaerfeMin) = intPair("II%SchaerfeMax", "II%SchaerfeMin", 0, 99);
        const std::pair<QString, std::pair<TCustomInput*, TCustomInput*>> pairs[] = {
            {QStringLiteral("Spitzen:"), {k.SpitzenMax, k.SpitzenMin}},
            {QStringLiteral("Größe:"), {k.GroesseMax, k.GroesseMin}},
            {QStringLiteral("Drehung:"), {k.DrehungMax, k.DrehungMin}},
            {QStringLiteral("Schärfe:"), {k.SchaerfeMax, k.SchaerfeMin}}};
        // Counts the grid rows and is 4 after the loop. That value is used twice more below: as
        // the number of rows the minimum panel spans and as the row for the rounding.
        int row = 0;
        for (const auto& [caption, inputs] : pairs) {
            rows->addWidget(new QLabel(caption, k.Sheet), row, 0);
            rows->addWidget(inputs.first, row, 1);
            minima->addWidget(new QLabel(QStringLiteral("=max / min:"), k.MinPanel), row, 0);
            minima->addWidget(inputs.second, row, 1);
            ++row;
        }
        // Only the smallest size keeps to its bounds; the other inputs take what is typed.
        for (TCustomInput* input : {static_cast<TCustomInput*>(k.SpitzenMax), static_cast<TCustomInput*>(k.SpitzenMin),
                                    static_cast<TCustomInput*>(k.GroesseMax), static_cast<TCustomInput*>(k.DrehungMax),
                                    static_cast<TCustomInput*>(k.DrehungMin), static_cast<TCustomInput*>(k.SchaerfeMax),
                                    static_cast<TCustomInput*>(k.SchaerfeMin)})
            input->SetAutoRange(false);
        for (TCustomInput* input :
             {static_cast<TCustomInput*>(k.SpitzenMax), static_cast<TCustomInput*>(k.SpitzenMin),
              static_cast<TCustomInput*>(k.GroesseMax), static_cast<TCustomInput*>(k.GroesseMin),
              static_cast<TCustomInput*>(k.DrehungMax), static_cast<TCustomInput*>(k.DrehungMin),
              static_cast<TCustomInput*>(k.SchaerfeMax), static_cast<TCustomInput*>(k.SchaerfeMin)})
            input->setFixedWidth(62);
        // Spans rows 0 to 3 of the outer grid. The panel has a grid of its own with the same
        // vertical spacing, which keeps each minimum about level with its maximum.
        rows->addWidget(k.MinPanel, 0, 2, row, 1);
        // Rounding has one value instead of a maximum and minimum, so it stands below the panel in
        // row 4.
        if (Kind == pwtAbgerundet) {
            k.Abrundung = MakeIntInput(k.Sheet, "IIAbgrAbrundung", 0, 99);
            rows->addWidget(new QLabel(QStringLiteral("Abrundung:"), k.Sheet), row, 0);
            rows->addWidget(k.Abrundung, row, 1);
            rows->addWidget(new QLabel(QStringLiteral("%"), k.Sheet), row, 2);
        }

        TOrvGroupBox* colours = MakeGroup(k.Sheet, name("GB%Colors").constData(), QStringLiteral(" Farben: "));
        auto* colourGrid = static_cast<QGridLayout*>(colours->layout());
        // Looks up the settings at every call. The fill and outline boxes live longer than a
        // single pattern may, so they are given functions instead of pointers.
        auto kindInfo = [this, Kind] { return info(Kind); };
        k.Fill = MakeFillBox(
            Dlg, colours, name("EB%Fill").constData(), [kindInfo] { return kindInfo()->Fill(); },
            CentreBlendSetup({[kindInfo] { return kindInfo()->Fill(); }, [kindInfo] { return kindInfo()->BlendCenter; },
                              [kindInfo](bool v) { kindInfo()->BlendCenter = v; },
                              [kindInfo] { return kindInfo()->BlendReverse; },
                              [kindInfo](bool v) { kindInfo()->BlendReverse = v; }}));
        k.Line = MakeOutlineBox(Dlg, colours, name("LSB%Line").constData(), [kindInfo] { return kindInfo()->Line(); });
        AddRow(colourGrid, 0, QStringLiteral("Füllung:"), k.Fill);
        AddRow(colourGrid, 1, QStringLiteral("Umrahmung:"), k.Line);
        k.Fill->setMinimumWidth(120);
        columns->addWidget(colours, 1, Qt::AlignTop);

        // A maximum re-distributes only in random placement; a minimum always; both repaint.
        auto maximum = [this](const std::function<void()>& Write) {
            // DoRepeat is read when the edit runs, so a handler wired once follows later changes
            // of the placement.
            Edit(*FDlg, [&] {
                Write();
                if (!xmas()->DoRepeat())
                    xmas()->Verteilen();
            });
        };
        // Needs no test of DoRepeat: the minimum inputs lie on MinPanel, which is disabled in
        // fixed placement, so the user can reach them only when stars are scattered.
        auto minimum = [this](const std::function<void()>& Write) {
            Edit(*FDlg, [&] {
                Write();
                xmas()->Verteilen();
            });
        };
        // Copied after the inputs have been created, since the copy takes the pointers as they are
        // now. A control added to k below this line would be missing in the handlers.
        TStarKindControls c = k;
        c.SpitzenMax->OnChangeValue = [c, maximum, kindInfo](QObject*) {
            // The inner lambda refers to the captures of the outer one, so it has to run before
            // the handler returns and must not be stored. The same holds for the handlers below.
            maximum([&] { kindInfo()->SpitzenMax = c.SpitzenMax->Value(); });
        };
        c.SpitzenMin->OnChangeValue = [c, minimum, kindInfo](QObject*) {
            minimum([&] { kindInfo()->SpitzenMin = c.SpitzenMin->Value(); });
        };
        c.GroesseMax->OnChangeValue = [c, maximum, kindInfo](QObject*) {
            // Sizes are stored at ten times the shown value: 12.5 becomes 125, and loadKind
            // divides again.
            maximum([&] { kindInfo()->SizeMax = float(c.GroesseMax->Value() * 10); });
        };
        c.GroesseMin->OnChangeValue = [c, minimum, kindInfo](QObject*) {
            minimum([&] { kindInfo()->SizeMin = float(c.GroesseMin->Value() * 10); });
        };
        c.DrehungMax->OnChangeValue = [c, maximum, kindInfo](QObject*) {
            // Angles go over unscaled, unlike the sizes.
            maximum([&] { kindInfo()->AngleMax = float(c.DrehungMax->Value()); });
        };
        c.DrehungMin->OnChangeValue = [c, minimum, kindInfo](QObject*) {
            minimum([&] { kindInfo()->AngleMin = float(c.DrehungMin->Value()); });
        };
        c.SchaerfeMax->OnChangeValue = [c, maximum, kindInfo](QObject*) {
            // The input is whole-numbered but the setting is a float, so a finer value from the
            // pattern is lost once the user edits it here.
            maximum([&] { kindInfo()->SharpMax = float(c.SchaerfeMax->Value()); });
        };
        c.SchaerfeMin->OnChangeValue = [c, minimum, kindInfo](QObject*) {
            minimum([&] { kindInfo()->SharpMin = float(c.SchaerfeMin->Value()); });
        };
        if (c.Abrundung) {
            // Stars placed at random keep the rounding they were placed with: like the other rows, the rounding
            // scatters them anew there, so that the new value shows.
            c.Abrundung->OnChangeValue = [c, maximum, kindInfo](QObject*) {
                // Entered in percent and stored as a fraction: 35 becomes 0.35. Dividing by 100.0
                // and not by 100 avoids an integer division, which would give 0 for every value up
                // to 99.
                maximum([&] { kindInfo()->Abrundung = float(c.Abrundung->Value() / 100.0); });
            };
        }
        return k;
    }

    // Shows the settings of one kind and reverses the scaling of the handlers in makeKind. A
    // change of factor there has to be made here too.
    void loadKind(const TStarKindControls& K, const TPatternXmasStarTypeInfo& Info)
    {
        K.SpitzenMax->SetValue(Info.SpitzenMax);
        K.SpitzenMin->SetValue(Info.SpitzenMin);
        K.GroesseMax->SetValue(Info.SizeMax / 10.0);
        K.GroesseMin->SetValue(Info.SizeMin / 10.0);
        K.DrehungMax->SetValue(Info.AngleMax);
        K.DrehungMin->SetValue(Info.AngleMin);
        // Rounded to the nearest whole number, as the input takes integers: 49.6 shows as 50,
        // where a plain cast would give 49.
        K.SchaerfeMax->SetValue(int(std::lround(Info.SharpMax)));
        K.SchaerfeMin->SetValue(int(std::lround(Info.SharpMin)));
        // Just the rounded star has this input. The fraction becomes a percentage again, 0.35
        // giving 35, and is rounded because a float product can land slightly below the whole
        // number.
        if (K.Abrundung)
            K.Abrundung->SetValue(int(std::lround(Info.Abrundung * 100)));
        // The outline box is handed its values, whereas the fill box gets them through the
        // function passed in makeKind and therefore only needs a repaint.
        K.Line->SetInfos(Info.Line());
        K.Fill->update();
    }

    TDlgFuellung* FDlg = nullptr;
    TMyPageControl* PCWeihnachtssterne = nullptr;
    // Indexed by the kind's enum value, not by tab position. The entries hold null pointers until
    // Create fills them.
    std::array<TStarKindControls, 3> FKinds;
    TMyPageControl* PCWeihVerteilung = nullptr;
    TMyTabSheet* TSWeihFesteVerteilung = nullptr;
    TMyTabSheet* TSWeihZufVerteilung = nullptr;
    // Owned by the page, while the widgets behind the plain pointers belong to their Qt parents.
    std::unique_ptr<TDistributionGroup> Verteilung;
    TIntInput* IIWeihAnzahl = nullptr;
    TDataComboBox* CBWeihVerteilung = nullptr;
    TMyCheckBox* CBWeihInvertieren = nullptr;
    TMyCheckBox* CBWeihVollstaendig = nullptr;
    TMyCheckBox* CBWeihnachts = nullptr;
    TMyCheckBox* CBAbgerundet = nullptr;
    TMyCheckBox* CBKonkav = nullptr;
};

} // namespace

void InstallXmasStarPage()
{
    // Gives ownership of the page to the hook for ptXmasStar. Its pointers stay null until Create
    // runs.
    SetPatternSheetHook(ptXmasStar, std::make_unique<TXmasStarPage>());
}
