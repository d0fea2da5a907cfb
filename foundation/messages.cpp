// The status hint, the printer warning and the exception messages.
#include "foundation/messages.h"

#include "foundation/errors.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "platform/printer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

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
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    HintText = text;
    if (StatusPanel)
        StatusPanel->update();
}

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

void DrawMarkedText(QPainter& Painter, const QRect& ClientRect, const QString& Text)
{
    const QRect area = ClientRect.adjusted(4, 2, -4, -2);
    Painter.fillRect(area, Painter.brush());
    if (Text.isEmpty())
        return;
    Painter.save();
    QFont font = Painter.font();
    if (font.pixelSize() > 0)
        font.setPixelSize(ScaleToDpi(font.pixelSize()));
    font.setBold(false);
    const int right = area.x() + area.width();
    int left = area.x();
    for (const TMarkedPart& part : SplitMarkedText(Text)) {
        if (left >= right)
            break;
        font.setBold(part.Bold);
        Painter.setFont(font);
        const QFontMetrics metrics(font);
        const QRect box(left, area.y(), right - left, area.height());
        Painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(part.Text, Qt::ElideRight, box.width()));
        left += metrics.horizontalAdvance(part.Text);
    }
    Painter.restore();
}

void PaintStatusPanel(QWidget* Panel)
{
    QPainter painter(Panel);
    painter.setFont(Panel->font());
    painter.setBrush(Panel->palette().window());
    painter.setPen(Panel->palette().windowText().color());
    DrawMarkedText(painter, Panel->rect(), HintText);
}

void ShowPrinterWarning(TParamDialog& Dialog, bool AutoSelect)
{
    TPrinterService* printer = PrinterService();
    if (!printer || printer->PrinterHasDevMode())
        return;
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
