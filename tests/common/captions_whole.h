// Whether a window shows its texts whole: every visible label (an info label at least with its ellipsis), button,
// check box, radio button, group-box title, combo box and tab title is, where the window shows it, at least as wide
// and as high as its text needs; a caption that wraps has the height its lines take and room for its longest word;
// every input is as high as its text; no caption lies under another.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QWidget>

#include "tests/common/test_support.h"
#include "widgets/buttonglyph.h"
#include "widgets/imgbutton.h"
#include "widgets/infolabel.h"
#include "widgets/tabbar.h"

#include <algorithm>

namespace fwktest {

// The text as drawn: "&" marks the hot key and shows nothing, "&&" shows one.
inline QString shownText(QString Caption)
{
    Caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    Caption.remove(QLatin1Char('&'));
    Caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return Caption;
}

// The width of the widest line of a caption as drawn.
inline int captionAdvance(const QFontMetrics& Metrics, const QString& Caption)
{
    int widest = 0;
    for (const QString& line : shownText(Caption).split(QLatin1Char('\n')))
        widest = std::max(widest, Metrics.horizontalAdvance(line));
    return widest;
}

// The width of the widest word: a caption that wraps needs at least that.
inline int widestWord(const QFontMetrics& Metrics, const QString& Caption)
{
    int widest = 0;
    for (const QString& word : shownText(Caption).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, Metrics.horizontalAdvance(word));
    return widest;
}

// How much of the widget's width (Horizontal) or height the window shows: its extent cut by the extent of every
// widget around it.
inline int shownExtent(const QWidget* Widget, bool Horizontal)
{
    int low = 0;
    int high = Horizontal ? Widget->width() : Widget->height();
    int offset = 0;
    for (const QWidget* child = Widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        // What a scroll area hides is scrolled away, not cut.
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
            area && area->viewport() == parent)
            break;
        offset += Horizontal ? child->x() : child->y();
        low = std::max(low, -offset);
        high = std::min(high, (Horizontal ? parent->width() : parent->height()) - offset);
    }
    return std::max(0, high - low);
}

inline int shownWidth(const QWidget* Widget)
{
    return shownExtent(Widget, true);
}

inline int shownHeight(const QWidget* Widget)
{
    return shownExtent(Widget, false);
}

// The text a caption widget shows, or empty.
inline QString captionText(const QWidget* Widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(Widget)) {
        QString text = label->text();
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return QTextDocumentFragment::fromHtml(text).toPlainText();
        // Without a buddy an "&" shows as it is.
        return label->buddy() ? text : text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(Widget))
        return box->title().trimmed().isEmpty() ? QString() : box->title();
    if (const auto* combo = qobject_cast<const QComboBox*>(Widget))
        return QString(combo->currentText()).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (const auto* button = qobject_cast<const QAbstractButton*>(Widget))
        return button->text().trimmed().isEmpty() ? QString() : button->text();
    return QString();
}

// The size a caption widget needs for its whole text at its width; an empty size where it shows no text of its own.
inline QSize neededSize(const QWidget* Widget)
{
    const QString text = captionText(Widget);
    if (text.isEmpty())
        return {};
    const QFontMetrics metrics = Widget->fontMetrics();
    const int lines = int(shownText(text).count(QLatin1Char('\n'))) + 1;
    const int lineHeight = metrics.height();
    if (const auto* label = qobject_cast<const QLabel*>(Widget)) {
        if (!label->pixmap().isNull())
            return {};
        const int aroundX = label->width() - label->contentsRect().width() + 2 * label->margin();
        const int aroundY = label->height() - label->contentsRect().height() + 2 * label->margin();
        if (const auto* info = qobject_cast<const TInfoLabel*>(label); info && !info->AutoSize() && !info->WordWrap())
            // It shortens a long text with an ellipsis: it needs room for a letter and the ellipsis.
            return {2 * info->Indent() + 2 + metrics.horizontalAdvance(shownText(text).left(1) + QChar(0x2026)),
                    lineHeight};
        if (label->wordWrap())
            // It takes the height its lines need at its width; each word must fit a line.
            return {widestWord(metrics, text) + aroundX, label->heightForWidth(label->width())};
        return {captionAdvance(metrics, text) + aroundX, lines * lineHeight + aroundY};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(Widget)) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The title starts where the style puts it and must end inside the box.
        return {label.left() + captionAdvance(metrics, text) + 1, label.top() + lineHeight};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(Widget)) {
        if (combo->isEditable())
            return {};
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.currentText = combo->currentText();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int icon = combo->itemIcon(combo->currentIndex()).isNull() ? 0 : combo->iconSize().width() + 4;
        // The text starts where the edit field does and must end before the arrow.
        return {combo->width() - field.width() + icon + captionAdvance(metrics, text), lineHeight};
    }
    const auto* button = qobject_cast<const QAbstractButton*>(Widget);
    if (!button)
        return {};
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
        if (button->hasHeightForWidth())
            // A caption that wraps: its longest word beside the indicator, its lines in its height.
            return {contents.left() + icon + widestWord(metrics, text), button->heightForWidth(button->width())};
        return {contents.left() + icon + captionAdvance(metrics, text), lines * lineHeight};
    }
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return {};
        // Text beside a picture needs both; the style adds its own margins.
        return {tool->sizeHint().width(), lines * lineHeight};
    }
    if (qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // The program's buttons draw a glyph of their own beside the caption.
        if (const auto* glyphs = qobject_cast<const TImgButton*>(button)) {
            const TGlyphChoice glyph = glyphs->GlyphChoice();
            const QSize room = GlyphSize(glyph.List, glyph.Index);
            if (!room.isEmpty())
                icon = room.width() + std::max(glyphs->Spacing(), 4);
        }
        return {button->width() - contents.width() + icon + captionAdvance(metrics, text),
                button->height() - contents.height() + lines * lineHeight};
    }
    return {captionAdvance(metrics, text), lines * lineHeight};
}

// The tab titles a tab bar cuts: tabs that lie behind its scroll arrows or beyond its end (in any of its rows), and
// tabs narrower than their title.
inline QStringList cutTabs(const QTabBar* Bar)
{
    QStringList cut;
    const int shown = shownWidth(Bar);
    const int shownRows = shownHeight(Bar);
    const auto* rows = qobject_cast<const TOrvTabBar*>(Bar);
    for (int i = 0; i < Bar->count(); ++i) {
        if (!Bar->isTabVisible(i) || Bar->tabText(i).isEmpty())
            continue;
        const QRect tab = rows ? rows->TabRect(i) : Bar->tabRect(i);
        const int needed = captionAdvance(Bar->fontMetrics(), Bar->tabText(i));
        if (tab.left() < 0 || tab.right() >= shown || tab.width() < needed || tab.top() < 0
            || tab.bottom() >= shownRows)
            cut.append(QStringLiteral("%1 tab \"%2\" (%3..%4 in %5, text %6 px)")
                           .arg(Bar->objectName(), shownText(Bar->tabText(i)))
                           .arg(tab.left())
                           .arg(tab.right())
                           .arg(shown)
                           .arg(needed));
    }
    return cut;
}

inline bool captionWidget(const QWidget* Widget)
{
    return qobject_cast<const QLabel*>(Widget) || qobject_cast<const QAbstractButton*>(Widget)
           || qobject_cast<const QComboBox*>(Widget);
}

// Every visible text under Root (Root included) that the window cuts: "object name: text (shown of needed)". A window
// that shows no text at all is reported too: there is nothing to look at.
inline QStringList CutCaptions(const QWidget* Root)
{
    QStringList cut;
    QList<const QWidget*> widgets{Root};
    for (const QWidget* child : Root->findChildren<const QWidget*>())
        widgets.append(child);
    bool anyText = false;
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible())
            continue;
        if (const auto* bar = qobject_cast<const QTabBar*>(widget)) {
            anyText = anyText || bar->count() > 0;
            cut.append(cutTabs(bar));
            continue;
        }
        anyText = anyText || !captionText(widget).isEmpty();
        if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
            // A spin box narrower than its buttons and a digit has lost its buttons.
            if (spin->buttonSymbols() != QAbstractSpinBox::NoButtons
                && shownWidth(spin) < spin->minimumSizeHint().width())
                cut.append(QStringLiteral("%1 spin box \"%2\" (%3 of %4 px)")
                               .arg(spin->objectName(), spin->text())
                               .arg(shownWidth(spin))
                               .arg(spin->minimumSizeHint().width()));
            continue;
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            // An input squeezed lower than its text cuts the text's foot: "10,0" reads "10.0". A pixel short of the
            // font's height still shows the comma (editable combo boxes in the tool bars are so).
            if (shownHeight(edit) + 1 < edit->fontMetrics().height())
                cut.append(QStringLiteral("%1 input \"%2\" (%3 of %4 px high)")
                               .arg(edit->objectName(), edit->text())
                               .arg(shownHeight(edit))
                               .arg(edit->fontMetrics().height()));
            continue;
        }
        const QSize needed = neededSize(widget);
        if (needed.isEmpty())
            continue;
        const int width = shownWidth(widget);
        const int height = shownHeight(widget);
        if (needed.width() <= width && needed.height() <= height)
            continue;
        cut.append(QStringLiteral("%1 \"%2\" (%3×%4 of %5×%6 px)")
                       .arg(widget->objectName(), shownText(captionText(widget)).simplified())
                       .arg(width)
                       .arg(height)
                       .arg(needed.width())
                       .arg(needed.height()));
    }
    if (!anyText)
        cut.append(QStringLiteral("%1 shows no text").arg(Root->objectName()));
    // Captions that lie over one another in the same parent.
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible() || !captionWidget(widget) || captionText(widget).isEmpty() || widget == Root)
            continue;
        for (const QObject* other : widget->parentWidget()->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(other);
            if (!sibling || sibling == widget || !sibling->isVisible() || !captionWidget(sibling)
                || captionText(sibling).isEmpty())
                continue;
            // Each pair once.
            if (sibling < widget)
                continue;
            const QRect common = widget->geometry().intersected(sibling->geometry());
            if (common.width() > 2 && common.height() > 2)
                cut.append(QStringLiteral("%1 \"%2\" overlaps %3 \"%4\"")
                               .arg(widget->objectName(), shownText(captionText(widget)).simplified(),
                                    sibling->objectName(), shownText(captionText(sibling)).simplified()));
        }
    }
    return cut;
}

// Set in a run of the test program that a test started with another environment (another density or locale).
inline const char* RerunMark = "FWK_TEXTS_RERUN";

inline bool IsRerun()
{
    return qEnvironmentVariableIsSet(RerunMark);
}

// Runs this test program again with the environment changed ("NAME=value" each) and only the tests of Filter:
// empty when they pass, else the end of their output.
inline QString RerunFailures(const QStringList& Environment, const QString& Filter)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(RerunMark), QStringLiteral("1"));
    for (const QString& entry : Environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Filter});
    if (!child.waitForFinished(10 * 60 * 1000)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("did not finish");
    }
    const QString output = QString::fromUtf8(child.readAll());
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("[  PASSED  ]")) && !output.contains(QStringLiteral("[  FAILED  ]")))
        return QString();
    return output.right(8000);
}

// The tool bars of a window that fold commands away behind their "»", and the commands they hide.
inline QStringList FoldedToolBarCommands(const QWidget* Window)
{
    QStringList folded;
    for (QToolBar* bar : Window->findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        // The bar hides its "»" while it places its buttons; the visible flag may follow a moment later.
        for (const QWidget* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            if (more->isVisible() && !more->isHidden())
                folded.append(QStringLiteral("%1 folds buttons away").arg(bar->objectName()));
        for (QAction* item : bar->actions()) {
            const QWidget* button = bar->widgetForAction(item);
            if (item->isVisible() && (!button || !button->isVisible()))
                folded.append(QStringLiteral("%1 hides \"%2\"").arg(bar->objectName(), shownText(item->text())));
        }
    }
    return folded;
}

// Saves the window into build/test-output/texts/, its name followed by the screen's density.
inline void SaveTextsPicture(QWidget* Widget, const QString& Name)
{
    QDir(outputPath(QString())).mkpath(QStringLiteral("texts"));
    QApplication::processEvents();
    // The fonts' density: a rerun sets it through QT_FONT_DPI.
    const int dpi = qEnvironmentVariableIsSet("QT_FONT_DPI")
                        ? qEnvironmentVariableIntValue("QT_FONT_DPI")
                        : qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    savePng(Widget->grab().toImage(), QStringLiteral("texts/%1-%2dpi.png").arg(Name).arg(dpi));
}

} // namespace fwktest
