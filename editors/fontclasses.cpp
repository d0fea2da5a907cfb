// Font classes: pictures drawn in code, the class filter group and the owner-drawn family list.
#include "editors/fontclasses.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/fontsymbols.h"
#include "widgets/buttoncontrols.h"
#include "widgets/colordlg.h"
#include "widgets/colorstuff.h"
#include "widgets/imgbutton.h"
#include "widgets/myimagelist.h"
#include "widgets/numinput.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <algorithm>

// Lets the user pick a font family from a list narrowed by font class, with names previewed in
// their own face. TFontClassGroup converts between seven check boxes and a set of class bits;
// TFontNameBox::Fill takes such a set and lists the matching families plus the current one. The
// drop-down entries and the closed box are both painted by DrawItem, so they look alike. A name's
// class comes from the installed families, compared without regard to case, then from the symbol
// sets, and is otherwise ffDontCare. AddFontChooser builds and arranges the controls, while
// refilling the list after a class click is left to its caller.
int FontClassOf(const QString& Name)
{
    for (const TFontNameItem& item : GetFontFamilyList())
        if (item.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return item.Family;
    return fontfaces::symbolSetOf(Name) != fontfaces::ssNone ? ffSymbol : ffDontCare;
}

// Guarantees that Always is listed even when the class filter leaves it out, so that a font in use
// does not vanish from the choice. An empty Always adds nothing.
void FillFontClassNames(TFontNameItems& Items, TFontFamilies Families, const QString& Always)
{
    FillFontNames(Items, Families, Always);
    if (Always.isEmpty())
        return;
    // Compared without case, so that "arial" does not become a second entry beside "Arial".
    const auto listed = std::find_if(Items.begin(), Items.end(), [&](const TFontNameItem& item) {
        return item.Name.compare(Always, Qt::CaseInsensitive) == 0;
    });
    if (listed != Items.end())
        return;
    // Goes in before the first name that sorts after it, which relies on the list being in
    // case-insensitive order. "Georgia" lands between "Courier" and "Times"; a name behind all the
    // others is appended.
    const auto place = std::find_if(Items.begin(), Items.end(), [&](const TFontNameItem& item) {
        return item.Name.compare(Always, Qt::CaseInsensitive) > 0;
    });
    Items.insert(place, TFontNameItem{Always, FontClassOf(Always)});
}

namespace {

// One plain style for all seven: a white tile with a dark frame and the class's mark in dark blue.
QPixmap drawClassPicture(int family)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    // The half-pixel offset centres the one-pixel pen on the outermost pixels, so the antialiased
    // frame stays sharp and inside the 16 by 16 picture.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
    const QColor ink(0, 0, 160);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::NoBrush);
    auto letter = [&](const char* face, const char* text, bool bold, bool italic) {
        QFont font(QString::fromLatin1(face));
        // A size in pixels keeps the letter fitting the tile whatever the screen's resolution.
        font.setPixelSize(12);
        font.setBold(bold);
        font.setItalic(italic);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(text));
    };
    switch (family) {
    case ffRoman: letter("Liberation Serif", "T", true, false); break;
    case ffSwiss: letter("Liberation Sans", "T", true, false); break;
    case ffModern: letter("Liberation Mono", "m", true, false); break;
    case ffScript: {
        // A cursive loop.
        QPainterPath path(QPointF(3, 12));
        path.cubicTo(6, 2, 10, 2, 8, 8);
        path.cubicTo(7, 12, 11, 13, 13, 9);
        p.drawPath(path);
        break;
    }
    case ffDecorative: {
        // A five-pointed star.
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Outer and inner corners alternate in steps of 36 degrees. Starting at -90 degrees
            // puts the first corner at the top, since y grows downwards: i = 0 gives (8, 8.5 - 6)
            // = (8, 2.5).
            const double r = (i % 2) ? 2.6 : 6.0;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(8 + r * std::cos(a), 8.5 + r * std::sin(a));
        }
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawPolygon(star);
        break;
    }
    case ffSymbol: {
        // A heart.
        QPainterPath path(QPointF(8, 13));
        // Two curves mirrored about x = 8: up the left side from the tip to the notch at 5.5, then
        // down the right side to the tip.
        path.cubicTo(1, 8, 3, 2, 8, 5.5);
        path.cubicTo(13, 2, 15, 8, 8, 13);
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawPath(path);
        break;
    }
    default: letter("Liberation Sans", "?", true, false); break;
    }
    return picture;
}

constexpr float FontListNameSize = 5;
constexpr float FontListReadableSize = 4;

// The entries of the family list, each painted by its box.
class TFontNameDelegate : public QStyledItemDelegate {
public:
    // The box is also the delegate's QObject parent and deletes it, so FBox stays valid for the
    // delegate's lifetime.
    explicit TFontNameDelegate(TFontNameBox* box) : QStyledItemDelegate(box), FBox(box) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        PaintEnabledOrGreyed(
            *painter, option.rect, option.state & QStyle::State_Enabled, option.palette, [&](QPainter& canvas) {
                FBox->DrawItem(canvas, option.rect, index.row(), option.state & QStyle::State_Selected);
            });
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A fixed row height keeps the rows even whatever the faces' own heights are. It leaves 4
        // pixels above and below the 16-pixel picture.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 24};
    }

private:
    TFontNameBox* FBox;
};

} // namespace

const QPixmap& FontClassPicture(int Family)
{
    // Drawn once, on the first call, and not at program start, because a QPixmap needs the
    // application object. The returned reference stays valid until the program ends.
    static const std::array<QPixmap, 7> pictures = [] {
        std::array<QPixmap, 7> result;
        for (int i = 0; i < 7; ++i)
            result[size_t(i)] = drawClassPicture(i);
        return result;
    }();
    // The class number is the index. Values outside ffRoman to ffSymbol get the ffDontCare picture
    // instead of reading past the array.
    return pictures[size_t(Family >= ffRoman && Family <= ffSymbol ? Family : ffDontCare)];
}

TGPRectF MeasureFamilyText(TMyGraphics& Graphics, const QString& Text, const TGPFontFamily& Family, float EmPixels,
                           int Style, const TGPRectF& Rect, const TGPStringFormat* Format)
{
    const TGPFont font(&Family, EmPixels, Style, UnitPixel);
    TGPRectF box;
    Graphics.MeasureString(Text, -1, &font, Rect, Format, box);
    return box;
}

// Measures with the same font, rectangle and format it has drawn with, so the caller can place
// further text beside the result, as DrawItem does.
TGPRectF DrawFamilyText(TMyGraphics& Graphics, const QString& Text, const TGPFontFamily& Family, float EmPixels,
                        int Style, TARGB Color, const TGPRectF& Rect, const TGPStringFormat* Format)
{
    const TGPFont font(&Family, EmPixels, Style, UnitPixel);
    const TGPSolidBrush brush(Color);
    Graphics.DrawString(Text, -1, &font, Rect, Format, &brush);
    TGPRectF box;
    Graphics.MeasureString(Text, -1, &font, Rect, Format, box);
    return box;
}

TFontClassGroup::TFontClassGroup(QWidget* Parent) : TOrvGroupBox(Parent)
{
    setObjectName(QStringLiteral("GBFontFamilies"));
    setTitle(QStringLiteral("Schriftklassen in Aufklappliste \"Schriftart\":"));
    struct TClassBox {
        int Family;
        const char* Name;
        const char* Picture;
        const char* Caption;
    };
    // The order of the rows decides the place in the grid, while the class number decides the slot
    // in FBoxes. Each class from ffDontCare to ffSymbol needs an entry here, because SetFamilies
    // and Families use every slot without a null check.
    static const TClassBox boxes[] = {
        {ffRoman, "CBRoman", "ImgRoman", "mit Serifen (Serif / Roman)"},
        {ffSwiss, "CBSwiss", "ImgSwiss", "ohne Serifen (Sans-serif / Swiss)"},
        {ffModern, "CBModern", "ImgModern", "dicktengleich (Monospace / Modern)"},
        {ffScript, "CBScript", "ImgScript", "schreibschriftartig (Cursive / Script)"},
        {ffDecorative, "CBDecorative", "ImgDecorative", "ungewöhnlich (Fantasy / Decorative)"},
        {ffSymbol, "CBSymbol", "ImgSymbol", "Symbolschriftarten"},
        {ffDontCare, "CBDontCare", "Image1", "Ohne Angabe"},
    };
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(6, 2, 6, 2);
    int row = 0;
    for (const TClassBox& entry : boxes) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(entry.Picture));
        picture->setPixmap(FontClassPicture(entry.Family));
        picture->setFixedSize(16, 16);
        auto* box = new TMyCheckBox(this);
        box->setObjectName(QString::fromLatin1(entry.Name));
        box->setText(QString::fromUtf8(entry.Caption));
        const int family = entry.Family;
        connect(box, &QCheckBox::toggled, this, [this, family](bool checked) {
            if (!FSyncing && OnClassClicked)
                OnClassClicked(family, checked);
        });
        FBoxes[size_t(family)] = box;
        // Two columns: the text classes left, symbols and the rest right.
        const int column = row < 4 ? 0 : 2;
        // The first four entries fill rows 0 to 3 on the left and the rest start again at the top
        // on the right: the symbol entry, at position 5, goes to row 1 of the right side. A ninth
        // entry would share a cell with the fifth.
        grid->addWidget(picture, row % 4, column);
        grid->addWidget(box, row % 4, column + 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

void TFontClassGroup::SetFamilies(TFontFamilies Families)
{
    // Keeps the toggled handlers quiet, so setting the boxes from code is not reported as clicks
    // by the user.
    FSyncing = true;
    for (int family = ffDontCare; family <= ffSymbol; ++family)
        FBoxes[size_t(family)]->setChecked(Families & FontFamilyBit(family));
    FSyncing = false;
}

TFontFamilies TFontClassGroup::Families() const
{
    TFontFamilies result = 0;
    for (int family = ffDontCare; family <= ffSymbol; ++family)
        if (FBoxes[size_t(family)]->isChecked())
            result |= FontFamilyBit(family);
    return result;
}

TFontNameBox::TFontNameBox(QWidget* Parent, float ReadableAbove) : TDataComboBox(Parent), FReadableAbove(ReadableAbove)
{
    setItemDelegate(new TFontNameDelegate(this));
    setMaxVisibleItems(12);
    setMinimumHeight(26);
}

void TFontNameBox::Fill(TFontFamilies Families, const QString& Current)
{
    TFontNameItems items;
    FillFontClassNames(items, Families, Current);
    // Clearing and refilling would otherwise send index changes to listeners, including passing
    // ones that the user did not choose.
    const QSignalBlocker blocker(this);
    clear();
    for (const TFontNameItem& item : items)
        AddItem(item.Name, reinterpret_cast<void*>(intptr_t(item.Family)));
    // MatchFixedString ignores case, in line with the search in FillFontClassNames. If nothing
    // matches, the index is -1 and the field shows no entry.
    setCurrentIndex(findText(Current, Qt::MatchFixedString));
    update();
}

void TFontNameBox::DrawItem(QPainter& Painter, const QRect& Rect, int Index, bool Selected) const
{
    // The closed box passes its current index, which is -1 when nothing is selected.
    if (Index < 0 || Index >= count())
        return;
    const QString name = itemText(Index);
    const int family = FontClass(Index);
    Painter.save();
    Painter.fillRect(Rect, palette().brush(Selected ? QPalette::Highlight : QPalette::Base));
    Painter.drawPixmap(Rect.left() + 2, Rect.top() + (Rect.height() - 16) / 2, FontClassPicture(family));
    // From here on coordinates are relative to the row. The text starts at 22, which is the
    // picture's offset of 2, its 16 pixels and a gap of 4.
    Painter.translate(Rect.topLeft());
    const QColor textColor = palette().color(Selected ? QPalette::HighlightedText : QPalette::Text);
    const TARGB color = 0xFF000000u | (uint32_t(textColor.red()) << 16) | (uint32_t(textColor.green()) << 8)
                        | uint32_t(textColor.blue());
    {
        TMyGraphics graphics(&Painter, false, true);
        graphics.SetTextRenderingHint(TextRenderingHintAntiAlias);
        TGPStringFormat format(StringFormatFlagsNoWrap);
        format.SetAlignment(StringAlignmentNear);
        format.SetLineAlignment(StringAlignmentCenter);
        format.SetTrimming(StringTrimmingEllipsisCharacter);
        TGPRectF text(22, -1, float(Rect.width() - 24), float(Rect.height() + 2));
        static const TGPFontFamily arial(QStringLiteral("Arial"));
        const TGPFontFamily own(name);
        // Stays -1 when the name cannot be shown in its own face, and Arial is used then. Symbol
        // fonts go that way on purpose, as their glyphs would not spell the name.
        int style = -1;
        if (family != ffSymbol)
            for (int candidate : {FontStyleRegular, FontStyleItalic, FontStyleBold, FontStyleBoldItalic})
                if (own.IsStyleAvailable(candidate)) {
                    style = candidate;
                    break;
                }
        if (style < 0) {
            DrawFamilyText(graphics, name, arial, ListEmPixels(FontListNameSize), 0, color, text, &format);
        } else {
            const TGPRectF measured =
                DrawFamilyText(graphics, name, own, ListEmPixels(FontListNameSize), style, color, text, &format);
            if (measured.Y < FReadableAbove || family == ffScript || family == ffDecorative) {
                if (measured.Y > 0) {
                    text.X += measured.Width + 4;
                    text.Width -= measured.Width + 4;
                }
                // A copy squeezed into a few pixels would be little more than an ellipsis. In a
                // row 200 wide there are 176 for text; a name of 150 leaves 176 - 154 = 22, and
                // the copy is dropped.
                if (text.Width > 30)
                    DrawFamilyText(graphics, QStringLiteral("(") + name + QStringLiteral(")"), arial,
                                   ListEmPixels(FontListReadableSize), 0, color, text, &format);
            }
        }
    }
    Painter.restore();
}

void TFontNameBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied because DrawItem paints the field's content; the style supplies
    // the frame and the arrow.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setClipRect(field);
    // Drawn as not selected, so the closed box shows the normal text colours and not the
    // highlight.
    PaintEnabledOrGreyed(painter, field, isEnabled(), palette(),
                         [&](QPainter& Canvas) { DrawItem(Canvas, field, currentIndex(), false); });
}

// Parent owns the widgets, and the returned structure merely points to them, so it may be copied
// or dropped freely.
TFontChooserControls AddFontChooser(QWidget* Parent, QBoxLayout* Layout, float ReadableAbove)
{
    TFontChooserControls controls{};
    auto* row = new QHBoxLayout;
    controls.Label = new QLabel(QStringLiteral("Schriftart:"), Parent);
    controls.Label->setObjectName(QStringLiteral("Label1"));
    controls.Names = new TFontNameBox(Parent, ReadableAbove);
    controls.Names->setObjectName(QStringLiteral("CBFontname"));
    controls.Label->setBuddy(controls.Names);
    controls.AllFamilies = new TImgButton(Parent);
    controls.AllFamilies->setObjectName(QStringLiteral("BtnAllFamilies"));
    controls.AllFamilies->setText(QStringLiteral("Alle Schriftklassen anzeigen"));
    row->addWidget(controls.Label);
    // The stretch gives spare width to the list, while the label and the button keep theirs.
    row->addWidget(controls.Names, 1);
    row->addWidget(controls.AllFamilies);
    Layout->addLayout(row);
    controls.Classes = new TFontClassGroup(Parent);
    Layout->addWidget(controls.Classes);
    return controls;
}

// Keeps the size limits, 4 to 1500, in one place for the inputs set up through it.
void SetupFontSizeInput(TFloatInput* Input)
{
    Input->SetMin(4);
    Input->SetMax(1500);
    Input->SetIncrement(1);
    Input->SetPrecision(1);
    Input->SetAutoRange(true);
}

void SetupFontColorBox(TOrvColorBox* Box)
{
    // The handler captures nothing and so depends on no other object's lifetime. The dialog's
    // result goes back through Changed, and the chosen colour through the two references.
    Box->OnBtnClick = [](QObject*, TColor& Color, uint8_t& Alpha, bool& Changed) {
        Changed = TDlgColors::Execute(Color, Alpha);
    };
}
