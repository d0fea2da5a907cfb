// The character picker of symbol frames: working copies of font, size, colour and character until confirmed.
#include "properties/dialogs/dlgrahmenzeichen.h"

#include "editors/fill/fillcontrols.h"
#include "fields/frames/rahmensymbole.h"
#include "foundation/fontstuff.h"
#include "foundation/systemservices.h"
#include "platform/gdiplus/fontsymbols.h"
#include "properties/dialogs/dialogbuttons.h"
#include "properties/frames/framekit.h"
#include "widgets/colorstuff.h"
#include "widgets/appservices.h"
#include "widgets/modalresults.h"
#include "widgets/numinput.h"
#include "widgets/paintbox.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace framekit;

namespace {

// Lets the user choose one character of a font together with its size and colour. Execute copies
// the values out of a TRSFontChar into members, fills the grid, runs the dialog and writes the
// members back only on mrYes. In between, the handlers set up in the constructor carry changes of
// the controls into those members and request a repaint, and the preview reads the members when it
// paints. Grid and preview both ask FrameGlyph how a code looks, so an uninstalled symbol font
// shows the same look-alikes in both.
constexpr int RahmenZeichenHelpContext = 176;
constexpr int ZeichenColumns = 10;

// The weights 77, 151 and 28 add up to 256, so the shift by 8 brings the sum back to 0..255. Pure
// red gives 255 * 77 >> 8 = 76. Alpha is ignored.
int zeichenBrightness(TARGB Color)
{
    return int((((Color >> 16) & 0xFF) * 77 + ((Color >> 8) & 0xFF) * 151 + (Color & 0xFF) * 28) >> 8);
}

} // namespace

TFrameGlyph FrameGlyph(const QString& FontName, ushort Code)
{
    // Only a symbol font that is not installed is replaced; an installed one, and a font outside
    // the symbol sets, goes through with its own name and code.
    const fontfaces::TSymbolSet set = fontfaces::symbolSetOf(FontName);
    if (set != fontfaces::ssNone && !InstalledFontNames().contains(FontName, Qt::CaseInsensitive)) {
        const char32_t shown = fontfaces::symbolLookAlike(set, Code);
        // QChar holds 16 bits, so a look-alike above 0xFFFF cannot be returned; the original code
        // then goes out in the look-alike family.
        return {fontfaces::lookAlikeFamily(), shown <= 0xFFFF ? QChar(char16_t(shown)) : QChar(Code)};
    }
    return {FontName, QChar(Code)};
}

TDlgRahmenZeichen::TDlgRahmenZeichen(QWidget* Parent) : TModalDialog(Parent), MsgRangeError(this)
{
    setObjectName(QStringLiteral("DlgRahmenZeichen"));
    setWindowTitle(QStringLiteral("Rahmen-Zeichen festlegen ..."));
    SetHelpContext(this, RahmenZeichenHelpContext);
    SetupRangeError(MsgRangeError, false);

    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(Label(this, QStringLiteral("Symbol:")));
    auto* preview = new TPaintBox(this);
    PBVorschau = preview;
    // Everything is read from the members at paint time, so a change needs no more than the new
    // member value and an update().
    preview->OnPaint = [this](QPainter& P) {
        P.fillRect(PBVorschau->rect(), QColor::fromRgba(FBGround));
        QFont font(FrameGlyph(FName, FZeichen).Family);
        // Millimetres to pixels: size 20 gives 10 mm, at 96 dpi 10 * 96 / 25.4 = 37 px. The lower
        // bound of 1 is there because QFont accepts only pixel sizes above zero.
        font.setPixelSize(std::max(1, int(PreviewSizeMM() * PBVorschau->logicalDpiY() / 25.4)));
        P.setFont(font);
        P.setPen(QColor::fromRgba(FColor));
        QString shown;
        for (QChar c : FVorschau)
            shown += FrameGlyph(FName, c.unicode()).Shown;
        P.drawText(PBVorschau->rect(), Qt::AlignCenter, shown);
    };
    PBVorschau->setObjectName(QStringLiteral("PBVorschau"));
    PBVorschau->setFixedSize(380, 90);
    left->addWidget(PBVorschau);

    auto* group = new QGroupBox(QStringLiteral("Symbol-Schrift: "), this);
    auto* g = new QGridLayout(group);
    g->addWidget(Label(group, QStringLiteral("Schrift:")), 0, 0);
    CBFontName = Named(new QComboBox(group), "CBFontName");
    CBFontName->addItems(InstalledFontNames());
    g->addWidget(CBFontName, 0, 1, 1, 3);
    g->addWidget(Label(group, QStringLiteral("Farbe:")), 1, 0);
    CBFontColor = Named(new TOrvColorBox(group), "CBFontColor");
    CBFontColor->setFixedSize(100, 30);
    CBFontColor->OnBtnClick = AskFillColor;
    g->addWidget(CBFontColor, 1, 1);
    g->addWidget(Label(group, QStringLiteral("Größe:")), 1, 2);
    FIFontSize = FloatInput(group, "FIFontSize", 6.0, 100.0, 1.0, 1);
    FIFontSize->OnRangeError = ShowRangeError(MsgRangeError);
    g->addWidget(FIFontSize, 1, 3);
    left->addWidget(group);

    SGZeichen = Named(new QTableWidget(1, ZeichenColumns, this), "SGZeichen");
    SGZeichen->horizontalHeader()->hide();
    SGZeichen->verticalHeader()->hide();
    SGZeichen->horizontalHeader()->setDefaultSectionSize(34);
    SGZeichen->verticalHeader()->setDefaultSectionSize(34);
    SGZeichen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGZeichen->setSelectionMode(QAbstractItemView::SingleSelection);
    SGZeichen->setFixedWidth(34 * ZeichenColumns + 22);
    left->addWidget(SGZeichen, 1);
    outer->addLayout(left, 1);

    auto* buttons = new QVBoxLayout;
    const TDialogButtons closing = AddDialogButtons(this, buttons, RahmenZeichenHelpContext);
    BtnUebernehmen = closing.Uebernehmen;
    BtnVerwerfen = closing.Verwerfen;
    BtnHilfe = closing.Hilfe;
    buttons->addStretch(1);
    outer->addLayout(buttons);

    connect(CBFontName, &QComboBox::currentTextChanged, this, [this](const QString& Name) {
        // FLoading keeps Execute's own selection in the box from filling the grid a second time.
        // An empty name is what the box reports when no entry is selected, and it must not replace
        // FName.
        if (FLoading || Name.isEmpty())
            return;
        FName = Name;
        fillGrid();
        PBVorschau->update();
    });
    FIFontSize->OnChangeValue = [this](QObject*) {
        FSize = float(FIFontSize->Value());
        PBVorschau->update();
    };
    CBFontColor->OnChanged = [this](QObject*) { SetFontColor(CBFontColor->GPColor()); };
    connect(SGZeichen, &QTableWidget::cellClicked, this, [this](int Row, int Column) { SelectCell(Row, Column); });
}

double TDlgRahmenZeichen::PreviewSizeMM() const
{
    // Half the font size, capped: size 20 shows at 10 mm, and from size 40 on it stays at 20 mm so
    // that it fits the fixed preview height.
    return std::min(double(FSize) * 0.5, 20.0);
}

void TDlgRahmenZeichen::setBackground()
{
    // Light colours would vanish on white and get a grey ground instead. Yellow has brightness 227
    // and lands on grey, black has 0 and stays on white.
    FBGround = zeichenBrightness(FColor) <= 192 ? 0xFFFFFFFF : 0xFF808080;
}

void TDlgRahmenZeichen::SetFontColor(TARGB Color)
{
    FColor = Color;
    CBFontColor->SetGPColor(Color);
    // Must follow the assignment of FColor, from which the background is chosen.
    setBackground();
    PBVorschau->update();
}

ushort TDlgRahmenZeichen::CellCode(int Row, int Column) const
{
    // Cells behind the last character of the final row have no item and answer 0, which SelectCell
    // takes as "no character".
    const QTableWidgetItem* item = SGZeichen->item(Row, Column);
    return item ? ushort(item->data(Qt::UserRole).toUInt()) : 0;
}

void TDlgRahmenZeichen::SelectCell(int Row, int Column)
{
    FZeichen = CellCode(Row, Column);
    // The preview string holds eight copies of the raw code, not of the drawn glyph; the paint
    // handler translates them. Code 0 empties the preview, and Execute then leaves the caller's
    // character alone.
    FVorschau = FZeichen ? QString(8, QChar(FZeichen)) : QString();
    PBVorschau->update();
}

void TDlgRahmenZeichen::fillGrid()
{
    SGZeichen->clearContents();
    // Back to one row before filling, as the loop below only adds rows and a font with fewer
    // characters would keep the old ones.
    SGZeichen->setRowCount(1);
    int cell = 0;
    QFont font(FName);
    font.setPixelSize(20);
    SGZeichen->setFont(font);
    // The fonts that answer: the named one, or the look-alikes of an uninstalled symbol font.
    const TFrameGlyph probe = FrameGlyph(FName, 'A');
    QFont drawn(probe.Family);
    drawn.setPixelSize(20);
    // QRawFont looks at this one font only, whereas QFont would quietly borrow missing characters
    // from other fonts.
    const QRawFont raw = QRawFont::fromFont(drawn);
    for (ushort code = 33; code <= 255; ++code) {
        const TFrameGlyph glyph = FrameGlyph(FName, code);
        if (!raw.isValid() || !raw.supportsCharacter(glyph.Shown))
            continue;
        // The cell counter advances only for supported characters, so the grid has no holes: cell
        // 11 goes to row 1, column 1.
        const int row = cell / ZeichenColumns;
        if (row >= SGZeichen->rowCount())
            SGZeichen->setRowCount(row + 1);
        auto* item = new QTableWidgetItem(QString(glyph.Shown));
        // The item keeps the raw code beside the shown text, because a look-alike can be a
        // different character from the one that is stored in the frame.
        item->setData(Qt::UserRole, uint(code));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(drawn);
        SGZeichen->setItem(row, cell % ZeichenColumns, item);
        // Marks the present character when the font has it. This does not emit cellClicked, so
        // SelectCell does not run and FZeichen keeps its value.
        if (code == FZeichen)
            SGZeichen->setCurrentCell(row, cell % ZeichenColumns);
        ++cell;
    }
}

bool TDlgRahmenZeichen::Execute(TRSFontChar& RSFontChar)
{
    FLoading = true;
    FName = RSFontChar.FontName();
    FSize = RSFontChar.FontSize();
    FColor = RSFontChar.FontColor();
    FZeichen = RSFontChar.Char().unicode();
    fillGrid();
    FVorschau = QString(8, QChar(FZeichen));
    // MatchFixedString compares without regard to case. A font that is not installed yields -1 and
    // an empty box, while FName keeps the name.
    CBFontName->setCurrentIndex(CBFontName->findText(FName, Qt::MatchFixedString));
    FIFontSize->SetValue(std::clamp(double(FSize), 6.0, 100.0));
    CBFontColor->SetGPColor(FColor);
    setBackground();
    FLoading = false;
    const int result = RunModal(this);
    if (result != mrYes)
        return false;
    RSFontChar.SetFontName(FName);
    RSFontChar.SetFontSize(FSize);
    RSFontChar.SetFontColor(FColor);
    // A font without characters leaves no code to take: the character stays.
    if (FZeichen)
        RSFontChar.SetChar(QChar(FZeichen));
    return true;
}
