// The gradient colour sequence of a pattern line: a working copy of the colours, written back on acceptance.
#include "properties/dialogs/dlgfarbenmuster.h"

#include "drawing/gradientsegments.h"
#include "editors/fill/fillcontrols.h"
#include "fields/frames/rmusterinfo.h"
#include "properties/dialogs/dialogbuttons.h"
#include "properties/frames/framekit.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colorstuff.h"
#include "widgets/appservices.h"
#include "widgets/modalresults.h"
#include "widgets/myimagelist.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace framekit;

namespace {

// Edits the colour sequence of a gradient pattern in FColors, which Execute fills from the pattern
// and copies back only on acceptance. The grid's cells hold no colours themselves: the delegate
// and the preview both read FColors when they paint. Adding, removing, recolouring and moving
// therefore change the vector first and then bring grid, selection and preview into line with it.
// The number of colours stays between MinFarben and MaxFarben throughout.
constexpr int FarbenMusterHelpContext = 175;
constexpr int MaxFarben = 8;
constexpr int MinFarben = 2;

// The colour row: white, inset, the chequerboard behind transparent colours, then the colour.
class TFarbenDelegate : public QStyledItemDelegate {
public:
    TFarbenDelegate(QObject* Parent, const std::vector<TARGB>& Colors) : QStyledItemDelegate(Parent), FColors(Colors) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        PaintEnabledOrGreyed(
            *Painter, Option.rect, Option.state & QStyle::State_Enabled, Option.palette, [&](QPainter& Canvas) {
                const bool selected = Option.state.testFlag(QStyle::State_Selected);
                Canvas.fillRect(Option.rect, selected ? Option.palette.highlight() : Option.palette.base());
                const QRect white = Option.rect.adjusted(2, 2, -2, -2);
                Canvas.fillRect(white, Qt::white);
                const QRect inner = white.adjusted(2, 2, -2, -2);
                // A column without a colour behind it stays a plain white cell instead of reading
                // past the end of the vector.
                if (Index.column() < 0 || size_t(Index.column()) >= FColors.size())
                    return;
                const TARGB color = FColors[size_t(Index.column())];
                // The top byte is the alpha value; at 0xFF the colour is opaque and would hide the
                // chequerboard anyway.
                if ((color >> 24) != 0xFF)
                    FillChequerboard(Canvas, inner);
                Canvas.fillRect(inner, QColor::fromRgba(color));
            });
    }

private:
    // A reference, not a copy, so a repaint shows the dialog's current colours. The vector must
    // exist for as long as the delegate paints.
    const std::vector<TARGB>& FColors;
};

} // namespace

// Draws a band with room for two passes of the sequence and returns the pixels given to each
// colour, or 0 when there are no colours or no space inside the frame.
int DrawFarbenVorschau(QPainter& Canvas, const QRect& Rect, const std::vector<TARGB>& Colors, bool Oszillierend)
{
    Canvas.fillRect(Rect, Qt::white);
    Canvas.setPen(QColor(0x80, 0x80, 0x80));
    Canvas.drawLine(Rect.topLeft(), Rect.topRight());
    Canvas.drawLine(Rect.topLeft(), Rect.bottomLeft());
    std::vector<TARGB> sequence = Colors;
    // The inner colours are appended backwards: A B C D becomes A B C D C B. Both ends are left
    // out so that they do not stand twice in a row when the sequence repeats. Two colours have no
    // inner ones and already alternate.
    if (Oszillierend && Colors.size() > 2)
        for (size_t i = Colors.size() - 2; i >= 1; --i)
            sequence.push_back(Colors[i]);
    const int m = int(sequence.size());
    const QRect area = Rect.adjusted(5, 5, -5, -5);
    if (m == 0 || area.isEmpty())
        return 0;
    // The largest width up to 40 that fits is taken. In a preview 300 wide the area is 290, so six
    // colours give 24 (12 * 24 = 288), and eight oscillating ones, a sequence of 14, give 10. The
    // width never falls below 1, even if the band then overruns the area.
    int w = 40;
    while (w > 1 && 2 * m * w > area.width())
        --w;
    const QRect band(area.left(), area.top(), 2 * m * w, area.height());
    FillChequerboard(Canvas, band);
    DrawGradientSegments(Canvas, QRectF(band), sequence, 0, 2 * m);
    return w;
}

TDlgFarbenMuster::TDlgFarbenMuster(QWidget* Parent) : TModalDialog(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("DlgFarbenMuster"));
    setWindowTitle(QStringLiteral("Verlaufs-Farbmuster bearbeiten ..."));
    SetHelpContext(this, FarbenMusterHelpContext);
    SetupRangeError(MsgRangeError, false);

    auto* outer = new QVBoxLayout(this);
    auto* abstand = new QHBoxLayout;
    abstand->addWidget(Label(this, QStringLiteral("Abstand der einzelnen Farben:")));
    FIAbstand =
        FloatInput(this, "FIAbstand", RMusterColorWidthRange.Min / 10.0, RMusterColorWidthRange.Max / 10.0, 1.0, 1);
    FIAbstand->OnRangeError = ShowRangeError(MsgRangeError);
    abstand->addWidget(FIAbstand);
    abstand->addWidget(Label(this, QStringLiteral("mm")));
    abstand->addStretch(1);
    outer->addLayout(abstand);

    auto* preview = new TPaintBox(this);
    // The handler uses PBVorschau and CBOszilierend, which are assigned further down; that works
    // because nothing is painted until the dialog is shown.
    preview->OnPaint = [this](QPainter& P) {
        DrawFarbenVorschau(P, PBVorschau->rect(), FColors, CBOszilierend->isChecked());
    };
    PBVorschau = preview;
    PBVorschau->setObjectName(QStringLiteral("PBVorschau"));
    PBVorschau->setFixedSize(300, 40);
    outer->addWidget(PBVorschau);

    DGFarben = Named(new QTableWidget(1, 0, this), "DGFarben");
    DGFarben->setItemDelegate(new TFarbenDelegate(DGFarben, FColors));
    DGFarben->verticalHeader()->hide();
    DGFarben->horizontalHeader()->setSectionsMovable(true);
    DGFarben->horizontalHeader()->setDefaultSectionSize(41);
    DGFarben->setSelectionMode(QAbstractItemView::SingleSelection);
    DGFarben->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGFarben->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DGFarben->setFixedHeight(80);
    outer->addWidget(DGFarben);

    auto* farbe = new QHBoxLayout;
    farbe->addWidget(Label(this, QStringLiteral("Aktuell ausgewählte Farbe:")));
    CBFarbe = Named(new TOrvColorBox(this), "CBFarbe");
    CBFarbe->setFixedSize(120, 30);
    CBFarbe->OnBtnClick = AskFillColor;
    farbe->addWidget(CBFarbe);
    CBOszilierend = Named(new TMyCheckBox(this), "CBOszilierend");
    CBOszilierend->setText(QStringLiteral("Oszillierend"));
    farbe->addWidget(CBOszilierend);
    farbe->addStretch(1);
    outer->addLayout(farbe);

    auto* edit = new QHBoxLayout;
    BtnHinzufuegen = Named(new QPushButton(QStringLiteral("Farbe hinzufügen"), this), "BtnHinzufuegen");
    BtnEinfuegen = Named(new QPushButton(QStringLiteral("Farbe einfügen"), this), "BtnEinfuegen");
    BtnEntfernen = Named(new QPushButton(QStringLiteral("Farbe entfernen"), this), "BtnEntfernen");
    edit->addWidget(BtnHinzufuegen);
    edit->addWidget(BtnEinfuegen);
    edit->addWidget(BtnEntfernen);
    outer->addLayout(edit);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    const TDialogButtons buttons = AddDialogButtons(this, bottom, FarbenMusterHelpContext);
    BtnUebernehmen = buttons.Uebernehmen;
    BtnVerwerfen = buttons.Verwerfen;
    BtnHilfe = buttons.Hilfe;
    outer->addLayout(bottom);

    connect(BtnHinzufuegen, &QPushButton::clicked, this, [this] { insertColor(int(FColors.size())); });
    // The new colour goes in front of the selected one; with no selection CurrentColumn gives -1
    // and it goes to the very front.
    connect(BtnEinfuegen, &QPushButton::clicked, this, [this] { insertColor(std::max(CurrentColumn(), 0)); });
    connect(BtnEntfernen, &QPushButton::clicked, this, [this] {
        const int column = CurrentColumn();
        if (int(FColors.size()) <= MinFarben || column < 0 || column >= int(FColors.size()))
            return;
        FColors.erase(FColors.begin() + column);
        fillGrid();
        // The selection stays in place and so falls on the next colour; after the last one is
        // removed it steps back, from 3 to 2 when four colours become three.
        SetCurrentColumn(std::min(column, int(FColors.size()) - 1));
        buttonRule();
        PBVorschau->update();
    });
    connect(DGFarben, &QTableWidget::currentCellChanged, this, [this](int, int Column) {
        if (Column >= 0 && Column < int(FColors.size()))
            CBFarbe->SetGPColor(FColors[size_t(Column)]);
    });
    CBFarbe->OnChanged = [this](QObject*) { SetCurrentColor(CBFarbe->GPColor()); };
    connect(CBOszilierend, &QCheckBox::toggled, PBVorschau, qOverload<>(&QWidget::update));
    connect(DGFarben->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int OldVisual, int NewVisual) { columnMoved(OldVisual, NewVisual); });
}

int TDlgFarbenMuster::CurrentColumn() const
{
    return DGFarben->currentColumn();
}

void TDlgFarbenMuster::SetCurrentColumn(int Column)
{
    if (Column >= 0 && Column < int(FColors.size())) {
        DGFarben->setCurrentCell(0, Column);
        // The colour box is set here as well as in the currentCellChanged handler, because that
        // signal does not come when the column number stays the same but another colour has moved
        // into it.
        CBFarbe->SetGPColor(FColors[size_t(Column)]);
    }
}

void TDlgFarbenMuster::SetCurrentColor(TARGB Color)
{
    const int column = CurrentColumn();
    if (column < 0 || column >= int(FColors.size()))
        return;
    FColors[size_t(column)] = Color;
    CBFarbe->SetGPColor(Color);
    DGFarben->viewport()->update();
    PBVorschau->update();
}

void TDlgFarbenMuster::fillGrid()
{
    // Changing the column count can move the current cell, and the handler would then load a
    // colour in mid-change. Callers select a column themselves afterwards.
    const QSignalBlocker blocker(DGFarben);
    DGFarben->setColumnCount(int(FColors.size()));
    QStringList numbers;
    for (int i = 0; i < int(FColors.size()); ++i)
        numbers << QStringLiteral("%1.").arg(i + 1);
    DGFarben->setHorizontalHeaderLabels(numbers);
    DGFarben->viewport()->update();
}

// Has to be called after each change in the number of colours. A move keeps the number, so
// columnMoved does without it.
void TDlgFarbenMuster::buttonRule()
{
    const int n = int(FColors.size());
    BtnHinzufuegen->setEnabled(n < MaxFarben);
    BtnEinfuegen->setEnabled(n < MaxFarben);
    BtnEntfernen->setEnabled(n > MinFarben);
}

void TDlgFarbenMuster::insertColor(int Index)
{
    if (int(FColors.size()) >= MaxFarben)
        return;
    Index = std::clamp(Index, 0, int(FColors.size()));
    FColors.insert(FColors.begin() + Index, 0xFF000000);
    fillGrid();
    // The new column must be current before the colour box opens, since SetCurrentColor writes the
    // chosen colour to the current column.
    SetCurrentColumn(Index);
    buttonRule();
    PBVorschau->update();
    // The new colour is chosen at once.
    CBFarbe->BtnClick();
}

void TDlgFarbenMuster::columnMoved(int OldVisual, int NewVisual)
{
    // The colour moves with its column; the header goes back to its plain order, numbered by place.
    QHeaderView* header = DGFarben->horizontalHeader();
    {
        // Moving the section back would otherwise emit sectionMoved again and call this method
        // from within itself.
        const QSignalBlocker blocker(header);
        header->moveSection(NewVisual, OldVisual);
    }
    if (OldVisual < 0 || NewVisual < 0 || OldVisual >= int(FColors.size()) || NewVisual >= int(FColors.size()))
        return;
    const TARGB moved = FColors[size_t(OldVisual)];
    FColors.erase(FColors.begin() + OldVisual);
    // Moving A from 0 to 2 in A B C D leaves B C D after the erase and gives B C A D here.
    // NewVisual needs no correction, and at the last place it equals the shortened size, which
    // inserts at the end.
    FColors.insert(FColors.begin() + NewVisual, moved);
    fillGrid();
    SetCurrentColumn(NewVisual);
    PBVorschau->update();
}

bool TDlgFarbenMuster::Execute(TRMusterInfo& MusterInfo)
{
    FColors = MusterInfo.Colors;
    // Damaged lines may carry more or fewer colours than the dialog edits.
    if (FColors.size() > size_t(MaxFarben))
        FColors.resize(MaxFarben);
    while (FColors.size() < size_t(MinFarben))
        FColors.push_back(0xFF000000);
    // The width is stored in tenths of a millimetre, so 25 shows as 2.5. Clamping first keeps a
    // damaged value within the limits of the input.
    FIAbstand->SetValue(double(ClampStored(MusterInfo.ColorWidth, RMusterColorWidthRange)) / 10);
    CBOszilierend->setChecked(MusterInfo.Oszilated);
    buttonRule();
    // The grid needs its columns before one of them can be made current.
    fillGrid();
    SetCurrentColumn(0);
    const int result = RunModal(this);
    if (result != mrYes)
        return false;
    MusterInfo.Colors = FColors;
    MusterInfo.Oszilated = CBOszilierend->isChecked();
    // Accepting makes the pattern a coloured one, even if nothing was changed in the dialog.
    MusterInfo.Colored = true;
    MusterInfo.ColorWidth = float(std::lround(FIAbstand->Value() * 10));
    return true;
}
