// Line edits that show a text read from a file: never cut, and never laid out at megabytes.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringView>

#include <limits>

// A line edit cuts what it is given at 32,767 characters unless told otherwise, and a cut text written back would
// change a value the user never touched.
inline void KeepWholeText(QLineEdit* Edit)
{
    Edit->setMaxLength(std::numeric_limits<int>::max());
}

// A line edit lays its whole text out at every keystroke: a text longer than this is shown by its beginning only.
constexpr qsizetype MaxEditableTextLength = 65536;

// Shows Text whole and editable; one longer than MaxEditableTextLength (give its first MaxEditableTextLength + 1
// characters at least) by its beginning, read-only, with a tool tip saying so. A read-only edit's text is never
// taken back.
inline void ShowFileText(QLineEdit* Edit, QStringView Text)
{
    const bool shownOnly = Text.size() > MaxEditableTextLength;
    Edit->setText(shownOnly ? Text.left(256).toString() + QStringLiteral(" \u2026") : Text.toString());
    Edit->setCursorPosition(0);
    Edit->setReadOnly(shownOnly);
    Edit->setToolTip(shownOnly ? QStringLiteral("Dieser Text ist länger als %L1 Zeichen:\nEr wird hier nur "
                                                "angezeigt und bleibt, wie er ist.")
                                     .arg(MaxEditableTextLength)
                               : QString());
}
