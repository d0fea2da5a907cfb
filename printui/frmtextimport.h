// The text import wizard: turns a text file into the mail-merge data source, separated or in fixed-width columns,
// with the field names from its first line or given by the user.
#pragma once

#include "printing/mailmerge/datafile.h"
#include "widgets/modaldialog.h"

#include <QChar>
#include <QList>
#include <QMap>
#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollBar;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class TFixedColumnView;
class TImgButton;
class TSeriendruckInfo;

class TFrmTextImport : public TModalDialog {
    Q_OBJECT
public:
    enum TPage { pgFormat = 0, pgFest = 1, pgTrenn = 2, pgNamen = 3 };
    // Previews show the first records only, the memo the first lines; marks and import use every line.
    static constexpr int MaxPreviewRecords = 500;
    static constexpr int MaxMemoLines = 1000;
    static constexpr int MaxMemoColumns = 1000;
    // The name of a preview column as it stands, however much of it the header shows.
    static constexpr int WholeNameRole = Qt::UserRole;

    explicit TFrmTextImport(TSeriendruckInfo& Info, QWidget* Parent = nullptr);
    ~TFrmTextImport() override;

    // True when the wizard was finished and Info holds the file's fields and records; a file that cannot be used
    // is shown in a message, gives False and leaves Info alone, as does cancelling.
    static bool Execute(const QString& TextFileName, TSeriendruckInfo& Info, QWidget* Parent = nullptr);
    static bool Execute(const QString& TextFileName);
    // Reads the file and guesses its format (the step of Execute before the modal run); False after the message.
    bool Prepare(const QString& TextFileName);

    int PageIndex() const;
    QChar Separator() const { return FSeparator; }
    QChar Delimiter() const { return FDelimiter; }
    int SelectedColumn() const { return FSelCol; }
    const TDataFileLines& Lines() const { return FLines; }
    // The names the preview's header row holds.
    QStringList HeaderNames() const;

    void BtnWeiterClick();
    void BtnZurueckClick();
    void SelectColumn(int Column);

    QStackedWidget* Pages;
    QPlainTextEdit* Memo1;
    QRadioButton* RBTrennzeichen;
    QRadioButton* RBFesteBreite;
    QCheckBox* CBFeldnamen;
    QButtonGroup* SeparatorGroup;
    QRadioButton* RBTab;
    QRadioButton* RBSemikolon;
    QRadioButton* RBKomma;
    QRadioButton* RBLeerzeichen;
    QRadioButton* RBSepAnderes;
    QLineEdit* EdtSepAnderes;
    QButtonGroup* DelimiterGroup;
    QRadioButton* RBNichts;
    QRadioButton* RBDoppelt;
    QRadioButton* RBEinfach;
    QRadioButton* RBDelAnderes;
    QLineEdit* EdtDelAnderes;
    QTableWidget* SGVorschau;
    TFixedColumnView* PBSpalten;
    QScrollBar* SBHorz;
    QScrollBar* SBVert;
    QLineEdit* EdtFeldname;
    TImgButton* BtnAbbrechen;
    TImgButton* BtnZurueck;
    TImgButton* BtnWeiter;
    TImgButton* BtnHilfe;

private:
    QWidget* createFormatPage();
    QWidget* createFixedPage();
    QWidget* createSeparatorPage();
    QWidget* createNamesPage();
    void showPage(TPage Page);
    void applyGuess();
    void separatorChanged();
    void delimiterChanged();
    void fillSeparatorPreview();
    void fillFixedPreview();
    void fillPreview(const QStringList& Header, const QList<QStringList>& Rows);
    void storeTypedName();
    void finish();

    TSeriendruckInfo& FInfo;
    QString FFileName;
    // The lines of the file, kept compactly: a file of millions of short lines is held in about twice its size.
    TDataFileLines FLines;
    // Columns of the whole file by separator and delimiter, counted once each.
    QMap<std::pair<char16_t, char16_t>, int> FColumnCounts;
    QChar FSeparator = QChar(9);
    QChar FDelimiter;
    int FSelCol = -1;
    // The preview moves with the user from the separator page to the names page.
    QVBoxLayout* FTrennPreviewHolder = nullptr;
    QVBoxLayout* FNamenPreviewHolder = nullptr;
};
