// The hint-text pool with its fixed entries, and the filter that prepares and shows every tooltip.
#include "app/textpool.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

TTextPool::TTextPool()
{
    AddText(QStringLiteral("#Ende"), QStringLiteral("Programm beenden!"));
    AddText(QStringLiteral("#Zurück"), QStringLiteral("Aktuelles Fenster verlassen~Zurück zum vorherigen Fenster"));
    AddText(QStringLiteral("#Hilfe"), QStringLiteral("Zeigt Hilfe an"));
    AddText(QStringLiteral("#BtnOK"), QStringLiteral("Übernimmt die Änderungen/Eingaben"));
    AddText(QStringLiteral("#BtnNein"), QStringLiteral("Verwirft die Änderungen/Eingaben"));
}

void TTextPool::AddText(const QString& ID, const QString& Text)
{
    FTexts.insert(ID.toCaseFolded(), Text);
}

QString TTextPool::GetText(const QString& ID) const
{
    return FTexts.value(ID.toCaseFolded(), QStringLiteral("<\?\?\?>"));
}

void TTextPool::ShowHint(QString& HintStr) const
{
    if (HintStr.isEmpty())
        return;
    if (HintStr.startsWith(QLatin1Char('#')))
        HintStr = GetText(HintStr);
    // Qt's plain tooltips break lines at "\n" (a carriage return would show as nothing).
    HintStr.replace(QLatin1Char('~'), QLatin1Char('\n'));
}

TTextPool& TextPool()
{
    static TTextPool pool;
    return pool;
}

THintFilter::THintFilter(std::function<void(QString&)> OnShowHint, QObject* Parent)
    : QObject(Parent), FOnShowHint(std::move(OnShowHint))
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, HintColor());
    palette.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(palette);
}

bool THintFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() != QEvent::ToolTip)
        return false;
    auto* control = qobject_cast<QWidget*>(Watched);
    // Controls without a hint of their own (item views, tab bars) make theirs themselves.
    if (!control || control->toolTip().isEmpty())
        return false;
    QString hint = control->toolTip();
    if (FOnShowHint)
        FOnShowHint(hint);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent*>(Event)->globalPos(), hint, control, QRect(), HintHidePauseMs);
    return true;
}
