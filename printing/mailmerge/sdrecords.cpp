// The data source's fields and records: connecting, importing data files, loading, saving and splitting lines.
#include "printing/mailmerge/seriendruckinfo.h"

#include "foundation/errors.h"
#include "platform/codepage.h"
#include "platform/safesave.h"
#include "printing/textpart.h"

#include <QChar>
#include <QFile>
#include <QHash>
#include <QFileInfo>

#include <algorithm>
#include <deque>
#include <numeric>
#include <limits>
#include <vector>

namespace {

bool splitsRecord(QChar C)
{
    return C == u'\t' || C == u'\r' || C == u'\n';
}

// Values of an own data file hold no TAB or line end: they would split the value or the record.
QString flattenedForFile(const QString& Value)
{
    if (std::none_of(Value.begin(), Value.end(), splitsRecord))
        return Value;
    QString out = Value;
    for (QChar& c : out)
        if (splitsRecord(c))
            c = u' ';
    return out;
}

bool isBlankLine(QStringView Line)
{
    return std::all_of(Line.begin(), Line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace

QString TSDFieldInfo::ChangeValue(const QString& Value) const
{
    const QString value = Textteil.isEmpty() ? Value : ExpandTextPart(Value, Textteil);
    if (Praefix.isEmpty() && Suffix.isEmpty())
        return value;
    return Praefix + value + Suffix;
}

void TSeriendruckInfo::SetDefault()
{
    FileKind = sdfk_Var;
    Separator = QChar(9);
    Delimiter = QChar(0);
    NamesFirst = true;
}

void TSeriendruckInfo::ClearOptions()
{
    SortFldIdx1 = -1;
    SortFldIdx2 = -1;
    for (TSDCondition& c : Conditions)
        c.FldIdx = -1;
}

void TSeriendruckInfo::ClearFixInfos()
{
    for (TSDFieldInfo& info : FieldInfos) {
        info.FieldPos = 0;
        info.FieldLen = 0;
    }
}

void TSeriendruckInfo::ClearValues()
{
    rowsChanged();
    FieldValues.Clear();
    FFiltered.clear();
    FFilteredAll = false;
    FRecordNo = -1;
    FFilteredNo = -1;
    FRecords = {};
    FMissingFields.clear();
    FColumnsMoved = false;
}

void TSeriendruckInfo::removeFields()
{
    FieldInfos.clear();
    FieldValues.SetColCount(0);
}

void TSeriendruckInfo::Trennen()
{
    FKept.reset();
    ClearFixInfos();
    ClearValues();
    ClearOptions();
    removeFields();
    FileType = sdft_None;
}

void TSeriendruckInfo::CreateNewFields(const QStringList& Names)
{
    FKept.reset();
    ClearValues();
    FieldInfos.clear();
    FFileColumns = 0;
    FBackupDone = false;
    for (int i = 0; i < Names.size(); ++i) {
        TSDFieldInfo info;
        info.FieldName = Names.at(i);
        info.FieldIdx = i;
        FieldInfos.append(info);
    }
    FieldValues.SetColCount(int(Names.size()));
    FileType = sdft_Data;
}

void TSeriendruckInfo::AppendField(const QString& Name)
{
    rowsChanged();
    TSDFieldInfo info;
    info.FieldName = Name;
    info.FieldIdx = FieldCount();
    FieldInfos.append(info);
    FieldValues.ColAppend();
}

void TSeriendruckInfo::DeleteField(int Index)
{
    rowsChanged();
    if (Index < 0 || Index >= FieldCount())
        return;
    FieldValues.ColDelete(Index);
    FieldInfos.removeAt(Index);
    // The user took the column out: the file no longer keeps it.
    if (FFileColumns > Index)
        --FFileColumns;
}

int TSeriendruckInfo::FindFieldNo(QStringView Name) const
{
    // Placeholders look their field up for every record: lengths first, then letters folded only from A to Z.
    const auto foldAscii = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (int i = 0; i < FieldCount(); ++i) {
        const QString& name = FieldInfos.at(i).FieldName;
        if (name.size() != Name.size())
            continue;
        qsizetype k = 0;
        while (k < Name.size() && foldAscii(name.at(k).unicode()) == foldAscii(Name.at(k).unicode()))
            ++k;
        if (k == Name.size())
            return i;
    }
    return -1;
}

QStringList TSeriendruckInfo::FillStrings() const
{
    QStringList names;
    for (const TSDFieldInfo& info : FieldInfos)
        if (!info.FieldName.isEmpty())
            names.append(info.FieldName);
    return names;
}

QString TSeriendruckInfo::GetFieldName(int Index) const
{
    return Index >= 0 && Index < FieldCount() ? FieldInfos.at(Index).FieldName : QString();
}

void TSeriendruckInfo::SetFieldName(int Index, const QString& Name)
{
    if (Index >= 0 && Index < FieldCount())
        FieldInfos[Index].FieldName = Name;
}

const TSDFieldInfo* TSeriendruckInfo::GetFieldInfo(int Index) const
{
    return Index >= 0 && Index < FieldCount() ? &FieldInfos.at(Index) : nullptr;
}

std::vector<int32_t>& TSeriendruckInfo::rowRecords()
{
    if (!FRecords.Rows) {
        FRecords.Rows.emplace(size_t(RecordCount()));
        std::iota(FRecords.Rows->begin(), FRecords.Rows->end(), 0);
    }
    return *FRecords.Rows;
}

void TSeriendruckInfo::Append()
{
    rowsChanged();
    std::vector<int32_t>& records = rowRecords();
    FieldValues.RowAppend();
    records.push_back(-1);
    FRecordNo = RecordCount() - 1;
}

void TSeriendruckInfo::InsertRecord(int Index)
{
    rowsChanged();
    std::vector<int32_t>& records = rowRecords();
    FieldValues.RowInsert(Index);
    records.insert(records.begin() + Index, -1);
    FRecordNo = Index;
}

void TSeriendruckInfo::DeleteRecord(int Index)
{
    rowsChanged();
    std::vector<int32_t>& records = rowRecords();
    FDeletedRow = FieldValues.RowTake(Index);
    FRecords.LastDropped = records[size_t(Index)];
    if (records[size_t(Index)] >= 0)
        FRecords.Dropped.push_back(records[size_t(Index)]);
    records.erase(records.begin() + Index);
    if (Index >= RecordCount())
        FRecordNo = RecordCount() - 1;
}

bool TSeriendruckInfo::RestoreRecord(int Index)
{
    if (Index < 0 || Index > RecordCount())
        return false;
    std::vector<int32_t>& records = rowRecords();
    if (!FieldValues.RowPutBack(Index, FDeletedRow))
        return false;
    FDeletedRow = {};
    rowsChanged();
    // Its line is kept again, not written anew; a row read since is one no file holds.
    int32_t record = -1;
    if (FRecords.LastDropped >= 0 && !FRecords.Dropped.empty() && FRecords.Dropped.back() == FRecords.LastDropped) {
        record = FRecords.LastDropped;
        FRecords.Dropped.pop_back();
    }
    FRecords.LastDropped = -1;
    records.insert(records.begin() + Index, record);
    FRecordNo = Index;
    return true;
}

QString TSeriendruckInfo::GetFieldValue(int Record, int Field) const
{
    if (Record < 0 || Record >= RecordCount() || Field < 0 || Field >= FieldCount())
        return QStringLiteral("??? R=%1, F=%2 ???").arg(Record).arg(Field);
    return FieldInfos.at(Field).ChangeValue(FieldValues.GetValue(Field, Record));
}

void TSeriendruckInfo::SetFieldValue(int Record, int Field, const QString& Value)
{
    if (Record >= 0 && Record < RecordCount() && Field >= 0 && Field < FieldValues.ColCount()) {
        FieldValues.SetValue(Field, Record, Value.trimmed());
        rowsChanged();
    }
}

bool TSeriendruckInfo::HasUnselected() const
{
    for (int i = 0; i < RecordCount(); ++i)
        if (!FieldValues.Selected(i))
            return true;
    return false;
}

void TSeriendruckInfo::SetRecordNo(int Value)
{
    FRecordNo = std::clamp(Value, 0, std::max(RecordCount() - 1, 0));
    if (RecordCount() == 0)
        FRecordNo = -1;
}

// --- splitting -------------------------------------------------------------------------------------

QStringList TSeriendruckInfo::SplitSeparated(const QString& Line, QChar Separator, QChar Delimiter)
{
    std::vector<QChar> scratch;
    std::vector<QStringView> views;
    SplitSeparatedValues(Line, Separator, Delimiter, scratch, views);
    QStringList values;
    values.reserve(qsizetype(views.size()));
    for (const QStringView value : views)
        values.append(value.toString());
    return values;
}

namespace {

template <typename Lines_>
int countSeparatedFields(const Lines_& Lines, QChar Separator, QChar Delimiter)
{
    // The widest record decides: a file whose first line is short still keeps every column of the others.
    int widest = 0;
    std::vector<QChar> scratch;
    std::vector<QStringView> values;
    qsizetype openToEnd = Lines.size();
    const auto lineAt = [&Lines](qsizetype i, QStringView& View) {
        if (i >= Lines.size())
            return false;
        View = Lines.at(i);
        return true;
    };
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const qsizetype last = RecordLastLine(lineAt, i, Separator, Delimiter, openToEnd);
        int separators = 0;
        bool inside = false;
        for (qsizetype k = i; k <= last; ++k)
            inside = EndsInsideQuotes(Lines.at(k), Separator, Delimiter, inside, &separators);
        // A quoted value that never closes is read as plain text, its separators included.
        const qsizetype fields =
            inside ? SplitSeparatedValues(Lines.at(i), Separator, Delimiter, scratch, values, 0) : separators + 1;
        widest = std::max(widest, int(std::min<qsizetype>(fields, std::numeric_limits<int>::max())));
        i = last;
    }
    return widest;
}

} // namespace

int TSeriendruckInfo::CountSeparatedFields(const QStringList& Lines, QChar Separator, QChar Delimiter)
{
    return countSeparatedFields(Lines, Separator, Delimiter);
}

int TSeriendruckInfo::CountSeparatedFields(const TDataFileLines& Lines, QChar Separator, QChar Delimiter)
{
    return countSeparatedFields(Lines, Separator, Delimiter);
}

QStringList TSeriendruckInfo::SplitAtPositions(const QString& Line, const QList<int>& EndPositions)
{
    QStringList pieces;
    qsizetype from = 0;
    for (const int end : EndPositions) {
        const qsizetype to = std::clamp<qsizetype>(end, from, Line.size());
        pieces.append(Line.mid(from, to - from));
        from = to;
    }
    pieces.append(Line.mid(from));
    return pieces;
}

void TSeriendruckInfo::splitFixed(QStringView Line, std::vector<QStringView>& Values) const
{
    Values.clear();
    for (const TSDFieldInfo& info : FieldInfos) {
        if (info.FieldPos < 1 || info.FieldLen <= 0 || info.FieldPos > Line.size())
            Values.emplace_back();
        else
            Values.push_back(Line.mid(info.FieldPos - 1, info.FieldLen).trimmed());
    }
}

// --- importing -------------------------------------------------------------------------------------

void TSeriendruckInfo::importLines(const TLineSource& Line, const std::function<void(qsizetype)>& Consumed)
{
    rowsChanged();
    FieldValues.Clear();
    FFiltered.clear();
    FFilteredAll = false;
    FRecords = {};
    FMissingFields.clear();
    FColumnsMoved = false;
    const bool joinQuoted = FileKind == sdfk_Var && !Delimiter.isNull();
    bool namesPending = NamesFirst;
    qsizetype fileColumns = 0;
    QString joined;
    std::vector<QChar> scratch;
    std::vector<QStringView> values;
    values.reserve(size_t(FieldCount()));
    // The file's column of each field, when the names line shows that columns moved; empty while they stand where
    // the fields are.
    std::vector<int> columnOf;
    qsizetype columnsRead = FieldCount();
    qsizetype namedColumns = -1; // the names the names line holds
    std::vector<QStringView> placed;
    qsizetype openToEnd = std::numeric_limits<qsizetype>::max();
    QStringView line;
    for (qsizetype i = 0; Line(i, line); ++i) {
        // A line end inside a quoted value belongs to the value (an address cell of two lines).
        if (joinQuoted) {
            const qsizetype last = RecordLastLine(Line, i, Separator, Delimiter, openToEnd);
            Line(i, line);
            if (last > i) {
                joined = line.toString();
                while (i < last) {
                    Line(++i, line);
                    joined += u'\n';
                    joined += line;
                }
                line = joined;
            }
        }
        if (Consumed)
            Consumed(i);
        if (isBlankLine(line))
            continue;
        // Values beyond the fields are counted, not kept: the row drops them.
        if (namesPending) {
            namesPending = false;
            if (FileKind == sdfk_Var) {
                fileColumns = std::max(
                    fileColumns, SplitSeparatedValues(line, Separator, Delimiter, scratch, values, MaxDataFileFields));
                namedColumns = qsizetype(values.size());
                columnOf = columnsByName(values);
                if (!columnOf.empty())
                    columnsRead = *std::max_element(columnOf.begin(), columnOf.end()) + 1;
            }
            continue;
        }
        if (FileKind == sdfk_Fix)
            splitFixed(line, values);
        else
            fileColumns =
                std::max(fileColumns, SplitSeparatedValues(line, Separator, Delimiter, scratch, values, columnsRead));
        if (!columnOf.empty()) {
            placed.assign(columnOf.size(), QStringView());
            for (size_t f = 0; f < columnOf.size(); ++f)
                if (size_t(columnOf[f]) < values.size())
                    placed[f] = values[size_t(columnOf[f])];
            std::swap(values, placed);
        }
        // A record without any value would print a blank card.
        if (std::all_of(values.cbegin(), values.cend(), [](QStringView v) { return isBlankLine(v); }))
            continue;
        FieldValues.RowAppend(values);
        if (!Unselected.isEmpty()
            && std::binary_search(Unselected.begin(), Unselected.end(),
                                  TDynStringTabs::HashOf(values, FieldValues.ColCount())))
            FieldValues.SetSelected(RecordCount() - 1, false);
    }
    // A field beyond the names read from its own column is missing when no line reaches that column.
    for (qsizetype f = std::max<qsizetype>(namedColumns, 0); namedColumns >= 0 && f < FieldCount(); ++f)
        if ((columnOf.empty() || columnOf[size_t(f)] == f) && f >= fileColumns)
            FMissingFields.append(FieldInfos.at(int(f)).FieldName);
    FFileColumns = fileColumns;
    FBackupDone = false;
    FRecordNo = RecordCount() > 0 ? 0 : -1;
    GetFilteredRecords();
}

std::vector<int> TSeriendruckInfo::columnsByName(const std::vector<QStringView>& Names)
{
    // Names are compared as placeholders find their fields: blanks around them aside, A to Z as a to z.
    const auto key = [](QStringView Name) {
        QString folded = Name.trimmed().toString();
        for (QChar& c : folded)
            if (c >= u'A' && c <= u'Z')
                c = QChar(c.unicode() + 32);
        return folded;
    };
    const int fields = FieldCount();
    const int named = int(Names.size());
    // The columns of each name in order: a name the line holds twice gives its first column to the first field of
    // that name, its second to the second.
    QHash<QString, std::vector<int>> columnsOfName;
    std::vector<bool> unnamed(size_t(named), false);
    for (int i = 0; i < named; ++i) {
        const QString name = key(Names[size_t(i)]);
        if (name.isEmpty())
            unnamed[size_t(i)] = true;
        else
            columnsOfName[name].push_back(i);
    }
    std::vector<int> columnOf(size_t(fields), -1);
    std::vector<bool> taken(size_t(named), false);
    QHash<QString, size_t> usedOfName;
    bool anyFound = false;
    for (int f = 0; f < fields; ++f) {
        const QString name = key(FieldInfos.at(f).FieldName);
        const auto columns = columnsOfName.constFind(name);
        if (name.isEmpty() || columns == columnsOfName.cend())
            continue;
        size_t& used = usedOfName[name];
        if (used < columns->size()) {
            columnOf[size_t(f)] = (*columns)[used++];
            taken[size_t(columnOf[size_t(f)])] = true;
            anyFound = true;
        }
    }
    // A line that names none of the fields names its columns otherwise than the layout does (the fields were named
    // anew in the import wizard): the columns are read where they stand.
    if (!anyFound)
        return {};
    // A field the line does not name is read from a column of its own that has no name (the line is shorter than
    // the records, or leaves the name out); else it is missing: its column was removed, renamed or replaced, and
    // another column in its place would print other values under its name.
    for (int f = 0; f < fields; ++f) {
        if (columnOf[size_t(f)] >= 0)
            continue;
        if (f >= named || (unnamed[size_t(f)] && !taken[size_t(f)]))
            columnOf[size_t(f)] = f;
        else
            FMissingFields.append(FieldInfos.at(f).FieldName);
    }
    bool inPlace = FMissingFields.isEmpty();
    for (int f = 0; f < fields && inPlace; ++f)
        inPlace = columnOf[size_t(f)] == f;
    if (inPlace)
        return {};
    FColumnsMoved = true;
    return columnOf;
}

void TSeriendruckInfo::importLines(const QStringList& Lines)
{
    importLines(
        [&Lines](qsizetype i, QStringView& View) {
            if (i >= Lines.size())
                return false;
            View = Lines.at(i);
            return true;
        },
        {});
}

bool TSeriendruckInfo::ImportTextFile()
{
    FLastError = sdeNoError;
    FLastProblem = TDataFileProblem::dfpNone;
    TDataFileReader reader;
    const TDataFileProblem problem = reader.Open(FileName);
    if (problem != TDataFileProblem::dfpNone) {
        FLastError = sdeNoFile;
        FLastProblem = problem;
        return false;
    }
    FKept.reset();
    FieldValues.Clear();
    FieldValues.SetColCount(FieldCount());
    // The file is read a piece at a time. Without a delimiter each line is a record, read into one reused string.
    if (FileKind == sdfk_Fix || Delimiter.isNull()) {
        QString current;
        qsizetype read = 0;
        importLines(
            [&](qsizetype i, QStringView& View) {
                if (i == read) {
                    if (!reader.Next(current))
                        return false;
                    ++read;
                }
                View = current;
                return i + 1 == read;
            },
            {});
    } else {
        importQuotedFile(reader);
    }
    if (reader.Problem() != TDataFileProblem::dfpNone) {
        ClearValues();
        FLastError = sdeNoFile;
        FLastProblem = reader.Problem();
        return false;
    }
    FRecords.Known = true;
    FRecords.Stamp = reader.Stamp();
    FRecords.LineEnd = reader.LineEnd();
    FRecords.Fields = FieldInfos;
    return true;
}

void TSeriendruckInfo::importQuotedFile(TDataFileReader& Reader)
{
    // Only lines of a record still open are held, and their strings are reused.
    std::deque<QString> pending;
    qsizetype first = 0;
    std::vector<QString> spare;
    importLines(
        [&](qsizetype i, QStringView& View) {
            while (first + qsizetype(pending.size()) <= i) {
                QString line;
                if (!spare.empty()) {
                    line = std::move(spare.back());
                    spare.pop_back();
                }
                if (!Reader.Next(line))
                    return false;
                pending.push_back(std::move(line));
            }
            View = pending[size_t(i - first)];
            return true;
        },
        [&](qsizetype Done) {
            // Lines before Done are no longer asked for; the current one stays until the next is read.
            while (first < Done && !pending.empty()) {
                spare.push_back(std::move(pending.front()));
                pending.pop_front();
                ++first;
            }
        });
}

namespace {

// An imported text file is the program's own data file when it is TAB-separated without delimiters and its first
// line names the fields; without a names line the first line is a record, and written back the names would become
// one.
SD_FileType importedTextType(const TSDSettings& Settings)
{
    return Settings.FileKind == sdfk_Var && Settings.Separator == QChar(9) && Settings.Delimiter.isNull()
                   && Settings.NamesFirst
               ? sdft_Data
               : sdft_Text;
}

} // namespace

void TSeriendruckInfo::ImportTextBuffer(const QStringList& Lines)
{
    FKept.reset();
    FieldValues.Clear();
    FieldValues.SetColCount(FieldCount());
    importLines(Lines);
    FileType = importedTextType(*this);
}

void TSeriendruckInfo::ImportTextBuffer(const TDataFileLines& Lines)
{
    FKept.reset();
    FieldValues.Clear();
    FieldValues.SetColCount(FieldCount());
    importLines(
        [&Lines](qsizetype i, QStringView& View) {
            if (i >= Lines.size())
                return false;
            View = Lines.at(i);
            return true;
        },
        {});
    // The wizard's lines are those of FileName.
    FRecords.Known = true;
    FRecords.Stamp = Lines.Stamp();
    FRecords.LineEnd = Lines.LineEnd();
    FRecords.Fields = FieldInfos;
    FileType = importedTextType(*this);
}

void TSeriendruckInfo::ImportDataBuffer(const QStringList& Lines)
{
    FKept.reset();
    FieldValues.Clear();
    FieldValues.SetColCount(FieldCount());
    importLines(Lines);
    FileType = sdft_Data;
}

bool TSeriendruckInfo::LoadValues()
{
    bool loaded = false;
    switch (FileType) {
    case sdft_None: return true;
    case sdft_Data:
    case sdft_Text: loaded = ImportTextFile(); break;
    case sdft_Word:
        // Sources of a word processor are not read; the caller shows why.
        FLastError = sdeNoWordDS;
        break;
    }
    if (loaded)
        return true;
    TKeptSource kept;
    kept.FileType = FileType;
    kept.NamesFirst = NamesFirst;
    kept.FieldInfos = FieldInfos;
    kept.FileKind = FileKind;
    kept.Separator = Separator;
    kept.Delimiter = Delimiter;
    kept.Unselected = FUnselectedAsRead;
    ClearFixInfos();
    ClearValues();
    removeFields();
    FileType = sdft_None;
    FKept = kept;
    return false;
}

bool TSeriendruckInfo::CanWriteBack() const
{
    return FileType == sdft_Data && FileKind == sdfk_Var && Separator == QChar(9) && Delimiter.isNull() && NamesFirst
           && FFileColumns <= FieldCount() && !FColumnsMoved && FMissingFields.isEmpty();
}

QString TSeriendruckInfo::namesLine() const
{
    QStringList names;
    for (const TSDFieldInfo& info : FieldInfos)
        names.append(flattenedForFile(info.FieldName));
    return names.join(u'\t');
}

QString TSeriendruckInfo::rowLine(int Row, TCells& Flattened) const
{
    // Cells holding a TAB or a line end are stored with blanks.
    const QStringList values = FieldValues.RowValues(Row);
    qsizetype length = FieldCount();
    for (const QString& value : values)
        length += value.size();
    QString line;
    line.reserve(length);
    for (int c = 0; c < FieldCount(); ++c) {
        if (c > 0)
            line += u'\t';
        const QString value = values.value(c);
        const QString stored = flattenedForFile(value);
        if (!stored.isSharedWith(value))
            Flattened.append({Row, c});
        line += stored;
    }
    return line;
}

bool TSeriendruckInfo::namesAreLine(QStringView Line) const
{
    std::vector<QChar> scratch;
    std::vector<QStringView> values;
    if (SplitSeparatedValues(Line, QChar(9), QChar(), scratch, values, FieldCount()) > FieldCount())
        return false;
    for (int c = 0; c < FieldCount(); ++c)
        if ((size_t(c) < values.size() ? values[size_t(c)].trimmed() : QStringView()) != FieldInfos.at(c).FieldName)
            return false;
    return true;
}

bool TSeriendruckInfo::fieldsChangedHere() const
{
    if (FRecords.Fields.size() != FieldInfos.size())
        return true;
    for (qsizetype f = 0; f < FieldInfos.size(); ++f)
        if (FRecords.Fields.at(f).FieldName != FieldInfos.at(f).FieldName)
            return true;
    return false;
}

bool TSeriendruckInfo::rowIsLine(int Row, QStringView Line) const
{
    std::vector<QChar> scratch;
    std::vector<QStringView> values;
    if (SplitSeparatedValues(Line, QChar(9), QChar(), scratch, values, FieldCount()) > FieldCount())
        return false;
    for (int c = 0; c < FieldCount(); ++c)
        if (!FieldValues.ValueEquals(c, Row, size_t(c) < values.size() ? values[size_t(c)] : QStringView()))
            return false;
    return true;
}

bool TSeriendruckInfo::rewrittenFile(TDataFileRewrite& File, QByteArray& Bytes, TFileRecords& Records,
                                     TCells& Flattened) const
{
    if (!FRecords.Known || (FRecords.Rows && FRecords.Rows->size() != size_t(RecordCount())))
        return false;
    TDataFileRewrite& file = File;
    std::vector<int32_t> dropped = FRecords.Dropped;
    std::sort(dropped.begin(), dropped.end());
    // The file's lines in order: blank ones stay, the first other one holds the names, each after it a record.
    QString line;
    bool namesDone = false;
    int32_t record = 0;  // of the file read
    int32_t written = 0; // of the file written
    const auto names = [&] {
        // The names line is another program's as much as the user's: it changes only with the fields named, added
        // or removed here.
        if (file.AtEnd())
            file.Insert(namesLine());
        else if (!fieldsChangedHere() || (file.Current(line) && namesAreLine(line)))
            file.Keep();
        else
            file.Replace(namesLine());
        namesDone = true;
    };
    // On to the line of record Target (or past the last): the lines of deleted rows go, the others stay.
    const auto passTo = [&](int32_t Target) {
        while (!file.AtEnd() && (!namesDone || file.CurrentBlank() || record < Target)) {
            if (file.CurrentBlank()) {
                file.Keep();
            } else if (!namesDone) {
                names();
            } else if (std::binary_search(dropped.begin(), dropped.end(), record)) {
                file.Drop();
                ++record;
            } else {
                file.Keep();
                ++record;
                ++written;
            }
        }
    };
    // A row without any value is no record: its line reads back as none.
    std::vector<int32_t> rows(size_t(RecordCount()), -1);
    for (int r = 0; r < RecordCount(); ++r) {
        const int32_t from = FRecords.Rows ? (*FRecords.Rows)[size_t(r)] : r;
        if (from >= record) {
            passTo(from);
            if (record == from && file.Current(line)) {
                ++record;
                if (rowIsLine(r, line)) {
                    file.Keep();
                    rows[size_t(r)] = written++;
                    continue;
                }
                line.clear();
                const QString changed = rowLine(r, Flattened);
                file.Replace(changed);
                if (!isBlankLine(changed))
                    rows[size_t(r)] = written++;
                continue;
            }
        }
        const QString added = rowLine(r, Flattened);
        if (isBlankLine(added))
            continue;
        if (!namesDone)
            names();
        file.Insert(added);
        rows[size_t(r)] = written++;
    }
    passTo(std::numeric_limits<int32_t>::max());
    if (!namesDone)
        names();
    Bytes = file.Result();
    Records = TFileRecords();
    Records.Known = true;
    // The rows are the new file's records in order unless a row went blank or a line no row stands on stayed.
    std::vector<int32_t> inOrder(rows.size());
    std::iota(inOrder.begin(), inOrder.end(), 0);
    if (rows != inOrder || written != RecordCount())
        Records.Rows = std::move(rows);
    return true;
}

QByteArray TSeriendruckInfo::newFile(TCells& Flattened) const
{
    // The line ends of the file read, so that its user's other programs read the new one alike.
    const QString end = FRecords.LineEnd.isEmpty() ? QStringLiteral("\r\n") : FRecords.LineEnd;
    QString text = namesLine() + end;
    for (int r = 0; r < RecordCount(); ++r)
        text += rowLine(r, Flattened) + end;
    // Windows-1252 where it holds every character, as older programs read it; else UTF-8, which reads back alike.
    return codepage::isAnsiRepresentable(text) ? codepage::toAnsi(text) : text.toUtf8();
}

bool TSeriendruckInfo::writeFile(const QByteArray& Bytes)
{
    // Not even a backup of a file that may not be written: the user is told, the file stays as it is.
    if (WriteProtected(FileName)) {
        FSaveFailure = errmsg::WriteProtectedReason(FileName);
        return false;
    }
    if (!FBackupDone && QFileInfo::exists(FileName)) {
        // The user's own file is kept as it was before this program first writes it.
        const QString backup = FileName + QStringLiteral(".fwbak");
        QFile::remove(backup);
        if (!QFile::copy(FileName, backup)) {
            // A copy cut short by a full disk stays behind otherwise.
            QFile::remove(backup);
            FSaveFailure = QStringLiteral("Die Sicherungskopie \"%1\" kann nicht angelegt werden: %2")
                               .arg(backup, errmsg::CreateFailureReason(QFileInfo(backup).absolutePath()));
            return false;
        }
    }
    if (const TSafeSaveResult result = SaveFileSafely(FileName, Bytes); result != TSafeSaveResult::ssOk) {
        FSaveFailure = errmsg::SaveFailureReason(result, FileName);
        return false;
    }
    return true;
}

void TSeriendruckInfo::written(const QByteArray& Bytes, TFileRecords Records, const TCells& Flattened)
{
    // Flattened cells now hold what the file holds, so that their hash ids match the next time it is read.
    for (const auto& [r, c] : Flattened)
        FieldValues.SetValue(c, r, flattenedForFile(FieldValues.GetValue(c, r)));
    Records.Stamp = DataFileStampOf(Bytes);
    Records.Fields = FieldInfos;
    if (Records.LineEnd.isEmpty())
        Records.LineEnd = FRecords.LineEnd;
    FRecords = std::move(Records);
    FBackupDone = true;
    FFileColumns = FieldCount();
    MustSave = false;
}

bool TSeriendruckInfo::SaveValues()
{
    FSaveFailure.clear();
    FSaveChangedOutside = false;
    if (!MustSave)
        return false;
    if (!CanWriteBack()) {
        FSaveFailure = QStringLiteral("Die Datei hat nicht die Form, in der das Programm sie zurückschreiben kann.");
        return false;
    }
    TDataFileRewrite file;
    const bool exists = QFileInfo::exists(FileName);
    const bool readable = exists && file.Open(FileName) == TDataFileProblem::dfpNone;
    // Another program wrote the file since its rows were read: rows written back now would land on lines that
    // moved, and what was written there would be lost. One that moved the file away would find a second copy at
    // the old place, differing from the one it moved.
    if (FRecords.Stamp.Known() && (!readable || file.Stamp() != FRecords.Stamp)) {
        FSaveChangedOutside = true;
        FSaveFailure = exists
                           ? QStringLiteral("Die Datei wurde seit dem Einlesen von einem anderen Programm geändert.")
                           : QStringLiteral("Die Datei wurde seit dem Einlesen verschoben, umbenannt oder gelöscht.");
        return false;
    }
    // A file that was read is written back as it was read; one the program makes has the program's own form.
    TCells flattened;
    QByteArray bytes;
    TFileRecords records;
    if (!readable || !rewrittenFile(file, bytes, records, flattened))
        bytes = newFile(flattened);
    if (!writeFile(bytes))
        return false;
    written(bytes, std::move(records), flattened);
    return true;
}

bool TSeriendruckInfo::ChangedOutside() const
{
    if (FileName.isEmpty() || !FRecords.Stamp.Known())
        return false;
    const QFileInfo info(FileName);
    return !info.exists() || info.size() != FRecords.Stamp.Size || DataFileStampOfFile(FileName) != FRecords.Stamp;
}

bool TSeriendruckInfo::SaveValuesAs(const QString& NewFileName)
{
    FSaveFailure.clear();
    FSaveChangedOutside = false;
    const QString oldName = FileName;
    const bool oldBackup = FBackupDone;
    FileName = NewFileName;
    // A file the user chose to replace is kept beside it, as any file the program writes over.
    FBackupDone = false;
    TCells flattened;
    const QByteArray bytes = newFile(flattened);
    if (!writeFile(bytes)) {
        FileName = oldName;
        FBackupDone = oldBackup;
        return false;
    }
    // The new file is the program's own data file.
    written(bytes, TFileRecords(), flattened);
    FileType = sdft_Data;
    FileKind = sdfk_Var;
    Separator = QChar(9);
    Delimiter = QChar();
    NamesFirst = true;
    return true;
}

bool TSeriendruckInfo::ReadAgain()
{
    // As a layout keeps them: the records unselected now are those unselected after the reading.
    QList<int32_t> unselected;
    for (int r = 0; r < RecordCount(); ++r)
        if (!FieldValues.Selected(r))
            unselected.append(FieldValues.HashID(r));
    std::sort(unselected.begin(), unselected.end());
    Unselected = unselected;
    const QList<TSDFieldInfo> fields = FieldInfos;
    if (FRecords.Stamp.Known())
        FieldInfos = FRecords.Fields;
    // The record shown stays shown, as far as the file still reaches.
    const int shown = FRecordNo;
    const bool read = ImportTextFile();
    // A file that cannot be opened leaves the rows, which keep their fields.
    if (!read && FieldValues.ColCount() != FieldCount())
        FieldInfos = fields;
    if (read) {
        MustSave = false;
        if (shown >= 0 && RecordCount() > 0) {
            SetRecordNo(shown);
            SyncFiltered();
        }
    }
    return read;
}

int TSeriendruckInfo::GetUmsOrientation() const
{
    switch (UmsEinzug) {
    case 0:
    case 1:
    case 2:
    case 9:
    case 10:
    case 11: return 0;
    default: return 1;
    }
}

QString TSeriendruckInfo::GetDataSourceFilter()
{
    return QStringLiteral(
        "Datenquellen (*.txt; *.csv)|*.txt;*.csv|Textdateien (*.txt)|*.txt|Text CSV (*.csv)|*.csv|Alle Dateien (*.*)|*.*");
}
