// The record editor of the program's own data file: one record at a time as a column of labelled edits, with
// navigation, new record, delete and restore, and the way to the structure dialog.
#pragma once

#include "widgets/modaldialog.h"

#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QScrollArea;
class TImgButton;
class TNumEdit;
class TSeriendruckInfo;

class TDlgDQBearbeiten : public TModalDialog {
    Q_OBJECT
public:
    static constexpr int RowStep = 23;

    explicit TDlgDQBearbeiten(TSeriendruckInfo& Info, QWidget* Parent = nullptr);
    ~TDlgDQBearbeiten() override;

    // True when closed with "&Schließen"; any close writes pending edits and saves. The source needs a field. A
    // write-protected file is told first: its records may be saved elsewhere before the editing, or the editing
    // left.
    static bool Execute(TSeriendruckInfo& Info, QWidget* Parent = nullptr);
    static bool Execute();
    // The opening steps of Execute: rows of controls, the current record, the focus.
    void Prepare();
    // Writes pending edits back and saves, once; every way of closing runs it.
    void done(int Result) override;

    void PostRecord();
    void ShowRecord();
    void SetNavButtons();
    void GotoRecord(int Index);
    void BtnErsterClick() { GotoRecord(0); }
    void BtnVorherigerClick();
    void BtnNaechsterClick();
    void BtnLetzterClick();
    void BtnNeuClick();
    void BtnLoeschenClick();
    void BtnWiederherstellenClick();
    void BtnDatenquelleClick();

    bool Changed() const { return FChanged; }
    bool NewRecord() const { return FNewRecord; }
    const QList<QLineEdit*>& Edits() const { return FEdits; }
    const QList<QLabel*>& Labels() const { return FLabels; }

    QScrollArea* SBFelder;
    QLabel* LblAnzahl;
    TNumEdit* NERecNo;
    TImgButton* BtnErster;
    TImgButton* BtnVorheriger;
    TImgButton* BtnNaechster;
    TImgButton* BtnLetzter;
    TImgButton* BtnNeu;
    TImgButton* BtnLoeschen;
    TImgButton* BtnWiederherstellen;
    TImgButton* BtnDatenquelle;
    TImgButton* BtnSchliessen;
    TImgButton* BtnHilfe;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void buildRows();
    void startNewRecord();
    // Without records nothing can be navigated, numbered or deleted.
    void enableRecordControls(bool Enabled);
    void showCount();
    void editChanged(int Index);
    // Every edit empty, as a new record starts.
    void clearEdits();
    void focusFirstEdit();

    TSeriendruckInfo& FInfo;
    QWidget* FFelderBox = nullptr;
    QList<QLabel*> FLabels;
    QList<QLineEdit*> FEdits;
    bool FChanged = false;
    // Per edit: typed in since the record was shown. Only these are written back, so that a value the user did not
    // touch stays as the file holds it. The restore values are the record's stored ones, shown again.
    QList<bool> FTyped;
    bool FNewRecord = false;
    bool FFilling = false;
    bool FClosed = false;
    int FDelRecord = -1;
};
