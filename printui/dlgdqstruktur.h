// The data-source structure dialog: creates a new tab-separated data file from field names, or renames, adds,
// deletes and reorders the fields of the connected one.
#pragma once

#include "widgets/modaldialog.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QTableWidget;
class TExtDialog;
class TImgButton;
class TSeriendruckInfo;

class TDlgDQStruktur : public TModalDialog {
    Q_OBJECT
public:
    TDlgDQStruktur(TSeriendruckInfo& Info, bool Neu, QWidget* Parent = nullptr);
    ~TDlgDQStruktur() override;

    // True when closed with "Übernehmen"; the data source then holds the names and is saved.
    static bool Execute(bool Neu, TSeriendruckInfo& Info, QWidget* Parent = nullptr);
    static bool Execute(bool Neu);

    // The names in list order; an empty list's single empty row counts as no name.
    QStringList Names() const;
    // The data-source field each row stands for (-1: added here).
    QList<int> FieldIndexes() const;
    bool Reorderable() const { return FReorder; }

    void BtnHinzufuegenClick();
    void BtnLoeschenClick();
    void BtnAendernClick();
    void BtnHochClick();
    void BtnRunterClick();
    void BtnUebernehmenClick();
    // Starts renaming the row with the edit laid over its cell.
    void StartRename(int Row);
    // Leaves the rename edit; False while it stays open (empty text, or a duplicate the user wants to fix).
    bool FinishRename();

    QLabel* LblInfo;
    QTableWidget* SGFelder;
    QLineEdit* EdtRename;
    QLineEdit* EdtFeldname;
    TImgButton* BtnHinzufuegen;
    TImgButton* BtnLoeschen;
    TImgButton* BtnAendern;
    TImgButton* BtnHoch;
    TImgButton* BtnRunter;
    TImgButton* BtnUebernehmen;
    TImgButton* BtnAbbrechen;
    TImgButton* BtnHilfe;
    TExtDialog* DlgLoeschen;
    TExtDialog* DlgDoppelt;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void setRow(int Row, const QString& Name, int FieldIndex);
    bool hasName(const QString& Name, int ExceptRow = -1) const;
    bool listEmpty() const;
    void updateButtons();
    void swapRows(int A, int B);

    TSeriendruckInfo& FInfo;
    bool FNeu;
    bool FReorder = true;
    int FEditRow = -1;
    QString FEditText;
    int FDelIndex = -1;
    // The field the name deleted last stood for, so that adding it back keeps its data.
    int FDelField = -1;
    QList<int> FDeletes;
    bool FRenameClosing = false;
};
