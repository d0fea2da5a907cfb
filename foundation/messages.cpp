// The status hint, the printer warning and the exception messages.
#include "foundation/messages.h"

#include "foundation/errors.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "platform/printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <new>

namespace {

// Line breaks of the messages' texts.
const QString CR = QStringLiteral("\n");

QString Quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

void SetStatusHint(const QString& Text)
{
    QString text = Text;
    // The pair goes first, so that a Windows line break becomes one blank and not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The text is kept even without a panel, and PaintStatusPanel reads it from here. update()
    // only schedules the repaint, so the text must be in place by then.
    HintText = text;
    if (StatusPanel)
        StatusPanel->update();
}

// "a~b~c" gives a normal, b bold and c normal. Empty parts are kept, because the alternation
// counts on them: a text that starts with a mark yields an empty normal part first. An unclosed
// mark stays bold to the end.
QList<TMarkedPart> SplitMarkedText(const QString& Text)
{
    QList<TMarkedPart> parts;
    bool bold = false;
    for (const QString& part : Text.split(QLatin1Char('~'))) {
        parts.append(TMarkedPart{part, bold});
        bold = !bold;
    }
    return parts;
}

namespace {

// One word of a marked text with the blanks after it.
struct TMarkedWord {
    // Holds blanks alone where a part begins with them, since the blanks before a mark belong to
    // the word in front of it.
    QString Text;
    bool Bold = false;
};

using TMarkedLine = QList<TMarkedWord>;

// Measuring and drawing both go through here, so that their widths agree. The argument must be the
// unscaled font, as a font returned from here would be scaled a second time.
QFont markedFont(QFont Font, bool Bold)
{
    // A font set in points reports a pixel size of -1 and is left unscaled.
    if (Font.pixelSize() > 0)
        Font.setPixelSize(ScaleToDpi(Font.pixelSize()));
    Font.setBold(Bold);
    return Font;
}

// The lines of the text at Width: words go on in the next line where the line is full; a line's leading blanks
// are dropped. A line is measured as it is drawn: runs of one weight, without the blanks at its end.
QList<TMarkedLine> markedLines(const QFont& Font, int Width, const QString& Text)
{
    // The two alternatives cover every character, so no text is lost between matches. A mark
    // inside a word splits it into two entries, between which a line may break.
    static const QRegularExpression word(QStringLiteral("\\S+\\s*|\\s+"));
    const QFontMetrics normal(markedFont(Font, false));
    const QFontMetrics bold(markedFont(Font, true));
    // Starting with one empty line keeps last() valid and makes an empty text count as one line.
    QList<TMarkedLine> lines{{}};
    int before = 0; // the runs of the line before its last one
    QString run;    // the line's last run
    bool runBold = false;
    for (const TMarkedPart& part : SplitMarkedText(Text)) {
        const QFontMetrics& metrics = part.Bold ? bold : normal;
        for (auto it = word.globalMatch(part.Text); it.hasNext();) {
            const QString text = it.next().captured();
            // The first word of a line is accepted without measuring. A word wider than the area
            // thus gets a line of its own instead of causing breaks without end, and
            // MarkedTextRuns cuts it.
            if (!lines.last().isEmpty()) {
                const bool sameRun = part.Bold == runBold;
                // The run is measured as one string with the new word, because kerning can make
                // the sum of single widths differ from what is drawn. If the weight changes, the
                // old run and the new word are measured with their own fonts.
                const int ink = sameRun ? before + metrics.horizontalAdvance(run + text.trimmed())
                                        : before + (runBold ? bold : normal).horizontalAdvance(run)
                                              + metrics.horizontalAdvance(text.trimmed());
                if (ink > Width) {
                    lines.append(TMarkedLine());
                    before = 0;
                    run.clear();
                }
            }
            if (lines.last().isEmpty() && text.trimmed().isEmpty())
                continue;
            if (!run.isEmpty() && part.Bold != runBold) {
                // The closed run counts with its trailing blanks, as more text follows it on the
                // same line.
                before += (runBold ? bold : normal).horizontalAdvance(run);
                run.clear();
            }
            run += text;
            runBold = part.Bold;
            lines.last().append(TMarkedWord{text, part.Bold});
        }
    }
    return lines;
}

// Both weights share the larger height, so a line's height does not depend on which words are
// bold.
int markedLineHeight(const QFont& Font)
{
    return std::max(QFontMetrics(markedFont(Font, false)).height(), QFontMetrics(markedFont(Font, true)).height());
}

} // namespace

bool MarkedTextFits(const QFont& Font, const QRect& ClientRect, const QString& Text)
{
    const QRect area = ClientRect.adjusted(4, 2, -4, -2);
    return int(markedLines(Font, area.width(), Text).size()) * markedLineHeight(Font) <= area.height();
}

// DrawMarkedText paints just what is returned here, so breaking, cutting and placing are settled
// without a painter.
QList<TMarkedRun> MarkedTextRuns(const QFont& Font, const QRect& ClientRect, const QString& Text)
{
    QList<TMarkedRun> runs;
    if (Text.isEmpty())
        return runs;
    const QRect area = ClientRect.adjusted(4, 2, -4, -2);
    QList<TMarkedLine> lines = markedLines(Font, area.width(), Text);
    const int lineHeight = markedLineHeight(Font);
    // What the height does not hold goes on in the last line, cut with an ellipsis.
    const int room = std::max(1, area.height() / lineHeight);
    while (lines.size() > room) {
        const TMarkedLine last = lines.takeLast();
        lines.last().append(last);
    }
    static const QRegularExpression trailingBlanks(QStringLiteral("\\s+$"));
    const int right = area.x() + area.width();
    // The block is centred vertically: two lines of 15 in a height of 40 start 5 below the top.
    int top = area.y() + (area.height() - int(lines.size()) * lineHeight) / 2;
    for (const TMarkedLine& line : lines) {
        int left = area.x();
        for (int i = 0; i < line.size() && left < right;) {
            // Words of one weight are drawn as one run; the blanks that end a line take no room.
            const bool bold = line[i].Bold;
            QString run;
            for (; i < line.size() && line[i].Bold == bold; ++i)
                run += line[i].Text;
            // Only the run that ends the line loses its blanks. Blanks before a change of weight
            // stay, as they separate the words.
            if (i == line.size())
                run.remove(trailingBlanks);
            const QFontMetrics metrics(markedFont(Font, bold));
            // The box reaches to the right edge rather than the end of the text, so its width is
            // the room left for this run.
            const QRect box(left, top, right - left, lineHeight);
            // Cut only what the line breaking measured as too wide.
            const QString shown = metrics.horizontalAdvance(run) <= box.width()
                                      ? run
                                      : metrics.elidedText(run, Qt::ElideRight, box.width());
            runs.append(TMarkedRun{shown, bold, box});
            // The full width is added even if the run was cut. That takes left past the right edge
            // and ends the loop, so nothing follows an ellipsis.
            left += metrics.horizontalAdvance(run);
        }
        top += lineHeight;
    }
    return runs;
}

void DrawMarkedText(QPainter& Painter, const QRect& ClientRect, const QString& Text)
{
    const QRect area = ClientRect.adjusted(4, 2, -4, -2);
    Painter.fillRect(area, Painter.brush());
    Painter.save();
    // The font is taken once, before the loop changes the painter's font. Reading it back inside
    // the loop would scale it again for each run.
    const QFont font = Painter.font();
    for (const TMarkedRun& run : MarkedTextRuns(font, ClientRect, Text)) {
        Painter.setFont(markedFont(font, run.Bold));
        Painter.drawText(run.Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run.Text);
    }
    Painter.restore();
}

void PaintStatusPanel(QWidget* Panel)
{
    QPainter painter(Panel);
    painter.setFont(Panel->font());
    // DrawMarkedText fills its background with the brush, so the brush carries the panel's window
    // colour.
    painter.setBrush(Panel->palette().window());
    painter.setPen(Panel->palette().windowText().color());
    DrawMarkedText(painter, Panel->rect(), HintText);
}

void ShowPrinterWarning(TParamDialog& Dialog, bool AutoSelect)
{
    TPrinterService* printer = PrinterService();
    if (!printer || printer->PrinterHasDevMode())
        return;
    // The name is read before another printer is selected, so the dialog names the unusable one
    // and the advice names its replacement.
    const QString name = printer->SelectedPrinterName();
    QString advice;
    if (AutoSelect) {
        if (printer->SelectFirstNonFaxPrinter())
            advice = QStringLiteral("Es wurde automatisch der Drucker ") + Quoted(printer->SelectedPrinterName())
                     + QStringLiteral(" ausgewählt.");
        else
            advice = QStringLiteral("Aus diesem Grund kann das Dialog-Fenster ")
                     + Quoted(QStringLiteral("Drucker einrichten")) + QStringLiteral(" nicht angezeigt werden!");
    } else {
        advice = QStringLiteral("Es wird empfohlen einen anderen, verfügbaren Drucker auszuwählen!") + CR
                 + QStringLiteral("(Einige Funktionen des Programms könnten sonst fehlerhaft") + CR
                 + QStringLiteral("oder überhaupt nicht funktionieren!)");
    }
    Dialog.ExecuteParams({name, advice});
}

// The specific types are tested before the general Exception, so that they keep their own kind.
// Other exceptions have only what(), which is read as UTF-8.
TExceptionInfo ClassifyException(const std::exception& E)
{
    if (dynamic_cast<const std::bad_alloc*>(&E))
        return TExceptionInfo{ekOutOfMemory, QStringLiteral("Zu wenig Arbeitsspeicher"), 0};
    if (const auto* printer = dynamic_cast<const EPrinter*>(&E))
        return TExceptionInfo{ekPrinter, printer->Message(), 0};
    if (const auto* own = dynamic_cast<const Exception*>(&E))
        return TExceptionInfo{ekOther, own->Message(), 0};
    return TExceptionInfo{ekOther, QString::fromUtf8(E.what()), 0};
}

// Only ekOSError returns true; the other kinds let the program go on after the dialog.
bool ShowExceptionMessage(TParamDialog& Dialog, const TExceptionInfo& E)
{
    switch (E.Kind) {
    case ekOutOfResources:
        Dialog.ExecuteParams(
            {E.Message + CR + QStringLiteral("Grund: Die in Windows verfügbaren Ressourcen sind erschöpft."),
             QStringLiteral("Beenden Sie ggf. andere Programme,") + CR
                 + QStringLiteral("damit verwendete Ressourcen wieder freigegeben werden!")});
        return false;
    case ekOutOfMemory:
        Dialog.ExecuteParams({E.Message + CR + QStringLiteral("Grund: Kein Arbeitsspeicher mehr verfügbar."),
                              QStringLiteral("Es wird empfohlen, das Programm zu beenden!")});
        return false;
    case ekPrinter: {
        QString hint;
        // The hint depends on the exact wording of the message. If the texts raised by the printer
        // layer change, these must change with them, or the hint stays empty.
        if (E.Message == QStringLiteral("Ausgewählter Drucker ist ungültig")
            || E.Message == QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar"))
            hint = CR + CR + QStringLiteral("Vermutlich ist der ausgewählte Drucker ein Netzwerk-Drucker") + CR
                   + QStringLiteral("und derzeit wegen Netzproblemen nicht verfügbar!") + CR + CR
                   + QStringLiteral("Eventuell kann das Problem dadurch gelöst werden,") + CR
                   + QStringLiteral("dass über ") + Quoted(QStringLiteral("Systemsteuerung/Drucker"))
                   + QStringLiteral(" ein anderer") + CR
                   + QStringLiteral("(verfügbarer) Drucker als Standard-Drucker ausgewählt") + CR
                   + QStringLiteral("und dieses Programm neu gestartet wird.");
        TPrinterService* printer = PrinterService();
        Dialog.ExecuteParams({printer ? printer->SelectedPrinterName() : QString(), E.Message, hint});
        return false;
    }
    case ekOSError: {
        QString prefix;
        // The code only adds a paragraph in front; the program ends for other system errors too.
        if (E.ErrorCode == 87)
            prefix = CR + QStringLiteral("Die System-Ressourcen sind erschöpft!") + CR
                     + QStringLiteral("Vermutlich sind zu viele Programme aktiv.") + CR + CR;
        Dialog.ExecuteParams({E.Message, prefix + QStringLiteral("Das Programm wird automatisch beendet!")});
        return true;
    }
    case ekOther: break;
    }
    Dialog.ExecuteParams({E.Message, QStringLiteral("Es wird empfohlen, das Programm zu beenden!")});
    return false;
}
