// Whether a window shows its captions whole: every visible label, button and group-box title is at least as wide,
// where the window shows it, as its text needs.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace fwktest {

// The width of the widest line of a caption as drawn: "&" marks the hot key and shows nothing, "&&" shows one.
inline int captionAdvance(const QFontMetrics& Metrics, QString Caption)
{
    Caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Caption.remove(QLatin1Char('&'));
    Caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int widest = 0;
    for (const QString& line : Caption.split(QLatin1Char('\n')))
        widest = std::max(widest, Metrics.horizontalAdvance(line));
    return widest;
}

// How much of the widget's width the window shows: its extent cut by the extent of every widget around it.
inline int shownWidth(const QWidget* Widget)
{
    int left = 0;
    int right = Widget->width();
    int offset = 0;
    for (const QWidget* child = Widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        offset += child->x();
        left = std::max(left, -offset);
        right = std::min(right, child->parentWidget()->width() - offset);
    }
    return std::max(0, right - left);
}

// The width a caption widget needs for its whole text, or 0 when it shows no text of its own or wraps it.
inline int neededWidth(const QWidget* Widget)
{
    // A caption that wraps takes the height it needs at its width.
    if (Widget->hasHeightForWidth() && !qobject_cast<const QLabel*>(Widget))
        return 0;
    if (const auto* label = qobject_cast<const QLabel*>(Widget)) {
        if (label->wordWrap() || label->text().isEmpty())
            return 0;
        QString text = label->text();
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            text = QTextDocumentFragment::fromHtml(text).toPlainText();
        else if (!label->buddy())
            text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The frame and margins around the text.
        const int around = label->width() - label->contentsRect().width() + 2 * label->margin();
        return captionAdvance(label->fontMetrics(), text) + around;
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(Widget)) {
        if (box->title().trimmed().isEmpty())
            return 0;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The title starts where the style puts it and must end inside the box.
        return label.left() + captionAdvance(box->fontMetrics(), box->title()) + 1;
    }
    const auto* button = qobject_cast<const QAbstractButton*>(Widget);
    if (!button || button->text().trimmed().isEmpty())
        return 0;
    const int text = captionAdvance(button->fontMetrics(), button->text());
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button)) {
        // The indicator and its gap come before the text.
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        const bool check = qobject_cast<const QCheckBox*>(button);
        const QRect contents = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return contents.left() + icon + text;
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return 0;
        // Text beside a picture needs both; the style adds its own margins.
        return tool->sizeHint().width();
    }
    if (qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return button->width() - contents.width() + icon + text;
    }
    return text;
}

// Every visible caption under Root (Root included) that the window cuts: "object name: text (shown of needed)".
inline QStringList CutCaptions(const QWidget* Root)
{
    QStringList cut;
    QList<const QWidget*> widgets{Root};
    for (const QWidget* child : Root->findChildren<const QWidget*>())
        widgets.append(child);
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        const int needed = neededWidth(widget);
        const int shown = shownWidth(widget);
        if (needed <= shown)
            continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (const auto* box = qobject_cast<const QGroupBox*>(widget))
            text = box->title();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        cut.append(QStringLiteral("%1 \"%2\" (%3 of %4 px)")
                       .arg(widget->objectName(), text.simplified())
                       .arg(shown)
                       .arg(needed));
    }
    return cut;
}

} // namespace fwktest
