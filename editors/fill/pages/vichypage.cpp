// The page "Vichy-Muster": a woven check of horizontal and vertical coloured stripes, painted into a texture.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "fills/patterns/patternvichy.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <memory>
#include <tuple>

using namespace patternpages;

namespace {

// One stripe of a direction: colour, width and the gap after it.
class TFraFuellungStoffStreifen : public TListRow {
public:
    // Wires the row once for its lifetime: the handlers capture Dlg by reference, so the dialog
    // must outlive the row, and they find the current stripe through FStripe at call time. That
    // lets SetStripe point the row at another stripe without wiring anything again.
    TFraFuellungStoffStreifen(TDlgFuellung& Dlg, QWidget* Parent) : TListRow(Parent)
    {
        CBFarbe = MakeColorBox(this, "CBFarbe");
        // The pattern keeps widths and gaps in units ten times finer than the inputs show, so the
        // limits are divided by 10 here and the handlers multiply by 10. A limit of 5 in the
        // pattern would read 0.5 in the input.
        FIBreite = MakeFloatInput(this, "FIBreite", VichyStripeSizeRange.Min / 10.0, VichyStripeSizeRange.Max / 10.0);
        // Set before OnChangeValue is assigned below, so this starting value cannot reach a
        // stripe.
        FIBreite->SetValue(1.0);
        FIAbstand = MakeFloatInput(this, "FIAbstand", VichyStripeGapRange.Min / 10.0, VichyStripeGapRange.Max / 10.0);
        FIBreite->setFixedWidth(64);
        FIAbstand->setFixedWidth(64);
        Controls()->addWidget(new QLabel(QStringLiteral("Streifenfarbe:"), this));
        Controls()->addWidget(CBFarbe);
        Controls()->addWidget(new QLabel(QStringLiteral("-breite:"), this));
        Controls()->addWidget(FIBreite);
        Controls()->addWidget(new QLabel(QStringLiteral("Abstand:"), this));
        Controls()->addWidget(FIAbstand);
        // The inner lambda runs inside write after its checks, which is why it may use FStripe
        // without a null test of its own.
        CBFarbe->OnChanged = [this, &Dlg](QObject*) { write(Dlg, [this] { FStripe->SetColor(CBFarbe->GPColor()); }); };
        FIBreite->OnChangeValue = [this, &Dlg](QObject*) {
            // An input of 1.5 is stored as 15, the reverse of the division by 10 in SetStripe.
            write(Dlg, [this] { FStripe->SetSize(float(FIBreite->Value() * 10)); });
        };
        FIAbstand->OnChangeValue = [this, &Dlg](QObject*) {
            write(Dlg, [this] { FStripe->SetGap(float(FIAbstand->Value() * 10)); });
        };
    }

    // Binds the row to a stripe and its place in the list. Stripe must not be null when it differs
    // from the current one, because its values are read at once.
    void SetStripe(TPatternWebStripe* Stripe, int Index, int Stripes)
    {
        // The inputs are reloaded only when the row moves to another stripe. With the same pointer
        // the values on screen stay as they are, so a rebind of the whole list does not disturb
        // rows that did not move.
        if (Stripe != FStripe) {
            FStripe = Stripe;
            // FStripe already points at the new stripe here. While the binding flag is set, write
            // turns away any handler these setters fire, so half-loaded or rounded values do not
            // go back into the stripe.
            SetBinding(true);
            CBFarbe->SetGPColor(Stripe->Color());
            FIBreite->SetValue(Stripe->Size() / 10.0);
            FIAbstand->SetValue(Stripe->Gap() / 10.0);
            SetBinding(false);
        }
        // Runs even for an unchanged stripe, because adding or deleting a neighbour alters the
        // index or the count the row has to show.
        ShowPosition(Index, Stripes, false, true);
    }

    // As a click on the colour box's button: the colour dialog opens.
    void ColorBtnClick() { CBFarbe->BtnClick(); }

    TOrvColorBox* CBFarbe;
    TFloatInput* FIBreite;
    TFloatInput* FIAbstand;

private:
    // The one way from the inputs to the stripe. Nothing is written while the row is being bound,
    // while the dialog is updating, or before the first SetStripe.
    void write(TDlgFuellung& Dlg, const std::function<void()>& Change)
    {
        if (Binding() || Dlg.Updating() || !FStripe)
            return;
        // The stripe is changed before the row reports it, so whoever redraws in response already
        // finds the new value.
        Change();
        Changed();
    }

    // Not owned: stripes are handed to the pattern as unique_ptr. After an exchange or a deletion
    // the row must be given its stripe again through rebind.
    TPatternWebStripe* FStripe = nullptr;
};

// The controls of one direction, on its own sheet of the inner page control.
struct TVichyDirection {
    // Chooses between the V and H functions of the pattern wherever a method takes a direction.
    bool Vertical = false;
    TMyTabSheet* Sheet = nullptr;
    TOrvCheckPanel* SameSizes = nullptr;
    TFloatInput* SameSize = nullptr;
    TOrvCheckPanel* SameGaps = nullptr;
    TFloatInput* SameGap = nullptr;
    TMyCheckBox* StartGap = nullptr;
    TRowBox* Rows = nullptr;
    QPushButton* Add = nullptr;
};

// Links the page's controls to the Vichy pattern. Create builds and wires them, Load copies the
// pattern into them, and the handlers write single values back and redraw the texture. Create has
// to run first, since Load uses the controls without testing them. Rows and stripes run in
// parallel: row i of a direction edits stripe i, and every change to a list restores that match.
class TVichyPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Has to come first: makeDirection dereferences FDlg further down.
        FDlg = &Dlg;
        // The common settings in three rows on top, the stripes of both directions below across the whole sheet.
        auto* page = new QVBoxLayout(Sheet);
        auto* grid = new QGridLayout();
        grid->setVerticalSpacing(2);
        page->addLayout(grid);
        FIVichyDrehung = MakeFloatInput(Sheet, "FIVichyDrehung", VichyAngleRange.Min, VichyAngleRange.Max);
        FIVichyDrehung->SetPrecision(0);
        FIVichyDrehung->SetIncrement(3);
        FIVichyDrehung->SetValue(0);
        auto* angleRow = new QHBoxLayout();
        angleRow->setSpacing(2);
        angleRow->addWidget(FIVichyDrehung);
        const std::pair<const char*, int> angles[] = {{"BtnVichyDrehungM90", -90},
                                                      {"BtnVichyDrehungM45", -45},
                                                      {"BtnVichyDrehung0", 0},
                                                      {"BtnVichyDrehungP45", 45},
                                                      {"BtnVichyDrehungP90", 90}};
        for (const auto& [name, angle] : angles) {
            auto* button = new QPushButton(QStringLiteral("%1°").arg(angle), Sheet);
            button->setObjectName(QString::fromLatin1(name));
            button->setFixedSize(32, 22);
            angleRow->addWidget(button);
            // The angle is copied into the handler under a new name, because the loop variable is
            // gone when the click comes and a structured binding cannot be captured directly
            // before C++20.
            QObject::connect(button, &QPushButton::clicked, Sheet, [this, a = angle] {
                FIVichyDrehung->SetValue(a);
                // The input's change handler is called by hand, so a preset takes the same path as
                // an entered angle. A click on 45° puts 45 in the input and then lets the handler
                // pass it on.
                FIVichyDrehung->OnChangeValue(FIVichyDrehung);
            });
        }
        grid->addWidget(new QLabel(QStringLiteral("Drehung:"), Sheet), 0, 0);
        grid->addLayout(angleRow, 0, 1);

        CBVichyMuster = new QComboBox(Sheet);
        CBVichyMuster->setObjectName(QStringLiteral("CBVichyMuster"));
        // The order is fixed: the index is cast straight to TPatternVichyMuster in the handler
        // below, and Load casts back. Moving or inserting an entry without the same change in the
        // enum would select the wrong kind.
        CBVichyMuster->addItems({QStringLiteral("Nur horizontale Streifen"), QStringLiteral("Nur vertikale Streifen"),
                                 QStringLiteral("Karos nur mit horizontalen Streifen"),
                                 QStringLiteral("Karos nur mit vertikalen Streifen"),
                                 QStringLiteral("Karos mit horz. und vert. Streifen")});
        Hatch = std::make_unique<THatchButtons>(Sheet, QStringLiteral("BtnVichy"));
        grid->addWidget(new QLabel(QStringLiteral("Streifen:"), Sheet), 1, 0);
        grid->addLayout(Hatch->Row, 1, 1);
        CBVichyOpaque = MakeCheck(Sheet, "CBVichyOpaque", QStringLiteral("Ohne Transparenz"));
        grid->addWidget(CBVichyOpaque, 1, 2);
        // The kind in a row of its own: beside the angle buttons it would widen the dialog past a small screen.
        grid->addWidget(new QLabel(QStringLiteral("Musterart:"), Sheet), 2, 0);
        grid->addWidget(CBVichyMuster, 2, 1, 1, 2, Qt::AlignLeft);
        grid->setColumnStretch(2, 1);

        // Must exist before the two makeDirection calls, which create their sheets as its
        // children.
        PCVichyStripes = new TMyPageControl(Sheet);
        PCVichyStripes->setObjectName(QStringLiteral("PCVichyStripes"));
        FH = makeDirection(false);
        FV = makeDirection(true);
        page->addWidget(PCVichyStripes, 1);

        // Asks the dialog for the pattern at every call instead of keeping a pointer, so the
        // handlers work on whichever pattern the dialog holds at that moment.
        auto vichy = [&Dlg] { return Dlg.PatternVichy(); };
        const TRefresh texture = &TDlgFuellung::UpdateVichyTexture;
        OnValue(
            FIVichyDrehung, Dlg, [vichy](double v) { vichy()->SetAngle(float(v)); }, texture);
        // Qt reports index -1 when a combo box has no selection. It is dropped here, as the cast
        // below would turn it into a kind that does not exist.
        QObject::connect(CBVichyMuster, &QComboBox::currentIndexChanged, Sheet, [this, &Dlg, vichy, texture](int i) {
            if (Dlg.Updating() || i < 0)
                return;
            Edit(
                Dlg, [&] { vichy()->SetVichyMuster(TPatternVichyMuster(i)); }, texture);
            // Comes after the edit because it reads the kind back from the pattern to decide which
            // sheets to show.
            UpdateVichyStripeTabs();
        });
        Hatch->OnStyle = [&Dlg, vichy, texture](THatchStyle style) {
            Edit(
                Dlg, [&] { vichy()->SetHatchStyle(style); }, texture);
        };
        QObject::connect(CBVichyOpaque, &QCheckBox::toggled, Sheet, [&Dlg, vichy, texture](bool on) {
            Edit(
                Dlg, [&] { vichy()->SetOpaque(on); }, texture);
        });
    }

    // Copies the pattern into the controls. It leaves them untouched when the dialog has no Vichy
    // pattern, and past that test the helpers use the pattern without checking again.
    void Load(TDlgFuellung& Dlg) override
    {
        const TPatternVichy* vichy = Dlg.PatternVichy();
        if (!vichy)
            return;
        // This fires currentIndexChanged when the index differs. The handler leaves at once only
        // while Dlg.Updating() is true; in any other state a load would go on to edit and redraw.
        CBVichyMuster->setCurrentIndex(int(vichy->VichyMuster()));
        Hatch->Show(vichy->HatchStyle());
        FIVichyDrehung->SetValue(vichy->Angle());
        // Stored sizes and gaps are shown as tenths: a stored 25 appears as 2.5.
        FH.SameSize->SetValue(vichy->StripeSizeH() / 10.0);
        FV.SameSize->SetValue(vichy->StripeSizeV() / 10.0);
        FH.SameGap->SetValue(vichy->StripeGapH() / 10.0);
        FV.SameGap->SetValue(vichy->StripeGapV() / 10.0);
        FH.SameSizes->SetChecked(vichy->SameSizesH());
        FV.SameSizes->SetChecked(vichy->SameSizesV());
        FH.SameGaps->SetChecked(vichy->SameGapsH());
        FV.SameGaps->SetChecked(vichy->SameGapsV());
        FH.StartGap->setChecked(vichy->StartGapH());
        FV.StartGap->setChecked(vichy->StartGapV());
        CBVichyOpaque->setChecked(vichy->Opaque());
        // The old rows may point at stripes of a previously loaded pattern, so they are thrown
        // away and built anew rather than rebound.
        RebuildVichyRows();
        UpdateVichyStripeTabs();
    }

private:
    // Null when the dialog holds no Vichy pattern. The helpers below dereference the result
    // directly, so they may run only while there is one.
    TPatternVichy* vichy() const { return FDlg->PatternVichy(); }
    int count(const TVichyDirection& D) const { return D.Vertical ? vichy()->CountV() : vichy()->CountH(); }
    TPatternWebStripe* stripe(const TVichyDirection& D, int Index) const
    {
        return D.Vertical ? vichy()->GetStripeV(Index) : vichy()->GetStripeH(Index);
    }
    // Returns the member itself, not a copy. Handlers store the flag and call this when they run,
    // which keeps them independent of the temporary struct in makeDirection.
    TVichyDirection& direction(bool Vertical) { return Vertical ? FV : FH; }
    static TFraFuellungStoffStreifen* row(const TVichyDirection& D, int Index)
    {
        // The cast holds because createRow is the one place that appends to Rows, and it appends
        // this type. A row of another class in the box would break it.
        return static_cast<TFraFuellungStoffStreifen*>(D.Rows->Row(Index));
    }

    // Builds one sheet with its controls and handlers. The struct is a local that is returned by
    // value, so the handlers capture control pointers or the Vertical flag, never a reference to
    // the struct.
    TVichyDirection makeDirection(bool Vertical)
    {
        TDlgFuellung& Dlg = *FDlg;
        const QChar hv = Vertical ? QLatin1Char('V') : QLatin1Char('H');
        // Appends the direction's letter: "CPVichySameSizes" becomes "CPVichySameSizesV". The
        // result is a temporary, so its constData() may be used only within the same full
        // expression.
        auto name = [hv](const char* stem) { return (QLatin1String(stem) + hv).toLatin1(); };
        TVichyDirection d;
        d.Vertical = Vertical;
        d.Sheet = new TMyTabSheet(PCVichyStripes);
        d.Sheet->setObjectName(Vertical ? QStringLiteral("TSVichyVStreifen") : QStringLiteral("TSVichyHStreifen"));
        d.Sheet->SetCaption(Vertical ? QStringLiteral("Vertikale Streifen") : QStringLiteral("Horizontale Streifen"));
        auto* layout = new QVBoxLayout(d.Sheet);
        layout->setContentsMargins(4, 2, 4, 2);
        layout->setSpacing(2);
        auto* panels = new QHBoxLayout();
        std::tie(d.SameSizes, d.SameSize) =
            MakeSamePanel(d.Sheet, name("CPVichySameSizes").constData(), name("FIVichySameSize").constData(),
                          QStringLiteral("gleicher Breite:"), VichyStripeSizeRange.Min / 10.0);
        // Set before OnValue connects the input below, so the default does not touch the pattern.
        d.SameSize->SetValue(1.0);
        std::tie(d.SameGaps, d.SameGap) =
            MakeSamePanel(d.Sheet, name("CPVichySameGaps").constData(), name("FIVichySameGap").constData(),
                          QStringLiteral("gleichem Abstand:"), VichyStripeGapRange.Min / 10.0);
        for (TFloatInput* input : {d.SameSize, d.SameGap})
            input->setFixedWidth(60);
        panels->addWidget(d.SameSizes);
        panels->addWidget(d.SameGaps);
        d.StartGap = MakeCheck(d.Sheet, name("CBVichyStartGap").constData(), QStringLiteral("Mit Abstand beginnen"));
        panels->addStretch();
        layout->addLayout(panels);
        d.Rows = new TRowBox(d.Sheet, name("SBVichyStripes").constData());
        layout->addWidget(d.Rows, 1);
        d.Add = new QPushButton(QStringLiteral("Weiteren Streifen hinzufügen"), d.Sheet);
        // The letter sits in a different place in these two names, so name() cannot build them.
        d.Add->setObjectName(Vertical ? QStringLiteral("BtnVichyAddV") : QStringLiteral("BtnVichyHAdd"));
        auto* bottom = new QHBoxLayout();
        bottom->addWidget(d.Add);
        bottom->addSpacing(12);
        bottom->addWidget(d.StartGap);
        bottom->addStretch();
        layout->addLayout(bottom);

        auto vichy = [&Dlg] { return Dlg.PatternVichy(); };
        const TRefresh texture = &TDlgFuellung::UpdateVichyTexture;
        // The common width is stored at ten times the shown value, like the widths of the single
        // stripes: 2.5 becomes 25.
        OnValue(
            d.SameSize, Dlg,
            [vichy, Vertical](double v) {
                Vertical ? vichy()->SetStripeSizeV(float(v * 10)) : vichy()->SetStripeSizeH(float(v * 10));
            },
            texture);
        OnValue(
            d.SameGap, Dlg,
            [vichy, Vertical](double v) {
                Vertical ? vichy()->SetStripeGapV(float(v * 10)) : vichy()->SetStripeGapH(float(v * 10));
            },
            texture);
        // A copy of the pointer for the handler, since d no longer exists when the panel is
        // clicked.
        TOrvCheckPanel* sizes = d.SameSizes;
        sizes->OnChecked = [&Dlg, vichy, Vertical, sizes, texture](QObject*) {
            Edit(
                Dlg,
                [&] { Vertical ? vichy()->SetSameSizesV(sizes->Checked()) : vichy()->SetSameSizesH(sizes->Checked()); },
                texture);
        };
        TOrvCheckPanel* gaps = d.SameGaps;
        gaps->OnChecked = [&Dlg, vichy, Vertical, gaps, texture](QObject*) {
            Edit(
                Dlg,
                [&] { Vertical ? vichy()->SetSameGapsV(gaps->Checked()) : vichy()->SetSameGapsH(gaps->Checked()); },
                texture);
        };
        QObject::connect(d.StartGap, &QCheckBox::toggled, d.Sheet, [&Dlg, vichy, Vertical, texture](bool on) {
            Edit(
                Dlg, [&] { Vertical ? vichy()->SetStartGapV(on) : vichy()->SetStartGapH(on); }, texture);
        });
        // The direction is looked up at the click. At this point FH or FV has not yet received the
        // struct being built.
        QObject::connect(d.Add, &QPushButton::clicked, d.Sheet, [this, Vertical] { addStripe(direction(Vertical)); });
        return d;
    }

    // The sheets of the directions the pattern draws; with both, the user's sheet stays.
    void UpdateVichyStripeTabs()
    {
        // Where one sheet is hidden, the other is first made visible and active, so the page
        // control is not left with a hidden sheet in front.
        switch (vichy()->VichyMuster()) {
        case pvmVertStreifen:
        case pvmKarosNurVert:
            FV.Sheet->SetTabVisible(true);
            PCVichyStripes->SetActivePage(FV.Sheet);
            FH.Sheet->SetTabVisible(false);
            break;
        case pvmKaros:
            FH.Sheet->SetTabVisible(true);
            FV.Sheet->SetTabVisible(true);
            break;
        // Takes the kinds drawn with horizontal stripes alone, and also any value not named above.
        default:
            FH.Sheet->SetTabVisible(true);
            PCVichyStripes->SetActivePage(FH.Sheet);
            FV.Sheet->SetTabVisible(false);
            break;
        }
    }

    void RebuildVichyRows()
    {
        // Both lists are built even if one sheet is about to be hidden, so switching the kind
        // later only has to show the sheet.
        for (TVichyDirection* d : {&FH, &FV}) {
            d->Rows->Clear();
            for (int i = 0; i < count(*d); ++i)
                createRow(*d, i);
        }
    }

    // Makes the row for a stripe the pattern already has at Index and appends it at the end of the
    // box. Index must therefore equal the number of rows so far, or row and stripe positions drift
    // apart.
    TFraFuellungStoffStreifen* createRow(TVichyDirection& D, int Index)
    {
        auto* frame = new TFraFuellungStoffStreifen(*FDlg, D.Rows);
        frame->setObjectName(QStringLiteral("FraFuellungStoffStreifen%1%2")
                                 .arg(D.Vertical ? QLatin1Char('V') : QLatin1Char('H'))
                                 .arg(Index));
        frame->SetStripe(stripe(D, Index), Index, count(D));
        const bool vertical = D.Vertical;
        frame->OnChange = [this] { FDlg->UpdateVichyTexture(); };
        // The row passes its own index. "Up" on the first row asks for target -1, which exchange
        // rejects, so no test is needed here.
        frame->OnUpClick = [this, vertical](int i) { exchange(direction(vertical), i, i - 1); };
        frame->OnDownClick = [this, vertical](int i) { exchange(direction(vertical), i, i + 1); };
        frame->OnDeleteClick = [this, vertical](int i) { deleteStripe(direction(vertical), i); };
        D.Rows->Append(frame);
        return frame;
    }

    // Gives each row the stripe now at its position. There must be no more rows than stripes,
    // which is why deleteStripe drops a row first and addStripe adds the stripe first.
    void rebind(TVichyDirection& D)
    {
        for (int i = 0; i < D.Rows->Count(); ++i)
            row(D, i)->SetStripe(stripe(D, i), i, count(D));
    }

    void exchange(TVichyDirection& D, int From, int To)
    {
        // With three stripes, "down" on index 2 asks for index 3 and ends here without a redraw.
        if (From < 0 || To < 0 || From >= count(D) || To >= count(D))
            return;
        D.Vertical ? vichy()->ExchangeV(From, To) : vichy()->ExchangeH(From, To);
        rebind(D);
        FDlg->UpdateVichyTexture();
    }

    void deleteStripe(TVichyDirection& D, int Index)
    {
        // The last stripe of a direction cannot be deleted, so the page never empties a list
        // itself.
        if (count(D) <= 1 || Index < 0 || Index >= count(D))
            return;
        D.Vertical ? vichy()->DeleteStripeV(Index) : vichy()->DeleteStripeH(Index);
        // The last row goes, not the clicked one, and rebind closes the gap. With four stripes and
        // index 1 deleted, row 3 is released and rows 1 and 2 take the former stripes 2 and 3.
        // Until then row 1 still points at the removed stripe.
        D.Rows->ReleaseLast();
        rebind(D);
        FDlg->UpdateVichyTexture();
    }

    void addStripe(TVichyDirection& D)
    {
        // Taken before the stripe is added, so n is both the old count and the index of the new
        // stripe. With two stripes, stripe 1 is copied and the new one gets index 2.
        const int n = count(D);
        // A list read empty from a file gets a black stripe of the defaults.
        auto added = n > 0 ? std::make_unique<TPatternWebStripe>(stripe(D, n - 1))
                           : std::make_unique<TPatternWebStripe>(TARGB(0xFF000000));
        // Ownership passes to the pattern, and added is empty afterwards. createRow therefore
        // fetches the stripe from the pattern again.
        D.Vertical ? vichy()->AddStripeV(std::move(added)) : vichy()->AddStripeH(std::move(added));
        TFraFuellungStoffStreifen* frame = createRow(D, n);
        // The new row already knows the new count; this brings the older rows up to date, among
        // them the one that used to be last.
        rebind(D);
        // The new stripe's own colour at once; cancelling keeps the copied one.
        frame->ColorBtnClick();
        // Needed whatever happens in the colour dialog, because the added stripe changes the
        // pattern even with its copied colour.
        FDlg->UpdateVichyTexture();
    }

    TDlgFuellung* FDlg = nullptr;
    TFloatInput* FIVichyDrehung = nullptr;
    QComboBox* CBVichyMuster = nullptr;
    // Owned by the page, unlike the plain control pointers, whose widgets belong to their Qt
    // parents.
    std::unique_ptr<THatchButtons> Hatch;
    TMyCheckBox* CBVichyOpaque = nullptr;
    TMyPageControl* PCVichyStripes = nullptr;
    TVichyDirection FH;
    TVichyDirection FV;
};

} // namespace

void InstallVichyPage()
{
    // Hands the page over to the hook for ptVichy. The object holds no controls until Create is
    // called on it.
    SetPatternSheetHook(ptVichy, std::make_unique<TVichyPage>());
}
