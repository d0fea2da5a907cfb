// Reading and writing the mail-merge section of layout files in its current and older forms; the program-wide
// data source.
#include "printing/mailmerge/seriendruckinfo.h"

#include "foundation/filer.h"
#include "foundation/filerhelpers.h"
#include "foundation/zentral.h"

#include <algorithm>

namespace {

// The least a stored field entry takes: one empty short string.
constexpr qint64 MinFieldEntryBytes = 2;

// Not owned: nothing here deletes it. While it is null, GetSeriendruckInfo hands out the plain
// instance instead.
TSeriendruckInfo* installedInfo = nullptr;

} // namespace

// The entry form of file version 35 and later. The order of the reads is the format, so it must
// match Write line for line; older versions never reach this method, as readFieldLayout reads
// their entries itself.
void TSDFieldInfo::Read(TReader& Reader)
{
    FieldName = Reader.ReadString();
    FieldIdx = Reader.ReadInteger();
    FieldPos = Reader.ReadInteger();
    FieldLen = Reader.ReadInteger();
    Textteil = Reader.ReadString();
    Praefix = Reader.ReadString();
    Suffix = Reader.ReadString();
}

void TSDFieldInfo::Write(TWriter& Writer) const
{
    Writer.WriteString(FieldName);
    Writer.WriteInteger(FieldIdx);
    Writer.WriteInteger(FieldPos);
    Writer.WriteInteger(FieldLen);
    Writer.WriteString(Textteil);
    Writer.WriteString(Praefix);
    Writer.WriteString(Suffix);
}

// Values follow one another in the stream without tags, so each branch here must consume exactly
// what the layout's version stored; one read too many or too few shifts everything after it.
void TSeriendruckInfo::Read(TReader& Reader)
{
    // A layout read connects its own source (or none): what an earlier layout kept is gone.
    FKept.reset();
    FileType = SD_FileType(Reader.ReadInteger());
    if (FileType == sdft_None)
        return;
    FileName = Reader.ReadString();
    // A Word source stores no field layout; its sort keys follow the file name directly.
    if (FileType == sdft_Data || FileType == sdft_Text)
        readFieldLayout(Reader);
    SortFldIdx1 = Reader.ReadInteger();
    // A sort direction follows only an index of 0 or more, and the second key is stored only when
    // there is a first. Write nests its conditions the same way.
    if (SortFldIdx1 >= 0) {
        SortType1 = SD_SortType(Reader.ReadInteger());
        SortFldIdx2 = Reader.ReadInteger();
        if (SortFldIdx2 >= 0)
            SortType2 = SD_SortType(Reader.ReadInteger());
    }
    readConditions(Reader);
    Unselected.clear();
    FUnselectedAsRead.clear();
    // Versions before 34 stored neither switch nor any list of unselected records. The filter then
    // counts as on when the first condition names a field, so the conditions must have been read
    // before this.
    if (FileVersion < 34) {
        UseFilter = Conditions[0].FldIdx >= 0;
        UseSelected = false;
    } else {
        UseFilter = Reader.ReadBoolean();
        UseSelected = Reader.ReadBoolean();
        // The list has no count: true stands before each hash and a false ends it.
        while (Reader.ReadBoolean()) {
            const int32_t hash = Reader.ReadInteger();
            FUnselectedAsRead.append(hash);
            // Inserting at the lower bound keeps Unselected ascending whatever order the file has:
            // 7, 3, 5 becomes 3, 5, 7, while FUnselectedAsRead stays 7, 3, 5. A hash listed twice
            // is kept twice.
            Unselected.insert(std::lower_bound(Unselected.begin(), Unselected.end(), hash), hash);
        }
    }
    Empfaenger = Reader.ReadString();
    Absender = Reader.ReadString();
    ReadFont(Reader, EmpfFont);
    ReadFont(Reader, AbsFont);
    UmsFormat = Reader.ReadInteger();
    UmsEinzug = Reader.ReadInteger();
    Manuell = Reader.ReadBoolean();
}

void TSeriendruckInfo::readFieldLayout(TReader& Reader)
{
    NamesFirst = Reader.ReadBoolean();
    const int32_t count = Reader.ReadInteger();
    // The count comes from the file, so it is checked against the least size of an entry before
    // the loop relies on it.
    Reader.CheckCount(count, MinFieldEntryBytes);
    FieldInfos.clear();
    for (int32_t i = 0; i < count; ++i) {
        TSDFieldInfo info;
        // Before version 35 an entry was only the name. The index is then the entry's place in the
        // list, and positions of fixed fields follow after the file kind.
        if (FileVersion < 35) {
            info.FieldName = Reader.ReadString();
            info.FieldIdx = i;
        } else {
            info.Read(Reader);
        }
        FieldInfos.append(info);
    }
    FileKind = SD_FileKind(Reader.ReadInteger());
    // Separator and delimiter are stored only for the variable kind. For the fixed kind, older
    // layouts hold a second pass of position and length per field; from version 35 these were
    // already read with each entry.
    if (FileKind == sdfk_Var) {
        Separator = Reader.ReadChar();
        Delimiter = Reader.ReadChar();
    } else if (FileKind == sdfk_Fix && FileVersion < 35) {
        for (TSDFieldInfo& info : FieldInfos) {
            info.FieldPos = Reader.ReadInteger();
            info.FieldLen = Reader.ReadInteger();
        }
    }
}

// A negative index ends the list early: two conditions are stored as two entries and a -1, while
// five full ones have no end mark. Entries behind the end mark are not touched; they do not count,
// whatever they hold.
void TSeriendruckInfo::readConditions(TReader& Reader)
{
    for (int i = 0; i < SDConditionCount; ++i) {
        TSDCondition& c = Conditions[size_t(i)];
        c.FldIdx = Reader.ReadInteger();
        if (c.FldIdx < 0)
            return;
        // The part is stored from version 31 on, the case switch from 34 on; older conditions
        // ignore case.
        c.Part = FileVersion > 30 ? Reader.ReadString() : QString();
        c.Type = SD_CompType(Reader.ReadInteger());
        c.CaseIg = FileVersion >= 34 ? Reader.ReadBoolean() : true;
        c.Value = Reader.ReadString();
        if (i > 0)
            c.Opp = SD_CompOpp(Reader.ReadInteger());
    }
}

// Writes the form that Read expects from version 35 on, whatever version the layout was read from.
// While FKept is set, file type, field layout and unselected records come from it; file name, sort
// keys, conditions and the rest still come from the live settings.
void TSeriendruckInfo::Write(TWriter& Writer) const
{
    const SD_FileType fileType = FKept ? FKept->FileType : FileType;
    Writer.WriteInteger(int32_t(fileType));
    if (fileType == sdft_None)
        return;
    Writer.WriteString(FileName);
    if (FKept && (fileType == sdft_Data || fileType == sdft_Text))
        writeFieldLayout(Writer, FKept->NamesFirst, FKept->FieldInfos, FKept->FileKind, FKept->Separator,
                         FKept->Delimiter);
    else if (fileType == sdft_Data || fileType == sdft_Text)
        writeFieldLayout(Writer, NamesFirst, FieldInfos, FileKind, Separator, Delimiter);
    Writer.WriteInteger(SortFldIdx1);
    if (SortFldIdx1 >= 0) {
        Writer.WriteInteger(int32_t(SortType1));
        Writer.WriteInteger(SortFldIdx2);
        if (SortFldIdx2 >= 0)
            Writer.WriteInteger(int32_t(SortType2));
    }
    writeConditions(Writer);
    Writer.WriteBoolean(UseFilter);
    Writer.WriteBoolean(UseSelected);
    const auto writeHash = [&Writer](int32_t Hash) {
        Writer.WriteBoolean(true);
        Writer.WriteInteger(Hash);
    };
    // A kept source has no loaded rows to ask, so its own hashes are written. Otherwise the list
    // is made from the rows in table order, not from Unselected.
    if (FKept) {
        for (const int32_t hash : FKept->Unselected)
            writeHash(hash);
    } else {
        for (int i = 0; i < FieldValues.RowCount(); ++i)
            if (!FieldValues.Selected(i))
                writeHash(FieldValues.HashID(i));
    }
    Writer.WriteBoolean(false);
    Writer.WriteString(Empfaenger);
    Writer.WriteString(Absender);
    WriteFont(Writer, EmpfFont);
    WriteFont(Writer, AbsFont);
    Writer.WriteInteger(UmsFormat);
    Writer.WriteInteger(UmsEinzug);
    Writer.WriteBoolean(Manuell);
}

// Static, with everything passed in, because it writes either the live layout or the kept one.
void TSeriendruckInfo::writeFieldLayout(TWriter& Writer, bool NamesFirst, const QList<TSDFieldInfo>& Fields,
                                        SD_FileKind Kind, QChar Separator, QChar Delimiter)
{
    Writer.WriteBoolean(NamesFirst);
    Writer.WriteInteger(int32_t(Fields.size()));
    for (const TSDFieldInfo& info : Fields)
        info.Write(Writer);
    Writer.WriteInteger(int32_t(Kind));
    if (Kind == sdfk_Var) {
        Writer.WriteChar(Separator);
        Writer.WriteChar(Delimiter);
    }
}

void TSeriendruckInfo::writeConditions(TWriter& Writer) const
{
    for (int i = 0; i < SDConditionCount; ++i) {
        const TSDCondition& c = Conditions[size_t(i)];
        // The index goes out before the test, so the negative one lands in the file as the end
        // mark readConditions stops at.
        Writer.WriteInteger(c.FldIdx);
        if (c.FldIdx < 0)
            return;
        Writer.WriteString(c.Part);
        Writer.WriteInteger(int32_t(c.Type));
        Writer.WriteBoolean(c.CaseIg);
        Writer.WriteString(c.Value);
        if (i > 0)
            Writer.WriteInteger(int32_t(c.Opp));
    }
}

TSeriendruckInfo& GetSeriendruckInfo()
{
    // Runs once, at the first call. The plain instance registers itself only when neither an
    // installed one nor another value source is there, so a late first call does not displace it.
    static TSeriendruckInfo* plain = [] {
        static TSeriendruckInfo info;
        if (!installedInfo && !MergeValueSource())
            SetMergeValueSource(&info);
        return &info;
    }();
    return installedInfo ? *installedInfo : *plain;
}

void SetSeriendruckInfo(TSeriendruckInfo* Info)
{
    // Must be set before the next line: with null, GetSeriendruckInfo then returns the plain
    // instance, which becomes the value source again.
    installedInfo = Info;
    SetMergeValueSource(Info ? Info : &GetSeriendruckInfo());
}

void TSeriendruckInfo::Reset()
{
    // Assigning through the base resets all stored settings at once, so a setting added to
    // TSDSettings is covered. Members of this class itself are reset one by one below, and a new
    // one needs its own line.
    static_cast<TSDSettings&>(*this) = TSDSettings();
    FieldValues.Clear();
    FieldValues.SetColCount(0);
    FFiltered.clear();
    FFilteredAll = false;
    // Makes the next lookup build the filtered list again instead of trusting the emptied one.
    FFilteredStale = true;
    FFilteredNo = -1;
    FRecordNo = -1;
    FEditMode = true;
    FIsPrinting = false;
    MustSave = false;
    FLastError = sdeNoError;
    FLastProblem = TDataFileProblem::dfpNone;
    FUnselectedAsRead.clear();
    FKept.reset();
    FFileColumns = 0;
    FBackupDone = false;
    FRecords = {};
    FSaveFailure.clear();
    FSaveChangedOutside = false;
    FMissingFields.clear();
    FColumnsMoved = false;
}
