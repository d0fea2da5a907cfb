// The mail-merge data source: its settings as the layout file keeps them, its records, filter, sort and
// placeholders.
#pragma once

#include "foundation/dynstringtabs.h"
#include "foundation/fontdesc.h"
#include "printing/mailmerge/datafile.h"
#include "printing/sdvaluesource.h"

#include <QChar>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TReader;
class TWriter;

// Kinds of data source, field layouts, sort directions, comparisons and links, kept as their stored numbers.
enum SD_FileType : int32_t { sdft_None = 0, sdft_Data = 1, sdft_Text = 2, sdft_Word = 3 };
enum SD_FileKind : int32_t { sdfk_Fix = 0, sdfk_Var = 1 };
enum SD_SortType : int32_t { sdst_Asc = 0, sdst_Desc = 1 };
enum SD_CompType : int32_t {
    sdct_EQ,
    sdct_NE,
    sdct_LT,
    sdct_GT,
    sdct_LE,
    sdct_GE,
    sdct_NU,
    sdct_NN,
    sdct_SW,
    sdct_HP,
    sdct_EW
};
enum SD_CompOpp : int32_t { sdco_AND = 0, sdco_OR = 1 };
enum SD_Error : int32_t { sdeNoError = 0, sdeNoFile = 1, sdeNoWordDS = 2 };

struct TSDFieldInfo {
    QString FieldName;
    int32_t FieldIdx = 0;
    int32_t FieldPos = 0; // first character (from 1) in a fixed-position line; 0 when not set
    int32_t FieldLen = 0;
    QString Textteil;
    QString Praefix;
    QString Suffix;

    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    // The value through the text part, then between prefix and suffix.
    QString ChangeValue(const QString& Value) const;
    friend bool operator==(const TSDFieldInfo&, const TSDFieldInfo&) = default;
};

// One filter condition; the first has no link to a condition before it.
struct TSDCondition {
    int32_t FldIdx = -1; // -1: none, and no later condition either
    QString Part;
    SD_CompType Type = sdct_EQ;
    bool CaseIg = false;
    QString Value;
    SD_CompOpp Opp = sdco_AND;
    friend bool operator==(const TSDCondition&, const TSDCondition&) = default;
};

constexpr int SDConditionCount = 5;

// What a layout file keeps of the mail merge; plain values.
struct TSDSettings {
    SD_FileType FileType = sdft_None;
    QString FileName;
    SD_FileKind FileKind = sdfk_Var;
    bool NamesFirst = true;
    QList<TSDFieldInfo> FieldInfos;
    QChar Separator = QChar(9);
    QChar Delimiter = QChar(0);
    int32_t SortFldIdx1 = -1;
    SD_SortType SortType1 = sdst_Asc;
    int32_t SortFldIdx2 = -1;
    SD_SortType SortType2 = sdst_Asc;
    std::array<TSDCondition, SDConditionCount> Conditions{};
    bool UseFilter = false;
    bool UseSelected = false;
    // Hash ids of the records unselected when the layout was saved, sorted ascending.
    QList<int32_t> Unselected;
    QString Empfaenger;
    QString Absender;
    TFontDesc EmpfFont = arialFont(12);
    TFontDesc AbsFont = arialFont(10);
    int32_t UmsFormat = 1;
    int32_t UmsEinzug = -1;
    bool Manuell = true;

private:
    // A new font starts in the window-text system colour; layouts store that colour in this form.
    static constexpr TColor WindowTextColor = TColor(0xFF000008);
    static TFontDesc arialFont(int Size)
    {
        TFontDesc font;
        font.Name = QStringLiteral("Arial");
        font.Size = Size;
        font.Color = WindowTextColor;
        return font;
    }
};

// The mail-merge data source: the connected data file, its records, the selection, the filtered and sorted
// record list, and the placeholders that text fields and variable texts show.
class TSeriendruckInfo : public TSDSettings, public TMergeValueSource {
public:
    TSeriendruckInfo() = default;
    ~TSeriendruckInfo() override = default;
    TSeriendruckInfo(const TSeriendruckInfo&) = delete;
    TSeriendruckInfo& operator=(const TSeriendruckInfo&) = delete;

    // Back to the state at creation.
    void Reset();

    // The section by the current file version; a section without a data source changes nothing but FileType.
    void Read(TReader& Reader);
    // The section in the current form; the unselected records are listed from the loaded rows.
    void Write(TWriter& Writer) const;

    // --- the source and its fields -----------------------------------------------------------------
    void SetDefault();
    void ClearOptions();
    void ClearFixInfos();
    void ClearValues();
    // Disconnects the source; sort keys and conditions are cleared as well.
    void Trennen();
    void CreateNewFields(const QStringList& Names);
    void AppendField(const QString& Name);
    void DeleteField(int Index);
    bool IsOpen() const { return !FieldInfos.isEmpty(); }
    int FieldCount() const { return int(FieldInfos.size()); }
    // Compared without regard to the case of A to Z; -1 when no field has the name.
    int FindFieldNo(QStringView Name) const;
    // The names that are not empty.
    QStringList FillStrings() const;
    QString GetFieldName(int Index) const;
    void SetFieldName(int Index, const QString& Name);
    const TSDFieldInfo* GetFieldInfo(int Index) const;

    // --- the records --------------------------------------------------------------------------------
    TDynStringTabs FieldValues;
    int RecordCount() const { return FieldValues.RowCount(); }
    // Whether a record is printed; the selection is kept by the hash id of the record's text.
    bool Selected(int Row) const { return FieldValues.Selected(Row); }
    void SetSelected(int Row, bool Value) { FieldValues.SetSelected(Row, Value); }
    void Append();
    void InsertRecord(int Index);
    void DeleteRecord(int Index);
    // The record deleted last back at Index as it was (no copy of its values is made); read from the file, it is
    // that line of the file again. RecordNo becomes Index. False when the rows were read or rebuilt since.
    bool RestoreRecord(int Index);
    // The cell through its field's text part, prefix and suffix; "??? R=%d, F=%d ???" outside the table.
    QString GetFieldValue(int Record, int Field) const;
    // Stored trimmed of blanks when both indexes lie inside the table.
    void SetFieldValue(int Record, int Field, const QString& Value);
    bool HasUnselected() const;

    // --- loading and saving -------------------------------------------------------------------------
    // Reads FileName; False with LastError sdeNoFile and LastProblem telling why. The rows stay on failure.
    bool ImportTextFile();
    // Lines of the import wizard: an own data file when separated by TAB without delimiter, else a text source.
    void ImportTextBuffer(const QStringList& Lines);
    void ImportTextBuffer(const TDataFileLines& Lines);
    void ImportDataBuffer(const QStringList& Lines);
    // Loads the rows of the source a layout names; on failure disconnects but keeps what the layout said.
    bool LoadValues();
    // Writes the rows of an own data file back when they were changed. A file that was read keeps its encoding, its
    // mark and line ends and every line the user did not change; one the program makes is written in Windows-1252
    // (UTF-8 where that cannot hold it) with CR LF. Before the first rewrite of a file since it was connected or
    // loaded, the file is kept beside it as FileName + ".fwbak". False when the file was not written, the file as
    // it was; SaveFailure() then says why in German.
    // A file changed since its rows were read (another program wrote it) is never written: False, with
    // SaveChangedOutside() true. The caller then reads it again or saves the rows elsewhere.
    bool SaveValues();
    const QString& SaveFailure() const { return FSaveFailure; }
    // The file no longer holds what the rows were read from or written to: another program wrote, moved or deleted
    // it. False for a source whose rows came from no file.
    bool ChangedOutside() const;
    bool SaveChangedOutside() const { return FSaveChangedOutside; }
    // The rows written as a new file in the program's own form, which becomes the source's file; False (with
    // SaveFailure) when it was not written, the source as it was.
    bool SaveValuesAs(const QString& NewFileName);
    // The rows read anew from the file, the edits since (of records and fields) dropped; the records unselected
    // here stay unselected, and the current record stays current as far as the file reaches.
    bool ReadAgain();
    // True for an own data file (TAB, no delimiter, names in the first line) whose lines hold no more values than
    // there are fields, each where its names line says: only such a file is edited and written back, so that saving
    // keeps every value it held.
    bool CanWriteBack() const;
    // The fields that the names line of the file read last does not name: their columns were removed, renamed or
    // replaced outside. Their values stay empty; every other field is read from the column its name heads, wherever
    // that stands. (A names line that names none of the fields names the columns otherwise, and they are read where
    // they stand.)
    const QStringList& MissingFields() const { return FMissingFields; }
    SD_Error LastError() const { return FLastError; }
    TDataFileProblem LastProblem() const { return FLastProblem; }
    bool MustSave = false;

    // --- record position and the filtered list ------------------------------------------------------
    int RecordNo() const { return FRecordNo; }
    // Clamped to the rows; -1 without rows.
    void SetRecordNo(int Value);
    // The position in the filtered list; RecordNo while that list is empty.
    int FilteredNo() const { return filteredSize() == 0 ? FRecordNo : FFilteredNo; }
    void SetFilteredNo(int Value) { FFilteredNo = Value; }
    int FilteredCount() const;
    // The row index at that position of the filtered list; -1 outside it.
    int GetFiltered(int Position) const;
    void SetUseFilter(bool Value);
    void SetUseSelected(bool Value);
    // Rebuilds the filtered list: selection, conditions, sort keys; then places FilteredNo.
    void GetFilteredRecords();
    void SyncFiltered();
    // The other way round: RecordNo becomes the row of the record shown, when one is, so that the next rebuild of
    // the list keeps it current where it stays in the list.
    void SyncRecordNo();
    // The record of that row becomes current when it is in the filtered list.
    bool MoveTo(int Row);
    bool IsFirstFiltered() const;
    bool IsLastFiltered() const;
    bool IsFirstRecord() const { return FRecordNo == 0; }
    bool IsLastRecord() const { return FRecordNo + 1 == RecordCount(); }
    // One condition on one value.
    static bool TestCondition(const QString& Value, const QString& Part, SD_CompType Type, bool CaseIg,
                              const QString& CompValue);
    int CompareRows(int RowA, int RowB, int Field) const;
    int SortCompare(int RowA, int RowB) const;
    // The widest shown value of a field, over all rows or the filtered ones; 0 when there are none. With a
    // Limit above 0 the measuring stops at the first value that wide (callers that cap the width at it).
    int GetMaxColWidth(const std::function<int(const QString&)>& TextWidth, int Field, bool Filtered,
                       int Limit = 0) const;
    // The same for every field at once (or only OnlyField), in one pass over the rows. With a ShownLength above 0
    // only the first ShownLength characters of each shown value are measured.
    QList<int> GetMaxColWidths(const std::function<int(int Field, const QString& Text)>& TextWidth, bool Filtered,
                               int Limit = 0, int OnlyField = -1, qsizetype ShownLength = 0) const;

    // --- placeholders -------------------------------------------------------------------------------
    bool EditMode() const override { return FEditMode; }
    void SetEditMode(bool Value) { FEditMode = Value; }
    bool IsPrinting() const override { return FIsPrinting; }
    void SetIsPrinting(bool Value) { FIsPrinting = Value; }
    SD_ValueError GetFieldValue(const QString& Name, QString& Value) const override;
    QString GetText(const QString& Text) const override;
    QString GetValue(const QString& Name) const override;
    // The shown value of a field in row RecordNo.
    QString GetValue(int Field) const;
    QString GetOutText(const QString& Text) const;
    // Every »Name« replaced by the row's value; the text unchanged without rows or for a row below 0.
    QString GetValues(const QString& Text, int Row) const;
    QString ValueOfName(const QString& Name) const;
    QString GetRecordValue(int Row, QStringView Name) const;
    QString GetFilteredHintStr(int Position) const;
    // The picture a field of the current record names; a null image when there is none or it cannot be read.
    QImage GetBitmap(const QString& Name, const QString& Folder) const;
    // Replaces the picture only when the new one could be read.
    bool LoadBitmap(const QString& Name, const QString& Folder, QImage& Bitmap) const;

    int GetUmsOrientation() const;
    static QString GetDataSourceFilter();

    // Lines split as the import splits them (the import wizard's helpers).
    static QStringList SplitSeparated(const QString& Line, QChar Separator, QChar Delimiter);
    // 0 for no lines, else 1 plus the separators outside delimiters in the first line.
    static int CountSeparatedFields(const QStringList& Lines, QChar Separator, QChar Delimiter);
    static int CountSeparatedFields(const TDataFileLines& Lines, QChar Separator, QChar Delimiter);
    // Pieces ending at the given 1-based inclusive positions, and the rest of the line.
    static QStringList SplitAtPositions(const QString& Line, const QList<int>& EndPositions);

private:
    // The source part of a layout whose data file could not be loaded.
    struct TKeptSource {
        SD_FileType FileType = sdft_None;
        bool NamesFirst = true;
        QList<TSDFieldInfo> FieldInfos;
        SD_FileKind FileKind = sdfk_Var;
        QChar Separator;
        QChar Delimiter;
        QList<int32_t> Unselected;
    };

    // Which record of the file each row was read from, so that saving writes back every line the user did not
    // change as it stands. The records of a file are its lines after the names line that are not blank.
    struct TFileRecords {
        bool Known = false; // the rows came from FileName
        // Per row its record (-1: added since); none while the rows are the file's records in their order.
        std::optional<std::vector<int32_t>> Rows;
        std::vector<int32_t> Dropped; // the records of rows deleted since
        int32_t LastDropped = -1;     // the record of the row deleted last
        TDataFileStamp Stamp;         // what the file held when the rows were read from it or written to it
        QString LineEnd;              // the file's, which a file written anew keeps
        QList<TSDFieldInfo> Fields;   // the fields then
    };
    using TCells = QList<std::pair<int, int>>;

    void readFieldLayout(TReader& Reader);
    static void writeFieldLayout(TWriter& Writer, bool NamesFirst, const QList<TSDFieldInfo>& Fields, SD_FileKind Kind,
                                 QChar Separator, QChar Delimiter);
    void readConditions(TReader& Reader);
    void writeConditions(TWriter& Writer) const;
    // Line(i, View) gives line i, false past the last; Consumed(i) tells that lines before i are done with.
    using TLineSource = std::function<bool(qsizetype, QStringView&)>;
    void importLines(const TLineSource& Line, const std::function<void(qsizetype)>& Consumed);
    void importLines(const QStringList& Lines);
    void importQuotedFile(TDataFileReader& Reader);
    // The file's column of each field by the names line (filling FMissingFields and FColumnsMoved); empty while the
    // columns stand where the fields are, or when a field cannot be found.
    std::vector<int> columnsByName(const std::vector<QStringView>& Names);
    void splitFixed(QStringView Line, std::vector<QStringView>& Values) const;
    void removeFields();
    // The lines of the data file: the field names, and a row's values (cells that would split the line are
    // flattened, and their places added to Flattened).
    QString namesLine() const;
    QString rowLine(int Row, TCells& Flattened) const;
    // Whether a line of the file holds exactly the field names (blanks around them aside) or a row's values.
    bool namesAreLine(QStringView Line) const;
    // The fields were named, added or removed here since the rows were read or written.
    bool fieldsChangedHere() const;
    bool rowIsLine(int Row, QStringView Line) const;
    // FileName written back as it was read, every line the user did not change as it stands, and which records the
    // rows now are; false when the rows did not come from that file or it cannot be read again.
    bool rewrittenFile(TDataFileRewrite& File, QByteArray& Bytes, TFileRecords& Records, TCells& Flattened) const;
    // Writes Bytes as FileName, after keeping the file as it was beside it the first time.
    bool writeFile(const QByteArray& Bytes);
    // After a write: flattened cells hold what the file holds, the rows are its records.
    void written(const QByteArray& Bytes, TFileRecords Records, const TCells& Flattened);
    // The rows' records get a list of their own before rows are added or deleted.
    std::vector<int32_t>& rowRecords();
    // The file in the program's own form: the names, then the rows, in Windows-1252 (UTF-8 when that cannot hold
    // them) with CR LF.
    QByteArray newFile(TCells& Flattened) const;

    // Builds the filtered list when rows were added, inserted, deleted or changed since it was built; a position
    // already taken stays as far as the list reaches. The counts and lookups of the list call it first.
    void ensureFiltered() const;
    void rowsChanged() { FFilteredStale = true; }

    // The filtered list: every row in table order while FFilteredAll, else the rows in FFiltered.
    int filteredSize() const { return FFilteredAll ? RecordCount() : int(FFiltered.size()); }
    int filteredAt(int Position) const { return FFilteredAll ? Position : FFiltered.at(Position); }
    int filteredIndexOf(int Row) const
    {
        if (FFilteredAll)
            return Row >= 0 && Row < RecordCount() ? Row : -1;
        return int(FFiltered.indexOf(Row));
    }

    // The row deleted last, to be put back.
    TDynStringTabs::TTakenRow FDeletedRow;
    QList<int> FFiltered;
    bool FFilteredAll = false;
    int FFilteredNo = -1;
    bool FFilteredStale = true;
    TFileRecords FRecords;
    // The most values a line of the loaded file held, its names line included.
    qsizetype FFileColumns = 0;
    // The file as it was before this program's first rewrite is kept.
    bool FBackupDone = false;
    QString FSaveFailure;
    bool FSaveChangedOutside = false;
    QStringList FMissingFields;
    // The columns of the file read last stand elsewhere than the fields: the rows cannot be written back into it.
    bool FColumnsMoved = false;
    int FFilteredRows = 0; // the row count the list was built for
    int FRecordNo = -1;
    bool FEditMode = true;
    bool FIsPrinting = false;
    SD_Error FLastError = sdeNoError;
    TDataFileProblem FLastProblem = TDataFileProblem::dfpNone;
    // Hash ids of unselected records in the order the layout listed them.
    QList<int32_t> FUnselectedAsRead;
    // Written back until a source is connected or disconnected, so that saving such a layout loses nothing.
    std::optional<TKeptSource> FKept;
};

// The comparisons of filter and sort follow this locale; German until set (tests set others).
void SetMailMergeLocale(const QLocale& Locale);
QLocale MailMergeLocale();
// A number as filters and sorts read it: sign, digits, the decimal separator of the regional settings, exponent;
// no thousands separator. Blanks around it are allowed.
std::optional<double> ReadMailMergeNumber(QStringView Text);

// The program's mail-merge data source: a plain instance unless the program installs its own. Either is
// registered as the source that variables and text fields read.
TSeriendruckInfo& GetSeriendruckInfo();
void SetSeriendruckInfo(TSeriendruckInfo* Info);
