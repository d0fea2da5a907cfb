// The mail-merge bars of the text frames: the field menu that inserts data-source fields, and the record
// navigation with the view-mode button, the record number and the record editor.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QMenu;
class QToolButton;
class TImgSpeedBtn;
class TIntInput;
class TOrvPanel;
class TSeriendruckInfo;

// The notice where a mail-merge editor has no source, no field or no record to work with.
QString KeineDatenquelleText();

// What a bar reports to its frame, after every field's mail-merge text was dropped; no field changes by any of
// them, only what the layout shows of the records.
enum TSerNavChange {
    sncRecord,        // another record is current
    sncEditMode,      // the layout shows the records' values, or the placeholders again
    sncRecordsEdited  // the record editor ran
};

class TSerienNavigation : public QWidget {
    Q_OBJECT
public:
    explicit TSerienNavigation(QWidget* Parent = nullptr);

    // The model the bars show and move; the program's one unless a test gives another.
    TSeriendruckInfo& Info() const;

    // The field menu, the two bars' enabled states, the record number, the view-mode and editor buttons.
    void UpdateSeriendruck();
    // First and previous off on the first filtered record, next and last on the last, all while the bar is off.
    void UpdateNavButtons();
    // A source is chosen and it has at least one field: the editor can insert references.
    bool HasFields() const;

    TOrvPanel* TBSerDruck1;
    QToolButton* TBSerInsert;
    QMenu* PMFields;
    TOrvPanel* TBSerDruck2;
    TImgSpeedBtn* TBSDEditMode;
    TImgSpeedBtn* TBSDFirst;
    TImgSpeedBtn* TBSDPrev;
    TIntInput* NESDRecNo;
    TImgSpeedBtn* TBSDNext;
    TImgSpeedBtn* TBSDLast;
    TImgSpeedBtn* TBSDEdit;

    // A field of the menu was chosen: its index in the source.
    std::function<void(int Field)> OnInsertField;
    std::function<void(TSerNavChange Change)> OnChange;
    // Enter in the record number: the frame moves the focus on to its editor.
    std::function<void()> OnRecNoEnter;

private:
    void moveTo(int Position);
    void recNoExit();
    void editModeClick();
    void editRecords();
    void showRecNo();
    void report(TSerNavChange Change);

    bool FUpdating = false;
};
