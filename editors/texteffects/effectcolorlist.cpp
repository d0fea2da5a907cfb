// The colour-list editor of the text effects: cells, current colour, list buttons and random colours.
#include "editors/texteffects/effectcolorlist.h"

#include "editors/texteffects/cellstrip.h"
#include "texteffects/schriftinfo.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/datacombobox.h"
#include "widgets/imgbutton.h"
#include "widgets/speedbuttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

// Width of one colour cell in pixels. SizeRow depends on it indirectly: the wider the cells, the
// fewer colours fit before the strip has to scroll.
constexpr int ColorCellWidth = 36;

// Puts the prefix between the two parts, so "Btn", "MUL" and "ColorAppend" give
// "BtnMULColorAppend". The prefix keeps the object names of the outline list and the fill list
// apart. Both parts are read as Latin-1.
QString colorListName(const QString& prefix, const char* part, const char* rest = "")
{
    return QString::fromLatin1(part) + prefix + QString::fromLatin1(rest);
}

// The hint is decoded as UTF-8 because the tooltips contain umlauts; read as Latin-1 they would
// show wrong characters.
TImgSpeedBtn* newColorListButton(QWidget* parent, const QString& name, const QString& picture, const char* hint)
{
    auto* button = new TImgSpeedBtn(parent);
    button->setObjectName(name);
    button->SetCaption(picture);
    button->setToolTip(QString::fromUtf8(hint));
    button->setFixedSize(26, 24);
    return button;
}

} // namespace

// The kind is fixed for the life of the panel and selects, through refs(), which list of the
// settings is edited. The controls must exist before connectHandlers assigns callbacks to them.
// Until SetInfos binds settings, FInfo is null and the handlers leave without writing.
TEffectColorList::TEffectColorList(QWidget* Parent, TEffectColorListKind Kind) : TOrvPanel(Parent), FKind(Kind)
{
    const QString prefix = Kind == eclOutline ? QStringLiteral("MUL") : QStringLiteral("MFF");
    setObjectName(Kind == eclOutline ? QStringLiteral("PnMehrfLinie") : QStringLiteral("PnMehrfFuellung"));
    SetBevelOuter(bvNone);
    createControls(prefix);
    connectHandlers();
}

void TEffectColorList::createControls(const QString& Prefix)
{
    DGColors = new TCellStrip(this);
    DGColors->setObjectName(colorListName(Prefix, "DG", "Colors"));
    DGColors->SetColWidth(ColorCellWidth);
    DGColors->SetStripHeight(ColorStripHeight);
    DGColors->SetRowHeight(ColorStripHeight);
    CBCurrentColor = new TOrvColorBox(this);
    CBCurrentColor->setObjectName(colorListName(Prefix, "CB", "CurrentColor"));
    CBCurrentColor->setFixedSize(80, 30);
    BtnColorAppend = newColorListButton(this, colorListName(Prefix, "Btn", "ColorAppend"), QStringLiteral("+"),
                                        "Hinzufügen einer weiteren Farbe");
    BtnColorInsert = newColorListButton(this, colorListName(Prefix, "Btn", "ColorInsert"), QStringLiteral("»"),
                                        "Einfügen einer weiteren Farbe\nan die aktuell ausgewählte Stelle");
    BtnColorDelete = newColorListButton(this, colorListName(Prefix, "Btn", "ColorDelete"), QStringLiteral("−"),
                                        "Entfernt die aktuelle Farbe");
    BtnAnzahl = new TImgButton(this);
    BtnAnzahl->setObjectName(colorListName(Prefix, "Btn", "Anzahl"));
    BtnAnzahl->SetCaption(QStringLiteral("Farbenanzahl = Zeichenanzahl"));
    BtnZufall = new TImgButton(this);
    BtnZufall->setObjectName(colorListName(Prefix, "Btn", "Zufall"));
    BtnZufall->SetCaption(QStringLiteral("Zufällige Farben"));
    CBColorRange = new TDataComboBox(this);
    CBColorRange->setObjectName(colorListName(Prefix, "CB", "ColorRange"));
    TCaptionItems classes;
    FillBrightnessClasses(classes);
    // The brightness class travels as an integer inside the item's data pointer, not as an object.
    // Nothing is allocated, so nothing has to be freed when the box goes.
    for (const auto& entry : classes)
        CBColorRange->AddItem(entry.first, reinterpret_cast<void*>(qintptr(entry.second)));
    CBGrayAllowed = new TMyCheckBox(this);
    CBGrayAllowed->setObjectName(colorListName(Prefix, "CB", "GrayAllowed"));
    CBGrayAllowed->setText(QStringLiteral("Graustufen erlaubt"));
    CBOszilieren = new TMyCheckBox(this);
    CBOszilieren->setObjectName(colorListName(Prefix, "CB", "Oszilieren"));
    CBOszilieren->setText(QStringLiteral("Oszilierend"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(DGColors, 0, 0, 1, 3);
    auto* current = new QHBoxLayout;
    current->addWidget(new QLabel(QStringLiteral("Aktuell ausgewählt:"), this));
    current->addWidget(CBCurrentColor);
    current->addStretch();
    current->addWidget(BtnColorAppend);
    current->addWidget(BtnColorInsert);
    current->addWidget(BtnColorDelete);
    grid->addLayout(current, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnAnzahl);
    buttons->addWidget(BtnZufall);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Zufall:"), this), 3, 0);
    grid->addWidget(CBColorRange, 3, 1, 1, 2);
    grid->addWidget(CBGrayAllowed, 4, 1);
    grid->addWidget(CBOszilieren, 4, 2);
    grid->setColumnStretch(1, 1);
}

// The handlers call refs() at the time of the event instead of capturing pointers to the list. A
// later SetInfos with other settings therefore needs no reconnecting.
void TEffectColorList::connectHandlers()
{
    DGColors->OnDrawCell = [this](TCellStrip*, QPainter& canvas, int col, int row, const QRect& rect) {
        if (row == 0)
            drawColorCell(canvas, col, rect);
    };
    DGColors->OnSelectCell = [this](TCellStrip*, int, int) { showCurrentColor(); };
    DGColors->OnDblClick = [this](QObject*) { CBCurrentColor->BtnClick(); };
    DGColors->OnResize = [this](QObject*) { SizeRow(); };
    // The strip reports only the two positions; the colours themselves are moved in the settings.
    // Afterwards the current column may hold another colour, so the box is filled again and the
    // cells are repainted before the host hears of it.
    DGColors->OnMoveCell = [this](TCellStrip*, int from, int to) {
        if (!FInfo)
            return;
        if (FKind == eclOutline)
            FInfo->MULFarbeMove(from, to);
        else
            FInfo->MFFFarbeMove(from, to);
        showCurrentColor();
        DGColors->viewport()->update();
        notify();
    };
    // The dialog edits colour and alpha in place, and its result tells the box whether they count
    // as changed. A cancelled dialog thus leaves the cell alone.
    CBCurrentColor->OnBtnClick = [](QObject*, TColor& color, uint8_t& alpha, bool& changed) {
        changed = TDlgColors::Execute(color, alpha);
    };
    CBCurrentColor->OnChanged = [this](QObject*) {
        if (!FInfo)
            return;
        std::vector<TARGB>& colors = *refs().Colors;
        const int index = DGColors->Col();
        // The current column may lie past a list that another binding shortened.
        if (index < 0 || index >= int(colors.size()))
            return;
        colors[size_t(index)] = CBCurrentColor->GPColor();
        DGColors->viewport()->update();
        notify();
    };
    connect(BtnColorAppend, &TImgSpeedBtn::clicked, this, [this] { addColor(false); });
    connect(BtnColorInsert, &TImgSpeedBtn::clicked, this, [this] { addColor(true); });
    connect(BtnColorDelete, &TImgSpeedBtn::clicked, this, [this] { deleteColor(); });
    connect(BtnAnzahl, &QPushButton::clicked, this, [this] { countToChars(); });
    connect(BtnZufall, &QPushButton::clicked, this, [this] { randomColors(); });
    // Changing is tested before it is called because calling an empty std::function throws. While
    // the frame loads settings it answers true, so setting the check box then neither writes nor
    // notifies.
    connect(CBOszilieren, &QCheckBox::toggled, this, [this](bool on) {
        if ((Changing && Changing()) || !FInfo)
            return;
        *refs().Oszilieren = on;
        notify();
    });
    // The class and the grey setting only steer later random colours: no notification.
    connect(CBColorRange, &QComboBox::currentIndexChanged, this, [this] {
        // A combo box without a selection has index -1, and then there is no class to store.
        if (FInfo && CBColorRange->currentIndex() >= 0)
            *refs().Bereich = TRandomColorRange(CBColorRange->Value());
    });
    connect(CBGrayAllowed, &QCheckBox::toggled, this, [this](bool on) {
        if (FInfo)
            *refs().GrauErlaubt = on;
    });
}

// Needs a bound FInfo, so callers test it first. The pointers lead straight into the settings, so
// writing through them changes the settings at once. The values are matched to TListRefs by
// position: list, oscillation, class, grey.
TEffectColorList::TListRefs TEffectColorList::refs() const
{
    if (FKind == eclOutline)
        return {&FInfo->FMehrfarbenUL, &FInfo->FMFUmrissOsz, &FInfo->FMULFarbenBereich, &FInfo->FMULGrauErlaubt};
    return {&FInfo->FMehrfarben, &FInfo->FMFFuellOsz, &FInfo->FMFFFarbenBereich, &FInfo->FMFFGrauErlaubt};
}

// Loads the controls from the settings. Null only unbinds: the controls keep what they showed, but
// their handlers stop writing. The delete button and the row height are not updated here; the
// caller runs UpdateDelete and SizeRow once the panel's enabled state is set.
void TEffectColorList::SetInfos(TSchriftInfo* Info)
{
    FInfo = Info;
    if (!FInfo)
        return;
    const TListRefs r = refs();
    // The settings of the list go in before the controls, whose handlers would write them back.
    const bool oszilieren = *r.Oszilieren;
    const TRandomColorRange bereich = *r.Bereich;
    const bool grau = *r.GrauErlaubt;
    CBOszilieren->setChecked(oszilieren);
    // The column count goes in before the column is chosen, so that column 0 belongs to the new
    // list and not to the previous one.
    DGColors->SetColCount(int(r.Colors->size()));
    DGColors->SetCol(0);
    showCurrentColor();
    // Selecting an entry can run the handler that writes the class back from the box. The saved
    // copy is stored again right after, so loading leaves the settings as they were.
    CBColorRange->SetValue(int(bereich));
    *r.Bereich = bereich;
    CBGrayAllowed->setChecked(grau);
    DGColors->viewport()->update();
}

// The order of the tests matters: refs() may only be called once FInfo is known to be set. Every
// change of the list's length has to be followed by this call, for example when a second colour
// makes deleting possible.
void TEffectColorList::UpdateDelete()
{
    BtnColorDelete->setEnabled(Enabled() && FInfo && refs().Colors->size() > 1);
}

// With a scroll bar 12 pixels high the row shrinks from 40 to 28 pixels, so the cells are not
// covered by the bar. It must run again whenever the number of colours changes.
void TEffectColorList::SizeRow()
{
    DGColors->SetRowHeight(DGColors->Overflows() ? ColorStripHeight - ScrollBarExtent(DGColors) : ColorStripHeight);
}

// Without a selected class the whole range of colours is used. Each call draws a new colour.
TARGB TEffectColorList::RandomEditorColor() const
{
    const int range = CBColorRange->currentIndex() >= 0 ? CBColorRange->Value() : int(rcrAll);
    return MakeColor(255, RandomColor(uint8_t(range), CBGrayAllowed->isChecked()));
}

// Paints from the outside in. For a cell of 36 by 40 pixels the frame starts at 30 by 34, the
// white ring at 26 by 30, and the colour fills 24 by 28. The pens are 2 pixels wide and centred on
// their line, hence the extra inset of 1 at each drawRect. The fill covers the inner half of the
// white ring, so 1 pixel of it stays visible.
void TEffectColorList::drawColorCell(QPainter& Canvas, int Col, const QRect& Rect)
{
    if (!FInfo || Col >= int(refs().Colors->size()))
        return;
    // The current cell takes the highlight of the active colour group, so it looks the same when
    // the window loses the focus.
    const QColor frame = Col == DGColors->Col() ? DGColors->palette().color(QPalette::Active, QPalette::Highlight)
                                                : DGColors->palette().color(QPalette::Base);
    // Pixel rectangles as the grid hands them: right and bottom exclusive.
    QRectF r(Rect);
    Canvas.fillRect(r.adjusted(-1, -1, 1, 1), Qt::white);
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    r.adjust(3, 3, -3, -3);
    Canvas.setPen(QPen(frame, 2));
    Canvas.setBrush(Qt::NoBrush);
    Canvas.drawRect(r.adjusted(1, 1, -1, -1));
    r.adjust(2, 2, -2, -2);
    Canvas.setPen(QPen(Qt::white, 2));
    Canvas.drawRect(r.adjusted(1, 1, -1, -1));
    r.adjust(1, 1, -1, -1);
    Canvas.fillRect(r, ARGBToQColor((*refs().Colors)[size_t(Col)]));
}

// If the current column lies outside the list, the box keeps its previous colour.
void TEffectColorList::showCurrentColor()
{
    if (!FInfo)
        return;
    const std::vector<TARGB>& colors = *refs().Colors;
    const int index = DGColors->Col();
    if (index >= 0 && index < int(colors.size()))
        CBCurrentColor->SetGPColor(colors[size_t(index)]);
}

void TEffectColorList::addColor(bool Insert)
{
    if (!FInfo)
        return;
    // The dialog opens with a random colour that follows the class and grey settings. It is
    // opaque, which matches the starting alpha of 255 below.
    const TARGB start = RandomEditorColor();
    TColor color = ARGBToColor(start);
    uint8_t alpha = 255;
    if (!TDlgColors::Execute(color, alpha))
        return;
    const TARGB chosen = MakeColor(alpha, color);
    std::vector<TARGB>& colors = *refs().Colors;
    if (Insert) {
        // Without a current column (-1) the colour goes to the front; a column past the end is
        // pulled back to the end. Column 5 with three colours gives index 3.
        const int index = std::clamp(DGColors->Col(), 0, int(colors.size()));
        if (FKind == eclOutline)
            FInfo->MULFarbeInsert(chosen, index);
        else
            FInfo->MFFFarbeInsert(chosen, index);
        // The settings call has already grown the vector, so size() is the new count. It must
        // reach the strip before SetCol, which may name a column that did not exist before:
        // appending to three colours selects column 3.
        DGColors->SetColCount(int(colors.size()));
        DGColors->SetCol(index);
    } else {
        if (FKind == eclOutline)
            FInfo->MULFarbeAdd(chosen);
        else
            FInfo->MFFFarbeAdd(chosen);
        DGColors->SetColCount(int(colors.size()));
        DGColors->SetCol(int(colors.size()) - 1);
    }
    // After an insert the current cell holds the new colour too: the box shows it.
    showCurrentColor();
    UpdateDelete();
    SizeRow();
    notify();
}

void TEffectColorList::deleteColor()
{
    if (!FInfo)
        return;
    std::vector<TARGB>& colors = *refs().Colors;
    const int index = DGColors->Col();
    // Repeats the rule of the delete button, so that the last colour stays even if this is reached
    // another way, and checks the column before the settings use it.
    if (colors.size() <= 1 || index < 0 || index >= int(colors.size()))
        return;
    if (FKind == eclOutline)
        FInfo->MULFarbeDelete(index);
    else
        FInfo->MFFFarbeDelete(index);
    // Deleting index 1 from A, B, C leaves A, C, so the same index now means another colour and
    // the box has to be filled again.
    DGColors->SetColCount(int(colors.size()));
    showCurrentColor();
    UpdateDelete();
    SizeRow();
    notify();
}

void TEffectColorList::countToChars()
{
    if (!FInfo)
        return;
    std::vector<TARGB>& colors = *refs().Colors;
    // A list is never emptied, whatever a host answers.
    const int count = std::max(GetCharCount ? GetCharCount() : 4, 1);
    // The old length is taken before the settings resize the list, because the loop below needs to
    // know where the new entries begin.
    const int old = int(colors.size());
    if (count == old)
        return;
    if (FKind == eclOutline)
        FInfo->MULFarbenAnzahl(count);
    else
        FInfo->MFFFarbenAnzahl(count);
    // Only added entries get random colours. Going from 3 to 5 fills indexes 3 and 4; going from 6
    // to 4 skips the loop and keeps the first colours.
    for (int i = old; i < count; ++i)
        colors[size_t(i)] = RandomEditorColor();
    DGColors->SetColCount(count);
    showCurrentColor();
    UpdateDelete();
    SizeRow();
    notify();
}

// Replaces each colour but not their number, so the delete button and the row height need no
// update.
void TEffectColorList::randomColors()
{
    if (!FInfo)
        return;
    for (TARGB& color : *refs().Colors)
        color = RandomEditorColor();
    showCurrentColor();
    DGColors->viewport()->update();
    notify();
}

// Called after the settings are written, so the host finds the new state in them. Without a wired
// callback the edit is still stored.
void TEffectColorList::notify()
{
    if (Changed)
        Changed();
}
