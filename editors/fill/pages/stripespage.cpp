// The page "Streifen": a list of stripes, each with its own element fill, width and gap, side by side at one angle.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/fillcontrols.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "editors/fill/patternfilleditor.h"
#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternstripes.h"
#include "widgets/buttoncontrols.h"
#include "widgets/numinput.h"
#include "widgets/orvpanel.h"
#include "widgets/pagecontrols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>

using namespace patternpages;

namespace {

// One stripe of the list: its fill, width and gap.
class TFraFuellungStreifen : public TListRow {
public:
    // A row starts without a stripe. Its inputs can be created and preset in this state because
    // write() ignores changes until SetStripe has supplied one.
    TFraFuellungStreifen(TDlgFuellung& Dlg, QWidget* Parent) : TListRow(Parent)
    {
        // Reads FStripe at the time of the call, so the box follows the row when it is bound to
        // another stripe, and gets a null fill before the first binding.
        EBLineFill = MakeFillBox(Dlg, this, "EBLineFill", [this] { return FStripe ? FStripe->Fill() : nullptr; });
        // The range constants are in stored units, ten to one shown unit, so they are divided here
        // and the handlers below multiply by 10: 1.5 is stored as 15.
        FILineSize = MakeFloatInput(this, "FILineSize", StripeSizeRange.Min / 10.0, StripeSizeRange.Max / 10.0);
        FILineGap = MakeFloatInput(this, "FILineGap", StripeGapRange.Min / 10.0, StripeGapRange.Max / 10.0);
        FILineSize->SetValue(1.0);
        EBLineFill->setMinimumWidth(130);
        FILineSize->setFixedWidth(64);
        FILineGap->setFixedWidth(64);
        Controls()->addWidget(new QLabel(QStringLiteral("Füllung:"), this));
        Controls()->addWidget(EBLineFill);
        Controls()->addWidget(new QLabel(QStringLiteral("Breite:"), this));
        Controls()->addWidget(FILineSize);
        Controls()->addWidget(new QLabel(QStringLiteral("Abstand:"), this));
        Controls()->addWidget(FILineGap);
        OnValue(FILineSize, Dlg, [this](double v) { write([&] { FStripe->SetSize(float(v * 10)); }); });
        OnValue(FILineGap, Dlg, [this](double v) { write([&] { FStripe->SetGap(float(v * 10)); }); });
    }

    // A row bound again to its own stripe keeps its values; the buttons follow the position every time.
    void SetStripe(TPatternStripe* Stripe, int Index, int Stripes)
    {
        // Stripes are told apart by address. Values changed in the same stripe from elsewhere
        // therefore do not reach the inputs on a rebind; that takes a new row, as Load makes.
        if (Stripe != FStripe) {
            FStripe = Stripe;
            // FStripe already points to the new stripe, so without this flag each SetValue could
            // write the input's value back into it, limited or rounded by the input.
            SetBinding(true);
            FILineSize->SetValue(Stripe->Size() / 10.0);
            FILineGap->SetValue(Stripe->Gap() / 10.0);
            SetBinding(false);
            // There is no fill value to set; the box reads it through its accessor when it paints.
            EBLineFill->update();
        }
        ShowPosition(Index, Stripes, true, true);
    }

    TExpandBox* EBLineFill;
    TFloatInput* FILineSize;
    TFloatInput* FILineGap;

private:
    // OnValue has already skipped the dialog's loading; the row's own binding is skipped here.
    void write(const std::function<void()>& Change)
    {
        if (Binding() || !FStripe)
            return;
        Change();
    }

    // Not owned: the stripe belongs to the pattern, and the row must be rebound or released when
    // the pattern deletes it.
    TPatternStripe* FStripe = nullptr;
};

// A button showing a short line at its angle.
QToolButton* makeAngleButton(QWidget* Parent, const char* Name, double Angle)
{
    // The parent owns the button. The picture is drawn once, so the angle of a button is fixed.
    auto* button = new QToolButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setFixedSize(26, 26);
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    // The sine is negated because y grows downwards on a pixmap, while angles here turn
    // anticlockwise. At 90 degrees half is (0, -8), which gives an upright line from (9, 17) to
    // (9, 1) around the centre of the 18-pixel picture.
    const double rad = Angle * std::numbers::pi / 180;
    const QPointF half(std::cos(rad) * 8, -std::sin(rad) * 8);
    painter.drawLine(QPointF(9, 9) - half, QPointF(9, 9) + half);
    // Painting has to be finished before the pixmap is handed to the icon.
    painter.end();
    button->setIcon(QIcon(picture));
    // Three significant digits are enough for the steps used here: 67.5 keeps its decimal, 90
    // shows none. The decimal sign follows the locale.
    button->setToolTip(QStringLiteral("%1°").arg(QLocale().toString(Angle, 'g', 3)));
    return button;
}

// Rows and stripes are matched by position: row i edits stripe i. Each change to the list alters
// the pattern first, then adjusts the number of rows, then rebinds them and repaints the preview.
// Load instead throws all rows away and builds them anew.
class TStripesPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // Kept for the methods outside Create, which reach the pattern through it. All of them
        // need Create to have run.
        FDlg = &Dlg;
        auto stripes = [&Dlg] { return Dlg.PatternStripes(); };
        // Angle and common values on top, the rows below across the whole sheet so that every row fits.
        auto* page = new QVBoxLayout(Sheet);
        auto* columns = new QHBoxLayout();
        page->addLayout(columns);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        auto* angleRow = new QHBoxLayout();
        FIStripesAngle = MakeFloatInput(Sheet, "FIStripesAngle", StripesAngleRange.Min, StripesAngleRange.Max);
        angleRow->addWidget(new QLabel(QStringLiteral("Drehung:"), Sheet));
        angleRow->addWidget(FIStripesAngle);
        angleRow->addStretch();
        left->addLayout(angleRow);
        auto* angleButtons = new QHBoxLayout();
        angleButtons->setSpacing(2);
        // Eight directions in steps of 22.5 degrees. -90 is absent, as it would draw the same line
        // as 90.
        const std::pair<const char*, double> angles[] = {
            {"BtnStripesP90", 90}, {"BtnStripesP67", 67.5},  {"BtnStripesP45", 45},  {"BtnStripesP22", 22.5},
            {"BtnStripes0", 0},    {"BtnStripesN22", -22.5}, {"BtnStripesN45", -45}, {"BtnStripesN67", -67.5}};
        for (const auto& [name, angle] : angles) {
            QToolButton* button = makeAngleButton(Sheet, name, angle);
            angleButtons->addWidget(button);
            // The angle is copied into the handler; a reference would point into the local table,
            // which is gone by the time of a click.
            QObject::connect(button, &QToolButton::clicked, Sheet, [this, a = angle] { SetStripesAngle(a); });
        }
        angleButtons->addStretch();
        left->addLayout(angleButtons);
        left->addStretch();

        // The helper returns the check panel together with the input in it, and tie spreads the
        // pair over two members. The minimum is converted from stored to shown units.
        std::tie(CPStripesSameSizes, FIStripesSameSize) =
            MakeSamePanel(Sheet, "CPStripesSameSizes", "FIStripesSameSize", QStringLiteral("gleicher Breite:"),
                          StripeSizeRange.Min / 10.0);
        // Preset before OnValue is attached further down, so this value does not go into the
        // pattern.
        FIStripesSameSize->SetValue(1.0);
        auto* common = new QVBoxLayout();
        columns->addLayout(common, 1);
        common->addWidget(CPStripesSameSizes);
        std::tie(CPStripesSameGaps, FIStripesSameGap) =
            MakeSamePanel(Sheet, "CPStripesSameGaps", "FIStripesSameGap", QStringLiteral("gleichem Abstand:"),
                          StripeGapRange.Min / 10.0);
        common->addWidget(CPStripesSameGaps);

        SBStripes = new TRowBox(Sheet, "SBStripes");
        // The stretch factor gives the rows the height that the upper part leaves over.
        page->addWidget(SBStripes, 1);
        BtnStripesAppend = new QPushButton(QStringLiteral("Weiteren Streifen hinzufügen"), Sheet);
        BtnStripesAppend->setObjectName(QStringLiteral("BtnStripesAppend"));
        page->addWidget(BtnStripesAppend, 0, Qt::AlignLeft);

        OnValue(FIStripesAngle, Dlg, [stripes](double v) { stripes()->SetAngle(float(v)); });
        OnValue(FIStripesSameSize, Dlg, [stripes](double v) { stripes()->SetStripeSize(float(v * 10)); });
        OnValue(FIStripesSameGap, Dlg, [stripes](double v) { stripes()->SetStripeGap(float(v * 10)); });
        // The new state is read from the panel itself, as the callback passes only the sender.
        CPStripesSameSizes->OnChecked = [this, &Dlg, stripes](QObject*) {
            Edit(Dlg, [&] { stripes()->SetSameSizes(CPStripesSameSizes->Checked()); });
        };
        CPStripesSameGaps->OnChecked = [this, &Dlg, stripes](QObject*) {
            Edit(Dlg, [&] { stripes()->SetSameGaps(CPStripesSameGaps->Checked()); });
        };
        QObject::connect(BtnStripesAppend, &QPushButton::clicked, Sheet, [this] { BtnStripesAppendClick(); });
    }

    void Load(TDlgFuellung& Dlg) override
    {
        // With no stripes pattern the old rows stay; the methods below would otherwise work on a
        // null pointer.
        const TPatternStripes* stripes = Dlg.PatternStripes();
        if (!stripes)
            return;
        FIStripesAngle->SetValue(stripes->Angle());
        FIStripesSameSize->SetValue(stripes->StripeSize() / 10.0);
        FIStripesSameGap->SetValue(stripes->StripeGap() / 10.0);
        CPStripesSameSizes->SetChecked(stripes->SameSizes());
        CPStripesSameGaps->SetChecked(stripes->SameGaps());
        RebuildStripeRows();
    }

private:
    // Fetched anew at each use and not kept, so a pattern exchanged in the dialog is picked up.
    TPatternStripes* stripes() const { return FDlg->PatternStripes(); }
    // The cast holds because CreateStripeRow is the one place that appends to SBStripes, and it
    // appends this type.
    TFraFuellungStreifen* row(int Index) const { return static_cast<TFraFuellungStreifen*>(SBStripes->Row(Index)); }

    void RebuildStripeRows()
    {
        SBStripes->Clear();
        for (int i = 0; i < stripes()->Count(); ++i)
            CreateStripeRow(i);
    }

    // The stripe must already be in the pattern, and Index must be the next free row, because
    // Append puts the row at the end.
    void CreateStripeRow(int Index)
    {
        auto* frame = new TFraFuellungStreifen(*FDlg, SBStripes);
        frame->setObjectName(QStringLiteral("FraFuellungStreifen%1").arg(Index));
        frame->SetStripe(stripes()->GetStripe(Index), Index, stripes()->Count());
        // The handlers use the position the row reports when clicked, not the Index it was created
        // with, and so stay right as long as SetStripe keeps the position up to date.
        frame->OnUpClick = [this](int i) { moveStripe(i, i - 1); };
        frame->OnDownClick = [this](int i) { moveStripe(i, i + 1); };
        frame->OnDeleteClick = [this](int i) { deleteStripe(i); };
        SBStripes->Append(frame);
    }

    // Walks over the rows, not the stripes, so there must not be more rows than stripes when it is
    // called.
    void RebindStripeRows()
    {
        for (int i = 0; i < SBStripes->Count(); ++i)
            row(i)->SetStripe(stripes()->GetStripe(i), i, stripes()->Count());
    }

    void moveStripe(int From, int To)
    {
        // Catches the ends of the list: up on row 0 asks for (0, -1), and down on the last of
        // three asks for (2, 3). Both return without a change.
        if (From < 0 || To < 0 || From >= stripes()->Count() || To >= stripes()->Count())
            return;
        // Only the stripes trade places. Going from A, B, C with (1, 0) to B, A, C, rows 0 and 1
        // load new values while row 2 still has its stripe and keeps its inputs.
        stripes()->Exchange(From, To);
        RebindStripeRows();
        FDlg->RepaintPreview();
    }

    void deleteStripe(int Index)
    {
        // The last remaining stripe cannot be deleted, so this page never empties the list itself.
        if (stripes()->Count() <= 1 || Index < 0 || Index >= stripes()->Count())
            return;
        stripes()->DeleteStripe(Index);
        // Rows are positional: the last one goes, the others show the stripes that moved up.
        SBStripes->ReleaseLast();
        // Must follow the release of the last row, or a row would ask for a stripe past the end.
        // With B deleted from A, B, C, row 0 keeps A and row 1 takes C.
        RebindStripeRows();
        FDlg->RepaintPreview();
    }

    void BtnStripesAppendClick()
    {
        // Taken before the stripe is added, so it serves twice: count - 1 is the stripe to copy,
        // and count is the position of the new one.
        const int count = stripes()->Count();
        // A list read empty from a file gets a stripe of the defaults.
        auto stripe = count > 0 ? std::make_unique<TPatternStripe>(stripes()->GetStripe(count - 1))
                                : std::make_unique<TPatternStripe>();
        stripes()->AddStripe(std::move(stripe));
        CreateStripeRow(count);
        // The former last row needs the new total as well, since it now has a row below it.
        RebindStripeRows();
        FDlg->RepaintPreview();
    }

    void SetStripesAngle(double Angle)
    {
        // Sets the input and the pattern separately and repaints by hand, so the click takes
        // effect without depending on the input's change event.
        FIStripesAngle->SetValue(Angle);
        stripes()->SetAngle(float(Angle));
        FDlg->RepaintPreview();
    }

    TDlgFuellung* FDlg = nullptr;
    TFloatInput* FIStripesAngle = nullptr;
    TOrvCheckPanel* CPStripesSameSizes = nullptr;
    TFloatInput* FIStripesSameSize = nullptr;
    TOrvCheckPanel* CPStripesSameGaps = nullptr;
    TFloatInput* FIStripesSameGap = nullptr;
    TRowBox* SBStripes = nullptr;
    QPushButton* BtnStripesAppend = nullptr;
};

} // namespace

// Passes ownership of the page for ptStripes. The object keeps no reference to a dialog until
// Create sets FDlg.
void InstallStripesPage()
{
    SetPatternSheetHook(ptStripes, std::make_unique<TStripesPage>());
}
