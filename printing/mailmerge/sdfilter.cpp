// Filtering and sorting the records of the data source into the list that is shown and printed.
#include "printing/mailmerge/seriendruckinfo.h"

#include "printing/regionalsettings.h"
#include "printing/textpart.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

QLocale& mailMergeLocale()
{
    static QLocale locale(QLocale::German, QLocale::Germany);
    return locale;
}

QCollator collatorFor(bool CaseIg)
{
    QCollator collator(mailMergeLocale());
    collator.setCaseSensitivity(CaseIg ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return collator;
}

// The two ways texts are compared, made once per filter or sort run.
struct TCollators {
    QCollator caseIgnored = collatorFor(true);
    QCollator exact = collatorFor(false);
    const QCollator& forCase(bool CaseIg) const { return CaseIg ? caseIgnored : exact; }
};

// A condition with its comparison value read once.
struct TPreparedCondition {
    int field = -1;
    QString part;
    SD_CompType type = sdct_EQ;
    bool caseIg = false;
    QString value;
    std::optional<double> number;
    SD_CompOpp opp = sdco_AND;
};

TPreparedCondition prepare(int Field, const QString& Part, SD_CompType Type, bool CaseIg, const QString& Value,
                           SD_CompOpp Opp)
{
    TPreparedCondition c;
    c.field = Field;
    c.part = Part;
    c.type = Type;
    c.caseIg = CaseIg;
    c.value = Value;
    c.opp = Opp;
    if (Type <= sdct_GE)
        c.number = ReadMailMergeNumber(Value);
    return c;
}

bool passesOrdering(SD_CompType Type, int Sign)
{
    switch (Type) {
    case sdct_EQ: return Sign == 0;
    case sdct_NE: return Sign != 0;
    case sdct_LT: return Sign < 0;
    case sdct_GT: return Sign > 0;
    case sdct_LE: return Sign <= 0;
    case sdct_GE: return Sign >= 0;
    default: return false;
    }
}

template <typename T>
int signOf(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool test(const QString& Raw, const TPreparedCondition& C, const TCollators& Collators)
{
    QString v = TrimMailMergeValue(Raw);
    if (C.type == sdct_NU)
        return v.isEmpty();
    if (C.type == sdct_NN)
        return !v.isEmpty();
    if (!C.part.isEmpty())
        v = ExpandTextPart(v, C.part);
    const Qt::CaseSensitivity cs = C.caseIg ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (C.type) {
    case sdct_SW: return C.value.isEmpty() || v.startsWith(C.value, cs);
    case sdct_HP: return !C.value.isEmpty() && v.contains(C.value, cs);
    case sdct_EW: return !C.value.isEmpty() && v.endsWith(C.value, cs);
    default: break;
    }
    if (C.number)
        return passesOrdering(C.type, signOf(ReadMailMergeNumber(v).value_or(0.0), *C.number));
    return passesOrdering(C.type, Collators.forCase(C.caseIg).compare(v, C.value));
}

// One sort key's view of a row: its number when it reads as one, and its collation key.
struct TSortCell {
    std::optional<double> rounded;
    QCollatorSortKey key;
};

std::optional<double> roundedNumber(const QString& Text)
{
    const std::optional<double> number = ReadMailMergeNumber(Text);
    return number ? std::optional<double>(std::nearbyint(*number)) : std::nullopt;
}

int compareCells(const TSortCell& A, const TSortCell& B)
{
    if (A.rounded && B.rounded)
        return signOf(*A.rounded, *B.rounded);
    return A.key.compare(B.key);
}

} // namespace

void SetMailMergeLocale(const QLocale& Locale)
{
    mailMergeLocale() = Locale;
}

QLocale MailMergeLocale()
{
    return mailMergeLocale();
}

std::optional<double> ReadMailMergeNumber(const QString& Text)
{
    const QChar decimal = RegionalSettings().DecimalSeparator;
    qsizetype i = 0;
    qsizetype n = Text.size();
    while (i < n && Text.at(i) == u' ')
        ++i;
    while (n > i && Text.at(n - 1) == u' ')
        --n;
    if (n - i > 400)
        return std::nullopt;
    char buffer[412];
    size_t len = 0;
    if (i < n && (Text.at(i) == u'+' || Text.at(i) == u'-')) {
        if (Text.at(i) == u'-')
            buffer[len++] = '-';
        ++i;
    }
    int digits = 0;
    const auto takeDigits = [&]() {
        int taken = 0;
        while (i < n && Text.at(i) >= u'0' && Text.at(i) <= u'9') {
            buffer[len++] = char(Text.at(i).unicode());
            ++i;
            ++taken;
        }
        return taken;
    };
    digits += takeDigits();
    if (i < n && Text.at(i) == decimal) {
        buffer[len++] = '.';
        ++i;
        digits += takeDigits();
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (Text.at(i) == u'e' || Text.at(i) == u'E')) {
        buffer[len++] = 'e';
        ++i;
        if (i < n && (Text.at(i) == u'+' || Text.at(i) == u'-'))
            buffer[len++] = char(Text.at(i++).unicode());
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + len, value);
    if (error == std::errc::invalid_argument || end != buffer + len)
        return std::nullopt;
    return value;  // out of range gives the largest value or 0, which orders well enough
}

bool TSeriendruckInfo::TestCondition(const QString& Value, const QString& Part, SD_CompType Type, bool CaseIg,
                                     const QString& CompValue)
{
    return test(Value, prepare(0, Part, Type, CaseIg, CompValue, sdco_AND), TCollators());
}

int TSeriendruckInfo::FilteredCount() const
{
    return UseFilter || UseSelected ? int(FFiltered.size()) : RecordCount();
}

int TSeriendruckInfo::GetFiltered(int Position) const
{
    return Position >= 0 && Position < FFiltered.size() ? FFiltered.at(Position) : -1;
}

void TSeriendruckInfo::SetUseFilter(bool Value)
{
    if (UseFilter == Value)
        return;
    UseFilter = Value;
    GetFilteredRecords();
}

void TSeriendruckInfo::SetUseSelected(bool Value)
{
    if (UseSelected == Value)
        return;
    UseSelected = Value;
    GetFilteredRecords();
}

void TSeriendruckInfo::GetFilteredRecords()
{
    FFiltered.clear();
    FFiltered.reserve(RecordCount());
    std::vector<TPreparedCondition> conditions;
    if (UseFilter)
        for (const TSDCondition& c : Conditions) {
            if (c.FldIdx < 0)
                break;
            conditions.push_back(prepare(c.FldIdx, c.Part, c.Type, c.CaseIg, c.Value, c.Opp));
        }
    const TCollators collators;
    for (int r = 0; r < RecordCount(); ++r) {
        const TDynStringRow* row = GetRow(r);
        if (UseSelected && !row->Selected())
            continue;
        // An OR of runs joined by AND: a run stops at its first failure, the whole at the first passing run.
        bool run = true;
        for (size_t i = 0; i < conditions.size(); ++i) {
            const TPreparedCondition& c = conditions[i];
            if (i > 0 && c.opp == sdco_OR) {
                if (run)
                    break;
                run = true;
            }
            if (run)
                run = test(row->GetColumn(c.field), c, collators);
        }
        if (run)
            FFiltered.append(r);
    }
    if (SortFldIdx1 >= 0 && FFiltered.size() > 1) {
        // Each cell's collation key is made once; equal records keep table order, so runs never vary.
        const QCollator collator = collatorFor(true);
        const auto cellsOf = [&](int Field) {
            std::vector<TSortCell> cells;
            cells.reserve(size_t(FFiltered.size()));
            for (const int r : std::as_const(FFiltered)) {
                const QString text = FieldValues.GetValue(Field, r);
                cells.push_back(TSortCell{roundedNumber(text), collator.sortKey(text)});
            }
            return cells;
        };
        const std::vector<TSortCell> first = cellsOf(SortFldIdx1);
        const std::vector<TSortCell> second = SortFldIdx2 >= 0 ? cellsOf(SortFldIdx2) : std::vector<TSortCell>();
        std::vector<int> order(size_t(FFiltered.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            int result = compareCells(first[size_t(a)], first[size_t(b)]);
            if (SortType1 == sdst_Desc)
                result = -result;
            if (result == 0 && !second.empty()) {
                result = compareCells(second[size_t(a)], second[size_t(b)]);
                if (SortType2 == sdst_Desc)
                    result = -result;
            }
            return result < 0;
        });
        QList<int> sorted;
        sorted.reserve(FFiltered.size());
        for (const int i : order)
            sorted.append(FFiltered.at(i));
        FFiltered = std::move(sorted);
    }
    SyncFiltered();
}

void TSeriendruckInfo::SyncFiltered()
{
    if (FFiltered.isEmpty())
        return;
    const qsizetype position = FFiltered.indexOf(FRecordNo);
    FFilteredNo = position < 0 ? 0 : int(position);
}

bool TSeriendruckInfo::MoveTo(const TDynStringRow* Row)
{
    for (int i = 0; i < FFiltered.size(); ++i)
        if (GetRow(FFiltered.at(i)) == Row) {
            FFilteredNo = i;
            return true;
        }
    return false;
}

bool TSeriendruckInfo::IsFirstFiltered() const
{
    return FFiltered.isEmpty() ? FRecordNo == 0 : FFilteredNo == 0;
}

bool TSeriendruckInfo::IsLastFiltered() const
{
    return FFiltered.isEmpty() ? FRecordNo + 1 == RecordCount() : FFilteredNo + 1 == FFiltered.size();
}

int TSeriendruckInfo::CompareRows(int RowA, int RowB, int Field) const
{
    const QString a = FieldValues.GetValue(Field, RowA);
    const QString b = FieldValues.GetValue(Field, RowB);
    const std::optional<double> na = roundedNumber(a);
    const std::optional<double> nb = roundedNumber(b);
    if (na && nb)
        return signOf(*na, *nb);
    return collatorFor(true).compare(a, b);
}

int TSeriendruckInfo::SortCompare(int RowA, int RowB) const
{
    int result = CompareRows(RowA, RowB, SortFldIdx1);
    if (SortType1 == sdst_Desc)
        result = -result;
    if (result != 0 || SortFldIdx2 < 0)
        return result;
    result = CompareRows(RowA, RowB, SortFldIdx2);
    return SortType2 == sdst_Desc ? -result : result;
}

int TSeriendruckInfo::GetMaxColWidth(const std::function<int(const QString&)>& TextWidth, int Field,
                                     bool Filtered) const
{
    int widest = 0;
    const int count = Filtered ? int(FFiltered.size()) : RecordCount();
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, TextWidth(GetFieldValue(Filtered ? FFiltered.at(i) : i, Field)));
    return widest;
}
