// The page "Fäden": a texture strewn with straight or curved threads in the colours of a list.
#include "editors/fill/colorlistgrid.h"
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/pages/patternpagekit.h"
#include "editors/fill/pages/patternpages.h"
#include "fills/patterns/patternthreads.h"
#include "platform/colors.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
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
#include <cmath>
#include <memory>

using namespace patternpages;

namespace {

// The ranges are those the pattern brings stored values into.
TIntInput* makeInput(QWidget* Parent, const char* Name, TThreadsRange Range)
{
    return MakeIntInput(Parent, Name, Range.Min, Range.Max);
}

// Thread colours are opaque: the colour dialog offers no opacity.
void askOpaqueColor(QObject*, TColor& Color, uint8_t& Alpha, bool& Changed)
{
    // Changed tells the colour box whether a colour was chosen. Alpha is set to 255 either way, so
    // a colour taken over from here is opaque. The unnamed first parameter is there to fit
    // OnBtnClick.
    Changed = TDlgColors::Execute(Color, false);
    Alpha = 255;
}

// Settings go from the controls into the pattern, and the dialog is then asked for a new texture;
// Load goes the other way. The colour list lives in the pattern alone: grid and colour box show
// it, and after a colour is added or deleted ShowColors brings both back in line.
class TThreadsPage : public TFillSheetHook {
public:
    void Create(TDlgFuellung& Dlg, TMyTabSheet* Sheet) override
    {
        // threads() goes through this pointer, and the colour callback and the handlers below use
        // threads(). It must be set before the grid is built.
        FDlg = &Dlg;
        auto* columns = new QHBoxLayout(Sheet);
        auto* left = new QVBoxLayout();
        columns->addLayout(left);

        // Both radio buttons need the same parent, here Sheet: Qt makes radio buttons exclude each
        // other among siblings. Moved into their panels, both could be on at once.
        RBThreadsGerade = new TMyRadioButton(Sheet);
        RBThreadsGerade->setObjectName(QStringLiteral("RBThreadsGerade"));
        RBThreadsGerade->setText(QStringLiteral("Gerade Fäden"));
        left->addWidget(RBThreadsGerade);
        // The settings for straight threads sit in a widget of their own so that ShowPanels can
        // switch them off together; Qt disables the children along with the parent.
        PnThreadsGerade = new QWidget(Sheet);
        PnThreadsGerade->setObjectName(QStringLiteral("PnThreadsGerade"));
        auto* straight = new QGridLayout(PnThreadsGerade);
        straight->setContentsMargins(18, 0, 0, 0);
        straight->setVerticalSpacing(1);
        IIThreadsDrehung = makeInput(PnThreadsGerade, "IIThreadsDrehung", ThreadsDrehungRange);
        IIThreadsAbweichung = makeInput(PnThreadsGerade, "IIThreadsAbweichung", ThreadsAbweichungRange);
        IIThreadsDicke = makeInput(PnThreadsGerade, "IIThreadsDicke", ThreadsDickeRange);
        AddRow(straight, 0, QStringLiteral("Drehung:"), IIThreadsDrehung);
        AddRow(straight, 1, QStringLiteral("Abweichung:"), IIThreadsAbweichung);
        AddRow(straight, 2, QStringLiteral("Fadendicke:"), IIThreadsDicke);
        straight->addWidget(new QLabel(QStringLiteral("Px"), PnThreadsGerade), 2, 2);
        CBThreadsQuer = MakeCheck(PnThreadsGerade, "CBThreadsQuer", QStringLiteral("Querfäden"));
        CBThreadsZufall = MakeCheck(PnThreadsGerade, "CBThreadsZufall", QStringLiteral("Spreizung"));
        straight->addWidget(CBThreadsQuer, 3, 0);
        straight->addWidget(CBThreadsZufall, 3, 1, 1, 2);
        left->addWidget(PnThreadsGerade);

        RBThreadsGebogen = new TMyRadioButton(Sheet);
        RBThreadsGebogen->setObjectName(QStringLiteral("RBThreadsGebogen"));
        RBThreadsGebogen->setText(QStringLiteral("Gebogene Fäden"));
        left->addWidget(RBThreadsGebogen);
        PnThreadsGebogen = new QWidget(Sheet);
        PnThreadsGebogen->setObjectName(QStringLiteral("PnThreadsGebogen"));
        auto* curved = new QGridLayout(PnThreadsGebogen);
        curved->setContentsMargins(18, 0, 0, 0);
        IIThreadsRundung = makeInput(PnThreadsGebogen, "IIThreadsRundung", ThreadsRundungRange);
        AddRow(curved, 0, QStringLiteral("Rundung:"), IIThreadsRundung);
        curved->setColumnStretch(2, 1);
        left->addWidget(PnThreadsGebogen);
        left->addStretch();

        auto* right = new QVBoxLayout();
        columns->addLayout(right, 1);
        auto* sizes = new QGridLayout();
        sizes->setVerticalSpacing(1);
        IIThreadsGroesse = makeInput(Sheet, "IIThreadsGroesse", ThreadsPatternSizeRange);
        IIThreadsLaenge = makeInput(Sheet, "IIThreadsLaenge", ThreadsLaengeRange);
        IIThreadsAnzahl = makeInput(Sheet, "IIThreadsAnzahl", ThreadsAnzahlRange);
        // The number of threads moves in steps of 10.
        IIThreadsAnzahl->SetIncrement(10);
        AddRow(sizes, 0, QStringLiteral("Mustergröße:"), IIThreadsGroesse);
        sizes->addWidget(new QLabel(QStringLiteral("Px"), Sheet), 0, 2);
        AddRow(sizes, 1, QStringLiteral("max. Fadenlänge:"), IIThreadsLaenge);
        sizes->addWidget(new QLabel(QStringLiteral("Px"), Sheet), 1, 2);
        AddRow(sizes, 2, QStringLiteral("Anzahl Fäden:"), IIThreadsAnzahl);
        sizes->setColumnStretch(3, 1);
        right->addLayout(sizes);

        GBThreadsFarben = MakeGroup(Sheet, "GBThreadsFarben", QStringLiteral(" Fädenfarbe(n): "));
        auto* colours = static_cast<QGridLayout*>(GBThreadsFarben->layout());
        // The colours are fetched from the pattern through this callback, so a changed colour
        // needs a repaint of the grid and no second list. Without a pattern the answer is white
        // with an alpha of 0.
        DGThreadsColors = new TColorListGrid(GBThreadsFarben, [this](int Column) {
            return threads() ? threads()->GetFarbe(Column) : TARGB(0x00FFFFFF);
        });
        DGThreadsColors->setObjectName(QStringLiteral("DGThreadsColors"));
        DGThreadsColors->setFixedHeight(54);
        colours->addWidget(DGThreadsColors, 0, 0, 1, 4);
        colours->addWidget(new QLabel(QStringLiteral("Aktuell ausgewählte Farbe:"), GBThreadsFarben), 1, 0, 1, 4);
        CBThreadsCurrentColor = MakeColorBox(GBThreadsFarben, "CBThreadsCurrentColor");
        // Replaces the colour choice of the box by one without opacity, matching ColorAppendClick,
        // which also passes false to the dialog.
        CBThreadsCurrentColor->OnBtnClick = askOpaqueColor;
        colours->addWidget(CBThreadsCurrentColor, 2, 0, Qt::AlignLeft);
        BtnThreadsColorAppend = MakePictureButton(GBThreadsFarben, "BtnThreadsColorAppend", bkNew,
                                                  QStringLiteral("Hinzufügen einer weiteren Farbe"));
        BtnThreadsColorDelete = MakePictureButton(GBThreadsFarben, "BtnThreadsColorDelete", bkDelete,
                                                  QStringLiteral("Entfernt die aktuelle Farbe"));
        colours->addWidget(BtnThreadsColorAppend, 2, 2);
        colours->addWidget(BtnThreadsColorDelete, 2, 3);
        right->addWidget(GBThreadsFarben);
        BtnThreadsUpdate = new QPushButton(QStringLiteral("Muster neu erzeugen"), Sheet);
        BtnThreadsUpdate->setObjectName(QStringLiteral("BtnThreadsUpdate"));
        right->addWidget(BtnThreadsUpdate, 0, Qt::AlignLeft);
        right->addStretch();

        auto t = [&Dlg] { return Dlg.PatternThreads(); };
        // Passed to OnValue and Edit as the refresh to run: these settings shape the threads
        // themselves, so the texture has to be made anew. A setting wired without this argument
        // would get the default refresh instead.
        const TRefresh texture = &TDlgFuellung::UpdateThreadsTexture;
        OnValue(
            IIThreadsGroesse, Dlg, [t](int v) { t()->SetPatternSize(v); }, texture);
        OnValue(
            IIThreadsLaenge, Dlg, [t](int v) { t()->SetLaenge(v); }, texture);
        OnValue(
            IIThreadsAnzahl, Dlg, [t](int v) { t()->SetAnzahl(v); }, texture);
        OnValue(
            IIThreadsDrehung, Dlg, [t](int v) { t()->SetDrehung(v); }, texture);
        OnValue(
            IIThreadsRundung, Dlg, [t](int v) { t()->SetRundung(v); }, texture);
        OnValue(
            IIThreadsAbweichung, Dlg,
            [this, t](int v) {
                // The pattern must have the new value before SpreadRule runs, since the rule reads
                // the pattern and not the input. The thickness handler below keeps the same order
                // for the same reason.
                t()->SetAbweichung(v);
                SpreadRule();
            },
            texture);
        OnValue(
            IIThreadsDicke, Dlg,
            [this, t](int v) {
                t()->SetDicke(v);
                SpreadRule();
            },
            texture);
        QObject::connect(CBThreadsQuer, &QCheckBox::toggled, Sheet, [&Dlg, t, texture](bool on) {
            Edit(
                Dlg, [&] { t()->SetQuer(on); }, texture);
        });
        QObject::connect(CBThreadsZufall, &QCheckBox::toggled, Sheet, [&Dlg, t, texture](bool on) {
            Edit(
                Dlg, [&] { t()->SetZufall(on); }, texture);
        });
        // A switch makes both radio buttons emit toggled, one with false and one with true.
        // Reacting to true alone gives one edit and one new texture for each switch.
        QObject::connect(RBThreadsGerade, &QRadioButton::toggled, Sheet, [this, &Dlg, t, texture](bool on) {
            if (!on)
                return;
            Edit(
                Dlg, [&] { t()->SetBezier(false); }, texture);
            ShowPanels(false);
        });
        QObject::connect(RBThreadsGebogen, &QRadioButton::toggled, Sheet, [this, &Dlg, t, texture](bool on) {
            if (!on)
                return;
            // The pattern is changed first, then the panels follow. ShowPanels gets the kind as an
            // argument and does not look at the pattern.
            Edit(
                Dlg, [&] { t()->SetBezier(true); }, texture);
            ShowPanels(true);
        });
        // Changes no setting; it asks the dialog for the texture again with the present values.
        QObject::connect(BtnThreadsUpdate, &QPushButton::clicked, Sheet, [this] { FDlg->UpdateThreadsTexture(); });
        QObject::connect(BtnThreadsColorAppend, &TImgSpeedBtn::clicked, Sheet, [this] { ColorAppendClick(); });
        QObject::connect(BtnThreadsColorDelete, &TImgSpeedBtn::clicked, Sheet, [this] { ColorDeleteClick(); });
        CBThreadsCurrentColor->OnChanged = [this](QObject*) {
            // Qt gives -1 when no cell is current. The upper bound keeps out a column the pattern
            // has no colour for, for instance while grid and list differ in length.
            const int column = DGThreadsColors->currentColumn();
            if (column < 0 || column >= threads()->FarbenAnzahl())
                return;
            // Sets the top byte, the alpha, to full: 0x00336699 becomes 0xFF336699. Thread colours
            // stay opaque whatever the box delivers.
            threads()->SetFarbe(column, CBThreadsCurrentColor->GPColor() | 0xFF000000);
            DGThreadsColors->viewport()->update();
            FDlg->UpdateThreadsTexture();
        };
        // The arguments are the current row and column, then the previous ones; the column is
        // enough, as the colours lie in one row. The signal also comes from code, as when
        // ShowColors picks a cell, and may carry -1 when the current cell vanishes, hence the
        // range check.
        QObject::connect(DGThreadsColors, &QTableWidget::currentCellChanged, Sheet, [this](int, int column, int, int) {
            if (column >= 0 && column < threads()->FarbenAnzahl())
                CBThreadsCurrentColor->SetGPColor(threads()->GetFarbe(column));
            DGThreadsColors->viewport()->update();
        });
        // The first press of a double click has already made the cell current, so the colour box
        // stands for that column when its button is triggered from here.
        QObject::connect(DGThreadsColors, &QTableWidget::cellDoubleClicked, Sheet,
                         [this](int, int) { CBThreadsCurrentColor->BtnClick(); });
        // The pattern's list has to repeat the move with the same two indices; otherwise columns
        // and colours would no longer match.
        DGThreadsColors->OnColumnMoved = [this](int From, int To) {
            threads()->MoveFarbe(From, To);
            FDlg->UpdateThreadsTexture();
        };
    }

    void Load(TDlgFuellung& Dlg) override
    {
        const TPatternThreads* t = Dlg.PatternThreads();
        // Guards the whole method: ShowPanels aside, the helpers called at the end use threads()
        // without a check of their own.
        if (!t)
            return;
        IIThreadsAnzahl->SetValue(t->Anzahl());
        IIThreadsDicke->SetValue(t->Dicke());
        IIThreadsLaenge->SetValue(t->Laenge());
        IIThreadsGroesse->SetValue(t->PatternSize());
        // Rotation is the one value here rounded for its input: 44.6 is shown as 45.
        IIThreadsDrehung->SetValue(int(std::lround(t->Drehung())));
        IIThreadsAbweichung->SetValue(t->Abweichung());
        IIThreadsRundung->SetValue(t->Rundung());
        CBThreadsQuer->setChecked(t->Quer());
        CBThreadsZufall->setChecked(t->Zufall());
        (t->Bezier() ? RBThreadsGebogen : RBThreadsGerade)->setChecked(true);
        // Called directly because the radio button emits nothing when it was already on, as when
        // two patterns of the same kind are loaded one after the other.
        ShowPanels(t->Bezier());
        // Starts with the first colour, as the current column may come from a pattern loaded
        // earlier.
        ShowColors(0);
        // Needed here as well, since the inputs' handlers are not bound to run when the loaded
        // values equal those shown. The rule just enables or disables the check box; its tick and
        // the pattern's setting stay as they are.
        SpreadRule();
    }

private:
    TPatternThreads* threads() const { return FDlg->PatternThreads(); }

    void ShowPanels(bool Bezier)
    {
        // One panel is enabled at a time. A check box switched off by SpreadRule stays off when
        // its panel is enabled again, because Qt keeps a child's own disabled state.
        PnThreadsGerade->setEnabled(!Bezier);
        PnThreadsGebogen->setEnabled(Bezier);
    }

    // "Spreizung" only spreads threads thicker than one pixel that deviate at all.
    void SpreadRule() { CBThreadsZufall->setEnabled(threads()->Dicke() >= 2 && threads()->Abweichung() > 0); }

    // The columns, the current one and the delete rule: the last colour stays.
    void ShowColors(int Current)
    {
        const int count = threads()->FarbenAnzahl();
        // The columns must exist before a cell among them can become current, so this comes ahead
        // of setCurrentCell.
        DGThreadsColors->SetColumns(count);
        // With an empty list the upper bound would be -1, below the lower one, and std::clamp is
        // undefined for that.
        if (count > 0) {
            // Lets callers pass an index that has just gone: after deleting column 2 of three
            // colours, two are left and 2 becomes 1.
            Current = std::clamp(Current, 0, count - 1);
            DGThreadsColors->setCurrentCell(0, Current);
            // Set here and not left to currentCellChanged: when the index stays the same, Qt sends
            // no signal, though another colour may have moved into that column.
            CBThreadsCurrentColor->SetGPColor(threads()->GetFarbe(Current));
        }
        BtnThreadsColorDelete->setEnabled(count > 1);
    }

    void ColorAppendClick()
    {
        // The dialog opens with black. The list is touched after it was confirmed, so cancelling
        // leaves no half-made entry.
        TColor colour = clBlack;
        if (!TDlgColors::Execute(colour, false))
            return;
        threads()->AddFarbe(MakeColor(255, colour));
        // The count is read after the colour was added: with three colours before, it is 4 and the
        // last index, 3, becomes current.
        ShowColors(threads()->FarbenAnzahl() - 1);
        // Brings the last column into view when the list is wider than the grid. It needs the
        // current column that ShowColors has just set.
        DGThreadsColors->scrollToItem(DGThreadsColors->item(0, DGThreadsColors->currentColumn()));
        FDlg->UpdateThreadsTexture();
    }

    void ColorDeleteClick()
    {
        const int column = DGThreadsColors->currentColumn();
        // Repeats the rule of the delete button, so the last colour stays even if the method is
        // reached another way, and refuses when no column is current.
        if (threads()->FarbenAnzahl() <= 1 || column < 0)
            return;
        threads()->DeleteFarbe(column);
        // The same index now belongs to the colour that followed the deleted one: deleting column
        // 1 of four selects the former column 2. If the last one went, ShowColors steps back to
        // the new last.
        ShowColors(column);
        FDlg->UpdateThreadsTexture();
    }

    // Null until Create, and not owned. The controls below are likewise set there and deleted by
    // their Qt parents.
    TDlgFuellung* FDlg = nullptr;
    TIntInput* IIThreadsGroesse = nullptr;
    TIntInput* IIThreadsLaenge = nullptr;
    TIntInput* IIThreadsAnzahl = nullptr;
    TMyRadioButton* RBThreadsGerade = nullptr;
    TMyRadioButton* RBThreadsGebogen = nullptr;
    QWidget* PnThreadsGerade = nullptr;
    QWidget* PnThreadsGebogen = nullptr;
    TIntInput* IIThreadsDrehung = nullptr;
    TIntInput* IIThreadsAbweichung = nullptr;
    TIntInput* IIThreadsDicke = nullptr;
    TMyCheckBox* CBThreadsQuer = nullptr;
    TMyCheckBox* CBThreadsZufall = nullptr;
    TIntInput* IIThreadsRundung = nullptr;
    TOrvGroupBox* GBThreadsFarben = nullptr;
    TColorListGrid* DGThreadsColors = nullptr;
    TOrvColorBox* CBThreadsCurrentColor = nullptr;
    TImgSpeedBtn* BtnThreadsColorAppend = nullptr;
    TImgSpeedBtn* BtnThreadsColorDelete = nullptr;
    QPushButton* BtnThreadsUpdate = nullptr;
};

} // namespace

void InstallThreadsPage()
{
    // The unique_ptr gives the page away; from here on its holder decides how long it lives. That
    // has to be as long as the sheet's widgets, whose handlers point back to the page.
    SetPatternSheetHook(ptThreads, std::make_unique<TThreadsPage>());
}
