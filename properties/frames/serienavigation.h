// The mail-merge controls the two text frames share: the field button with its menu of data-source fields, the
// record bar (view mode, first, previous, record number, next, last, record editor) and the no-source notice.
#pragma once

#include "widgets/controlevents.h"

#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QSpinBox;
class QToolButton;
class QWidget;

class TSerienNavigation : public QObject {
    Q_OBJECT
public:
    // The two tool bars are made as children of Parent; the host places them.
    explicit TSerienNavigation(QWidget* Parent);

    QWidget* TBSerDruck1;
    QToolButton* TBSerInsert;
    QMenu* PMFields;
    QWidget* TBSerDruck2;
    QToolButton* TBSDEditMode;
    QToolButton* TBSDFirst;
    QToolButton* TBSDPrev;
    QSpinBox* NESDRecNo;
    QToolButton* TBSDNext;
    QToolButton* TBSDLast;
    QToolButton* TBSDEdit;

    // The field menu, the two bars, the record number, the view-mode and record-editor buttons from the model.
    void UpdateSeriendruck();
    // First and previous while the current record is not the first, next and last while it is not the last; all
    // off while the bar is.
    void UpdateNavButtons();
    // The position of the current record, from 1.
    void ShowRecordNo();
    // Moves to a position in the filtered records (from 0), kept inside them, and reports the move.
    void MoveTo(int FilteredNo);
    // Where Enter in the record number sends the focus.
    void SetEditor(QWidget* Editor) { FEditor = Editor; }

    // A source is chosen and has at least one field: only then is there anything to insert.
    static bool HasFieldSource();
    // The three lines shown in place of the mail-merge editor without such a source.
    static QString NoSourceNotice();

    // A field of the menu was chosen; its index in the data source.
    std::function<void(int Field)> OnFieldClick;
    // The current record or the view mode changed (or the records were edited): the field itself did not change,
    // only what its mail-merge texts show.
    TNotifyEvent OnRecordChanged;

private:
    void navigate(int Move);
    void recNoEntered();
    void editModeClick();
    void editRecordsClick();
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    QWidget* FEditor = nullptr;
    bool FUpdating = false;
};
