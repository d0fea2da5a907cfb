// Prompt edit and memo: when the prompt shows, and how it is painted.
#include "editors/promptediting.h"

#include "widgets/frameedges.h"

#include <QFocusEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextOption>

namespace {

// Paints a grey prompt over an empty one-line edit or memo. Both controls ask promptShows, which
// looks at the text, the focus and a flag that keeps the prompt while focused; the answer is
// worked out at paint time and not stored. Whatever can change it must therefore request a
// repaint, as text changes, the setters and the focus events do. Key and mouse releases go to the
// base class first and then to OnSelChanged.
const QColor promptGrey(128, 128, 128);

// The flag counts only with focus: an empty, unfocused control shows its prompt either way. A
// single typed blank is already text and hides it.
bool promptShows(const QString& text, bool focused, bool promptFocused)
{
    return text.isEmpty() && (!focused || promptFocused);
}

} // namespace

QFont PromptFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    font.setItalic(true);
    return font;
}

TPromptEdit::TPromptEdit(QWidget* Parent) : QLineEdit(Parent)
{
    // Typing the first character or deleting the last must repaint at once.
    connect(this, &QLineEdit::textChanged, this, [this] { update(); });
}

void TPromptEdit::SetPrompt(const QString& Value)
{
    if (Value == FPrompt)
        return;
    FPrompt = Value;
    update();
}

void TPromptEdit::SetPromptFocused(bool Value)
{
    if (Value == FPromptFocused)
        return;
    FPromptFocused = Value;
    update();
}

bool TPromptEdit::PromptShowing() const
{
    return promptShows(text(), hasFocus(), FPromptFocused);
}

void TPromptEdit::paintEvent(QPaintEvent* Event)
{
    // The base class paints first, so its background cannot cover the prompt.
    QLineEdit::paintEvent(Event);
    if (!PromptShowing() || FPrompt.isEmpty())
        return;
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect rect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    rect = rect.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
    painter.setFont(PromptFont());
    painter.setPen(promptGrey);
    // One line cannot wrap, so a prompt too wide for the rectangle ends in an ellipsis. The
    // painter must have the prompt's font by now, or the width would be measured with the edit's
    // own.
    const QString shown = painter.fontMetrics().elidedText(FPrompt, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TPromptEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    update();
}

void TPromptEdit::focusOutEvent(QFocusEvent* Event)
{
    QLineEdit::focusOutEvent(Event);
    update();
}

void TPromptEdit::keyReleaseEvent(QKeyEvent* Event)
{
    QLineEdit::keyReleaseEvent(Event);
    // Reported on each release, whether or not the selection moved.
    if (OnSelChanged)
        OnSelChanged(this);
}

void TPromptEdit::mouseReleaseEvent(QMouseEvent* Event)
{
    QLineEdit::mouseReleaseEvent(Event);
    if (OnSelChanged)
        OnSelChanged(this);
}

TPromptMemo::TPromptMemo(QWidget* Parent) : QPlainTextEdit(Parent)
{
    KeepFrameEdgesWhole(this);
    // A QPlainTextEdit draws its content on the viewport, so the repaint is requested there and
    // not on the memo itself.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { viewport()->update(); });
}

void TPromptMemo::SetPrompt(const QString& Value)
{
    if (Value == FPrompt)
        return;
    FPrompt = Value;
    viewport()->update();
}

void TPromptMemo::SetPromptFocused(bool Value)
{
    if (Value == FPromptFocused)
        return;
    FPromptFocused = Value;
    viewport()->update();
}

void TPromptMemo::SetAlignment(TAlignment Value)
{
    if (Value == FAlignment)
        return;
    FAlignment = Value;
    // The text itself stands where the field puts it, not only the prompt.
    QTextOption option = document()->defaultTextOption();
    // paintEvent maps FAlignment in the same way for the prompt; the two must agree, or the first
    // typed character would appear elsewhere than the prompt.
    option.setAlignment(Value == taRightJustify ? Qt::AlignRight
                        : Value == taCenter     ? Qt::AlignHCenter
                                                : Qt::AlignLeft);
    document()->setDefaultTextOption(option);
    viewport()->update();
}

bool TPromptMemo::PromptShowing() const
{
    return promptShows(toPlainText(), hasFocus(), FPromptFocused);
}

void TPromptMemo::paintEvent(QPaintEvent* Event)
{
    if (!PromptShowing()) {
        QPlainTextEdit::paintEvent(Event);
        return;
    }
    // The memo erases its background itself; the empty text then paints only the caret, over which the prompt goes,
    // so that a prompt kept while focused still shows where the first character goes.
    {
        // The inner block ends this painter before the base class opens its own, as a widget takes
        // only one active painter at a time.
        QPainter background(viewport());
        background.fillRect(viewport()->rect(), palette().brush(QPalette::Base));
    }
    QPlainTextEdit::paintEvent(Event);
    if (FPrompt.isEmpty())
        return;
    QPainter painter(viewport());
    const int horizontal = FAlignment == taRightJustify ? Qt::AlignRight
                           : FAlignment == taCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    // The margin comes off the left, top and right only: with a margin of 4, a viewport of 200 by
    // 100 leaves 192 by 96, starting at (4, 4).
    const QRect rect = viewport()->rect().adjusted(int(document()->documentMargin()), int(document()->documentMargin()),
                                                   -int(document()->documentMargin()), 0);
    painter.setFont(PromptFont());
    painter.setPen(promptGrey);
    painter.drawText(rect, horizontal | Qt::AlignTop | Qt::TextWordWrap, FPrompt);
}

void TPromptMemo::focusInEvent(QFocusEvent* Event)
{
    QPlainTextEdit::focusInEvent(Event);
    viewport()->update();
}

void TPromptMemo::focusOutEvent(QFocusEvent* Event)
{
    QPlainTextEdit::focusOutEvent(Event);
    viewport()->update();
}

void TPromptMemo::keyReleaseEvent(QKeyEvent* Event)
{
    QPlainTextEdit::keyReleaseEvent(Event);
    if (OnSelChanged)
        OnSelChanged(this);
}

void TPromptMemo::mouseReleaseEvent(QMouseEvent* Event)
{
    QPlainTextEdit::mouseReleaseEvent(Event);
    if (OnSelChanged)
        OnSelChanged(this);
}
