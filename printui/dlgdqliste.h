// The record list of the mail merge: all filtered records, 25 a page, with a tick per record that says it prints.
#pragma once

#include "widgets/modaldialog.h"

class QLabel;
class QSize;
class TImgSpeedBtn;
class TInfoLabel;
class TInputGrid;
class TPager;
class TSeriendruckInfo;

class TDlgDQListe : public TModalDialog {
    Q_OBJECT
public:
    static constexpr int RowsPerPage = 25;
    // The most characters of a value a cell shows.
    static constexpr int MaxShownLength = 4096;
    // The widest a column is made at opening.
    static constexpr int MaxColumnWidth = 200;

    explicit TDlgDQListe(QWidget* Parent = nullptr);

    // Opens the program's one record list modally on the source.
    static void Execute(TSeriendruckInfo& Info);
    // The one instance, made on first use.
    static TDlgDQListe& Instance();
    // The steps of Execute around the modal run: the source into preview with every record listed, and back.
    void Prepare(TSeriendruckInfo& Info);
    void Finish();

    void BtnOptionenClick();
    void BtnAlleAuswaehlenClick();
    void BtnListeAuswaehlenClick();
    void BtnListeAbwaehlenClick();
    void BtnAlleAbwaehlenClick();
    void BtnUseFilterClick();
    void PagerChange();

    int Pages() const { return FPages; }
    int CurrentPage() const { return FCurrentPage; }

    QLabel* Label1;
    TInfoLabel* TxtGesAnzahl;
    QLabel* Label2;
    TInfoLabel* TxtGefiltert;
    TImgSpeedBtn* BtnOptionen;
    TImgSpeedBtn* BtnAlleAuswaehlen;
    TImgSpeedBtn* BtnListeAuswaehlen;
    TImgSpeedBtn* BtnListeAbwaehlen;
    TImgSpeedBtn* BtnAlleAbwaehlen;
    TImgSpeedBtn* BtnUseFilter;
    TImgSpeedBtn* BtnClose;
    TInputGrid* IGListe;
    TPager* Pager;

private:
    void BuildColumns();
    // Places the grid in Room, as high as its header and whole rows allow.
    void FitGridToRows(const QSize& Room);
    void ShowCounts();
    // Fills the current page and selects its row Row.
    void FillPage(int Row = 0);
    // One record's tick; a changed one is a change of the layout, which saves the ticks.
    void Select(int Row, bool Value);
    void SelectAll(bool Value);
    void SelectListed(bool Value);

    TSeriendruckInfo* FInfo = nullptr;
    int FShowRows = 0;
    int FLastPageRows = 0;
    int FPages = 0;
    int FCurrentPage = 0;
    bool FEditMode = true;
    bool FUseSelected = false;
    // The data row of the current record: the one shown before opening, then the row picked.
    int FCurrentRow = -1;
};
