// Mail-merge placeholders in text edits: marking and protecting »Name« ranges, inserting them from the field menu,
// and the choice lists of fields and envelope formats.
#pragma once

#include "text/richtext/rtftextdocument.h"

#include <QObject>
#include <QTextFormat>

#include <functional>

class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QTextDocument;
class QTextEdit;
class TDataComboBox;
class TSeriendruckInfo;

// The character-format property that marks a placeholder's characters as protected.
constexpr int PlaceholderMarkProperty = rtpProtected;

// Underlines every complete »Name« of the edit and marks it protected; typing at the caret stays unmarked.
// Placeholders marked already are left alone, so that marking a marked text adds no undo step.
void MarkPlaceholders(QTextEdit& Edit);
// Whether replacing the characters Start to End (exclusive; equal for an insertion) keeps the placeholders whole:
// an edit that touches marked text must begin at a "»" and end at a "«".
bool PlaceholderEditAllowed(const QTextDocument& Document, int Start, int End);
// Replaces the edit's selection by the placeholder »Name«, marked; the caret behind it, unmarked. False, changing
// nothing, when the selection cuts into a placeholder.
bool InsertPlaceholder(QTextEdit& Edit, const QString& FieldName);

// Keeps the marked placeholders of an edit whole: keys, pasting, dropping and the context menu's commands that
// would cut into one are refused. Installed on the edit, it lives as long as the edit.
class TPlaceholderGuard : public QObject {
    Q_OBJECT
public:
    explicit TPlaceholderGuard(QTextEdit* Edit);

    // Backspace right behind a placeholder, Delete right before one, and either inside one remove the whole
    // placeholder instead of being refused; the edit's undo marks every placeholder again.
    void SetRemoveWhole(bool Value) { FRemoveWhole = Value; }
    bool RemoveWhole() const { return FRemoveWhole; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool keyPress(QKeyEvent* Event);
    bool removeWhole(QKeyEvent* Event);
    void contextMenu(QContextMenuEvent* Event);
    bool selectionAllowed() const;
    bool editAllowed(int Start, int End) const;
    void clearTypingMarks();

    QTextEdit* FEdit;
    bool FPressInSelection = false;
    bool FRemoveWhole = false;
};

// One item per field with a name (caption the name, data the field index) calling Handler with the index.
void CreateFieldMenu(const TSeriendruckInfo& Info, QMenu& Menu, const std::function<void(int Field)>& Handler);
// The envelope formats in table order, each with its table entry as data.
void FillEnvFormats(TDataComboBox& ComboBox);
