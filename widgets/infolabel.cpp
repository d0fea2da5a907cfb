// Info label with ellipses, format label and scrolling text box.
#include "widgets/infolabel.h"

#include "foundation/errors.h"
#include "platform/colors.h"
#include "widgets/controlhelpers.h"
#include "widgets/textmetrics.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

namespace {

// Shows text in three widgets: a label that paints its own lines and shortens them with dots, a
// label filled from a format string, and a box that scrolls wrapped text. For the first, the text
// passes from ShownText, which may strip accelerator marks, through TextLines, which wraps and
// shortens, to the drawing in paintEvent. The shortening functions take the metrics as a parameter
// and do not depend on a widget. The text box sizes its inner label itself in LayoutText, which
// has to run after each change of text, frame or size.
const QString Ellipsis = QStringLiteral("...");

// The largest count in 0 .. Limit for which Fits holds (Fits(0) is taken as true).
template <typename Fits>
int LargestFitting(int Limit, Fits fits)
{
    // A binary search, so fits must not turn true again once it has failed. The middle is rounded
    // up: with low 3 and high 4 it tests 4, while rounding down would test 3 again and again
    // without end.
    int low = 0, high = Limit;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

QString EndEllipsis(const TTextMetrics& metrics, const QString& text, int width)
{
    // When not even the dots fit, n is 0 and the dots are returned all the same, wider than the
    // width.
    const int n =
        LargestFitting(int(text.size()), [&](int k) { return metrics.TextWidth(text.left(k) + Ellipsis) <= width; });
    return text.left(n) + Ellipsis;
}

QColor SysColor(TColor color)
{
    return ARGBToQColor(ColorToARGB(color));
}

} // namespace

bool IsPathText(const QString& Text)
{
    if (Text.startsWith(u'/'))
        return true;
    // Matches a network path or a drive path such as "C:\Temp". The character before the colon is
    // not checked, and a shorter text simply does not match.
    const bool windowsPath = Text.startsWith(QStringLiteral("\\\\")) || Text.mid(1, 2) == QStringLiteral(":\\");
    return windowsPath && Text.contains(u'\\');
}

QString EllipsisText(const TTextMetrics& Metrics, const QString& Text, int Width, bool Path)
{
    if (Metrics.TextWidth(Text) <= Width)
        return Text;
    if (!Path)
        return EndEllipsis(Metrics, Text, Width);
    // The separator stays with the name. "C:\Data\report.txt" splits at 7 into "C:\Data" and
    // "\report.txt", and may be shown as "C:\D...\report.txt".
    const int separator = int(std::max(Text.lastIndexOf(u'\\'), Text.lastIndexOf(u'/')));
    const QString name = Text.mid(separator);
    const QString folder = Text.left(separator);
    // The name alone is already too wide: the folder is dropped and the name is cut at its end as
    // well.
    if (Metrics.TextWidth(Ellipsis + name) > Width)
        return EndEllipsis(Metrics, Ellipsis + name, Width);
    // The check above has shown that no folder characters at all still fit, which is what
    // LargestFitting takes for granted.
    const int n = LargestFitting(int(folder.size()),
                                 [&](int k) { return Metrics.TextWidth(folder.left(k) + Ellipsis + name) <= Width; });
    return folder.left(n) + Ellipsis + name;
}

TInfoLabel::TInfoLabel(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
}

void TInfoLabel::SetIndent(int Value)
{
    SetProperty(this, FIndent, Value);
}

int TInfoLabel::Value() const
{
    bool ok = false;
    const int value = text().toInt(&ok);
    // Text that is no number or exceeds the int range counts as 0, so callers cannot tell it from
    // a real 0.
    return ok ? value : 0;
}

void TInfoLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    update();
}

void TInfoLabel::SetLayout(TTextLayout Value)
{
    FLayout = Value;
    update();
}

void TInfoLabel::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    updateGeometry();
    update();
}

void TInfoLabel::SetShowAccelChar(bool Value)
{
    FShowAccelChar = Value;
    update();
}

void TInfoLabel::SetTransparent(bool Value)
{
    FTransparent = Value;
    update();
}

void TInfoLabel::SetColor(TColor Value)
{
    FColor = Value;
    update();
}

void TInfoLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (Value)
        resize(sizeHint());
    update();
}

QString TInfoLabel::ShownText() const
{
    return FShowAccelChar ? StripAccelChars(text()) : text();
}

QStringList TInfoLabel::TextLines(const TTextMetrics& Metrics, const QString& Text, int Width, bool Ellipsis) const
{
    // A width of 0 asks for lines without wrapping. The parameter Ellipsis is a flag and hides the
    // constant of the same name.
    QStringList lines = Metrics.Lines(Text, FWordWrap ? Width : 0);
    if (Ellipsis) {
        // Decided on the whole text, because a wrapped line no longer shows how the path began.
        const bool path = IsPathText(Text);
        for (QString& line : lines)
            line = EllipsisText(Metrics, line, Width, path);
    }
    return lines;
}

QSize TInfoLabel::sizeHint() const
{
    const TFontTextMetrics metrics(font());
    // The blank keeps the height of one line for an empty label.
    const QString shown = ShownText().isEmpty() ? QStringLiteral(" ") : ShownText();
    const QSize text = metrics.TextExtent(shown, 0);
    // The 2 is one pixel of frame on each side, as paintEvent draws it. A text of 60 by 14 with
    // indent 3 needs 68 by 16.
    return QSize(text.width() + 2 * FIndent + 2, text.height() + 2);
}

void TInfoLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    if (!FTransparent) {
        // The look of a read-only edit field: its colour inside a thin frame.
        painter.fillRect(r, SysColor(FColor));
        painter.setPen(palette().color(QPalette::Mid));
        // QPainter draws the outline one pixel beyond the rectangle's width and height, so it is
        // reduced to stay inside the label.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r = r.adjusted(1, 1, -1, -1);
    }
    const TFontTextMetrics metrics(font());
    const QRect textRect = r.adjusted(FIndent, 0, -FIndent, 0);
    const QStringList lines = TextLines(metrics, ShownText(), textRect.width(), !FAutoSize);
    const int height = int(lines.size()) * metrics.LineHeight();
    int top = textRect.top();
    if (FLayout == tlBottom)
        top += textRect.height() - height;
    else if (FLayout == tlCenter)
        top += (textRect.height() - height) / 2;
    const QRect area(textRect.left(), top, textRect.width(), height);
    painter.setFont(font());
    const Qt::Alignment align = HorizontalAlignment(FAlignment);
    if (isEnabled()) {
        painter.setPen(palette().color(QPalette::WindowText));
        DrawTextLines(painter, lines, area, metrics.LineHeight(), align);
    } else {
        // The light copy, one pixel down and right, has to come first so that the dark text lies
        // on top and looks engraved.
        painter.setPen(SysColor(clBtnHighlight));
        DrawTextLines(painter, lines, area.translated(1, 1), metrics.LineHeight(), align);
        painter.setPen(SysColor(clBtnShadow));
        DrawTextLines(painter, lines, area, metrics.LineHeight(), align);
    }
}

// Returns the change in height, so a caller can move what lies below. Going from 16 high to two
// lines of 28 in all gives 30 and returns 14; a shorter text gives a negative value.
int TInfoLabel::AutoSizeText(const QString& Value)
{
    const int old = height();
    const TFontTextMetrics metrics(font());
    const QString measured = Value.isEmpty() ? QStringLiteral("X") : (FShowAccelChar ? StripAccelChars(Value) : Value);
    // At least 1, since a width of 0 would switch wrapping off.
    const int width = std::max(1, this->width() - 2 * FIndent);
    const QSize extent = metrics.TextExtent(measured, FWordWrap ? width : 0);
    const int newHeight = extent.height() + 2;
    setText(Value);
    resize(this->width(), newHeight);
    return newHeight - old;
}

TFormatLabel::TFormatLabel(QWidget* Parent) : QLabel(Parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TFormatLabel::SetFormat(const QString& Value)
{
    // An equal format returns early and leaves the text last filled in by Values; a new one is
    // shown raw until Values is called.
    if (Value == FFormat)
        return;
    FFormat = Value;
    setText(Value);
    adjustSize();
}

void TFormatLabel::Values(const TConstArray& Args)
{
    try {
        // A format that does not match its arguments must not throw into the caller: the label
        // shows the error text instead. FFormat stays unchanged, so the next call can succeed.
        setText(Format(FFormat, Args));
    } catch (const EConvertError& e) {
        setText(e.Message());
    } catch (...) {
        setText(QStringLiteral("?FEH?"));
    }
    adjustSize();
}

TTextBox::TTextBox(QWidget* Parent) : QScrollArea(Parent), FText(new QLabel)
{
    FText->setTextFormat(Qt::PlainText);
    FText->setWordWrap(true);
    FText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FText->setContentsMargins(2, 2, 2, 2);
    // The scroll area takes ownership of the label here.
    setWidget(FText);
    // LayoutText sets the label's size; a resizable widget would be sized by the scroll area
    // instead.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    viewport()->setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);
    resize(185, 41);
}

QString TTextBox::Text() const
{
    return FText->text().isEmpty() ? objectName() : FText->text();
}

void TTextBox::SetText(const QString& Value)
{
    // Compares the label's own text and not Text(), which gives the object name when the label is
    // empty.
    if (Value != FText->text()) {
        FText->setText(Value);
        LayoutText();
    }
}

Qt::Alignment TTextBox::Alignment() const
{
    return FText->alignment() & Qt::AlignHorizontal_Mask;
}

void TTextBox::SetAlignment(Qt::Alignment Value)
{
    FText->setAlignment((Value & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

void TTextBox::SetBorderStyle(TBorderStyle Value)
{
    FBorderStyle = Value;
    setFrameShape(Value == TBorderStyle::bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    // The frame changes the contents rectangle, so the text has to be wrapped anew.
    LayoutText();
}

void TTextBox::resizeEvent(QResizeEvent* Event)
{
    QScrollArea::resizeEvent(Event);
    // Resizing the label can show or hide the scroll bar, which resizes the viewport and leads
    // back here; the flag stops that recursion.
    if (!FResizing)
        LayoutText();
}

void TTextBox::LayoutText()
{
    FResizing = true;
    // Width of the viewport without the scroll bar first; with the bar the text may need more lines.
    int width = std::max(1, contentsRect().width());
    int height = FText->heightForWidth(width);
    if (height > contentsRect().height()) {
        // With 185 pixels inside and a bar 15 wide, the text is wrapped again at 170.
        width = std::max(1, width - verticalScrollBar()->sizeHint().width());
        height = FText->heightForWidth(width);
    }
    FText->resize(width, std::max(height, 1));
    FResizing = false;
}
