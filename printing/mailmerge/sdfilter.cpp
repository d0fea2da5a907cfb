// Filtering and sorting the records of the data source into the list that is shown and printed.
#include "printing/mailmerge/seriendruckinfo.h"

#include "foundation/regionalsettings.h"
#include "printing/textpart.h"
#include "foundation/sortlist.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <numeric>
#include <string_view>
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

// Trimmed of blanks and control characters at both ends.
QStringView trimmedValue(QStringView Text)
{
    qsizetype start = 0;
    qsizetype end = Text.size();
    while (start < end && Text[start].unicode() <= 0x20)
        ++start;
    while (end > start && Text[end - 1].unicode() <= 0x20)
        --end;
    return Text.sliced(start, end - start);
}

bool test(QStringView Raw, const TPreparedCondition& C, const TCollators& Collators)
{
    QStringView v = trimmedValue(Raw);
    if (C.type == sdct_NU)
        return v.isEmpty();
    if (C.type == sdct_NN)
        return !v.isEmpty();
    QString expanded;
    if (!C.part.isEmpty()) {
        expanded = ExpandTextPart(v.toString(), C.part);
        v = expanded;
    }
    const Qt::CaseSensitivity cs = C.caseIg ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (C.type) {
    case sdct_SW: return C.value.isEmpty() || v.startsWith(C.value, cs);
    case sdct_HP: return !C.value.isEmpty() && v.contains(C.value, cs);
    case sdct_EW: return !C.value.isEmpty() && v.endsWith(C.value, cs);
    default: break;
    }
    if (C.number)
        return passesOrdering(C.type, CompareOrder(ReadMailMergeNumber(v).value_or(0.0), *C.number));
    return passesOrdering(C.type, Collators.forCase(C.caseIg).compare(v, C.value));
}

// One sort key's view of the rows being sorted: each row's number when its text reads as one (NaN when not), and
// the rank of its text in collation order, equal texts sharing one rank. Each distinct text is read and gets its
// collation key once, so that comparing two rows costs no more than comparing two integers.
struct TSortColumn {
    std::vector<double> numbers;
    std::vector<int32_t> ranks;
    // Every text a number, or none: the ranks alone give the order.
    bool byRank = false;

    int compare(size_t A, size_t B) const
    {
        if (!std::isnan(numbers[A]) && !std::isnan(numbers[B]))
            return CompareOrder(numbers[A], numbers[B]);
        return CompareOrder(ranks[A], ranks[B]);
    }
};

TSortColumn sortColumn(const TDynStringTabs& Values, int Field, const QList<int>& Rows, const QCollator& Collator)
{
    // Each distinct text is kept once; the views point into those copies.
    QHash<QStringView, int32_t> indexOfText;
    std::deque<QString> owned;
    QList<QStringView> texts;
    std::vector<int32_t> textOfRow(size_t(Rows.size()));
    QString scratch;
    for (qsizetype i = 0; i < Rows.size(); ++i) {
        const QStringView text = Values.ValueView(Field, Rows.at(i), scratch);
        auto it = indexOfText.constFind(text);
        if (it == indexOfText.cend()) {
            owned.push_back(text.toString());
            it = indexOfText.insert(owned.back(), int32_t(texts.size()));
            texts.append(owned.back());
        }
        textOfRow[size_t(i)] = *it;
    }
    std::vector<double> numberOfText(size_t(texts.size()));
    size_t numbers = 0;
    for (qsizetype t = 0; t < texts.size(); ++t) {
        numberOfText[size_t(t)] = ReadMailMergeNumber(texts.at(t)).value_or(std::nan(""));
        numbers += std::isnan(numberOfText[size_t(t)]) ? 0 : 1;
    }
    std::vector<int32_t> byKey(size_t(texts.size()));
    std::iota(byKey.begin(), byKey.end(), 0);
    std::vector<int32_t> rankOfText(byKey.size());
    int32_t rank = 0;
    if (numbers == byKey.size()) {
        // Only numbers: ranked by value, no collation needed.
        std::sort(byKey.begin(), byKey.end(),
                  [&](int32_t a, int32_t b) { return numberOfText[size_t(a)] < numberOfText[size_t(b)]; });
        for (size_t k = 0; k < byKey.size(); ++k) {
            if (k > 0 && numberOfText[size_t(byKey[k - 1])] != numberOfText[size_t(byKey[k])])
                ++rank;
            rankOfText[size_t(byKey[k])] = rank;
        }
    } else {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(texts.size()));
        for (const QStringView text : std::as_const(texts))
            keys.push_back(Collator.sortKey(text.toString()));
        std::sort(byKey.begin(), byKey.end(),
                  [&](int32_t a, int32_t b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
        for (size_t k = 0; k < byKey.size(); ++k) {
            if (k > 0 && keys[size_t(byKey[k - 1])].compare(keys[size_t(byKey[k])]) != 0)
                ++rank;
            rankOfText[size_t(byKey[k])] = rank;
        }
    }
    TSortColumn column;
    column.byRank = numbers == 0 || numbers == size_t(texts.size());
    column.numbers.resize(textOfRow.size());
    column.ranks.resize(textOfRow.size());
    for (size_t i = 0; i < textOfRow.size(); ++i) {
        column.numbers[i] = numberOfText[size_t(textOfRow[i])];
        column.ranks[i] = rankOfText[size_t(textOfRow[i])];
    }
    return column;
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

namespace {

// Whether a number written as digits, a point and an exponent that doubles cannot hold is too large (else too small):
// the place of its first significant digit, counted from the point, plus its exponent.
bool outOfRangeIsLarge(std::string_view Number)
{
    const size_t e = Number.find('e');
    const std::string_view mantissa = Number.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    long long place = 0;
    bool found = false;
    for (size_t k = 0; k < mantissa.size() && !found; ++k) {
        if (mantissa[k] < '1' || mantissa[k] > '9')
            continue;
        found = true;
        place = k < point ? (long long)(point - k) : -(long long)(k - point - 1);
    }
    long long exponent = 0;
    if (e != std::string_view::npos) {
        size_t k = e + 1;
        const bool negative = k < Number.size() && Number[k] == '-';
        if (k < Number.size() && (Number[k] == '-' || Number[k] == '+'))
            ++k;
        for (; k < Number.size(); ++k)
            exponent = std::min(exponent * 10 + (Number[k] - '0'), 1000000LL);
        if (negative)
            exponent = -exponent;
    }
    return found && place + exponent > 0;
}

} // namespace

std::optional<double> ReadMailMergeNumber(QStringView Text)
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
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of doubles the value is left unset: too large a number orders as infinite, too small a
        // one as zero, each with its sign.
        const bool negative = buffer[0] == '-';
        const double magnitude = outOfRangeIsLarge(std::string_view(buffer, len)) ? HUGE_VAL : 0.0;
        return negative ? -magnitude : magnitude;
    }
    return value;
}

bool TSeriendruckInfo::TestCondition(const QString& Value, const QString& Part, SD_CompType Type, bool CaseIg,
                                     const QString& CompValue)
{
    return test(Value, prepare(0, Part, Type, CaseIg, CompValue, sdco_AND), TCollators());
}

void TSeriendruckInfo::ensureFiltered() const
{
    // Asked before the list was built for the present rows, it would answer for rows that are not in it.
    if (!FFilteredStale && FFilteredRows == RecordCount())
        return;
    auto* self = const_cast<TSeriendruckInfo*>(this);
    const int position = FFilteredNo;
    self->GetFilteredRecords();
    if (position >= 0 && filteredSize() > 0)
        self->FFilteredNo = std::min(position, filteredSize() - 1);
}

int TSeriendruckInfo::FilteredCount() const
{
    ensureFiltered();
    return UseFilter || UseSelected ? filteredSize() : RecordCount();
}

int TSeriendruckInfo::GetFiltered(int Position) const
{
    ensureFiltered();
    return Position >= 0 && Position < filteredSize() ? filteredAt(Position) : -1;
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
    FFilteredAll = false;
    FFilteredStale = false;
    FFilteredRows = RecordCount();
    std::vector<TPreparedCondition> conditions;
    if (UseFilter)
        for (const TSDCondition& c : Conditions) {
            if (c.FldIdx < 0)
                break;
            conditions.push_back(prepare(c.FldIdx, c.Part, c.Type, c.CaseIg, c.Value, c.Opp));
        }
    if (!UseSelected && conditions.empty() && SortFldIdx1 < 0) {
        // Every record in table order: the list needs no memory of its own.
        FFilteredAll = true;
        SyncFiltered();
        return;
    }
    FFiltered.reserve(RecordCount());
    const TCollators collators;
    QString scratch;
    // Values repeat (towns, salutations): each condition remembers its answer for the texts it met, up to a limit.
    struct TMemo {
        QHash<QStringView, bool> answers; // views into texts
        std::deque<QString> texts;
    };
    constexpr qsizetype MemoLimit = 65536;
    std::vector<TMemo> memos(conditions.size());
    const auto passes = [&](size_t Index, QStringView Value) {
        TMemo& memo = memos[Index];
        const auto known = memo.answers.constFind(Value);
        if (known != memo.answers.cend())
            return *known;
        const bool answer = test(Value, conditions[Index], collators);
        if (memo.answers.size() < MemoLimit) {
            memo.texts.push_back(Value.toString());
            memo.answers.insert(memo.texts.back(), answer);
        }
        return answer;
    };
    for (int r = 0; r < RecordCount(); ++r) {
        if (UseSelected && !FieldValues.Selected(r))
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
                run = passes(i, FieldValues.ValueView(c.field, r, scratch));
        }
        if (run)
            FFiltered.append(r);
    }
    if (SortFldIdx1 >= 0 && FFiltered.size() > 1) {
        // Equal records keep table order, so print runs never vary.
        const QCollator collator = collatorFor(true);
        const TSortColumn first = sortColumn(FieldValues, SortFldIdx1, FFiltered, collator);
        const std::optional<TSortColumn> second =
            SortFldIdx2 >= 0 ? std::optional(sortColumn(FieldValues, SortFldIdx2, FFiltered, collator)) : std::nullopt;
        std::vector<int> order(size_t(FFiltered.size()));
        std::iota(order.begin(), order.end(), 0);
        if (first.byRank && (!second || second->byRank)) {
            // Both keys in one number per record; the position breaks ties, which keeps table order.
            std::vector<std::pair<uint64_t, int>> keyed(order.size());
            for (size_t i = 0; i < keyed.size(); ++i) {
                const uint32_t k1 = uint32_t(first.ranks[i]) ^ (SortType1 == sdst_Desc ? 0xFFFFFFFFu : 0u);
                const uint32_t k2 =
                    second ? uint32_t(second->ranks[i]) ^ (SortType2 == sdst_Desc ? 0xFFFFFFFFu : 0u) : 0u;
                keyed[i] = {(uint64_t(k1) << 32) | k2, int(i)};
            }
            std::sort(keyed.begin(), keyed.end());
            for (size_t i = 0; i < keyed.size(); ++i)
                order[i] = keyed[i].second;
        } else
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                int result = first.compare(size_t(a), size_t(b));
                if (SortType1 == sdst_Desc)
                    result = -result;
                if (result == 0 && second) {
                    result = second->compare(size_t(a), size_t(b));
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
    if (filteredSize() == 0)
        return;
    const int position = filteredIndexOf(FRecordNo);
    FFilteredNo = position < 0 ? 0 : position;
}

void TSeriendruckInfo::SyncRecordNo()
{
    if (const int shown = GetFiltered(FilteredNo()); shown >= 0)
        FRecordNo = shown;
}

bool TSeriendruckInfo::MoveTo(int Row)
{
    ensureFiltered();
    const int position = filteredIndexOf(Row);
    if (position < 0)
        return false;
    FFilteredNo = position;
    return true;
}

bool TSeriendruckInfo::IsFirstFiltered() const
{
    ensureFiltered();
    return filteredSize() == 0 ? FRecordNo == 0 : FFilteredNo == 0;
}

bool TSeriendruckInfo::IsLastFiltered() const
{
    ensureFiltered();
    return filteredSize() == 0 ? FRecordNo + 1 == RecordCount() : FFilteredNo + 1 == filteredSize();
}

int TSeriendruckInfo::CompareRows(int RowA, int RowB, int Field) const
{
    QString scratchA;
    QString scratchB;
    const QStringView a = FieldValues.ValueView(Field, RowA, scratchA);
    const QStringView b = FieldValues.ValueView(Field, RowB, scratchB);
    const std::optional<double> na = ReadMailMergeNumber(a);
    const std::optional<double> nb = ReadMailMergeNumber(b);
    if (na && nb)
        return CompareOrder(*na, *nb);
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

int TSeriendruckInfo::GetMaxColWidth(const std::function<int(const QString&)>& TextWidth, int Field, bool Filtered,
                                     int Limit) const
{
    if (Field < 0 || Field >= FieldCount())
        return 0;
    return GetMaxColWidths([&](int, const QString& Text) { return TextWidth(Text); }, Filtered, Limit, Field)
        .value(Field);
}

QList<int> TSeriendruckInfo::GetMaxColWidths(const std::function<int(int, const QString&)>& TextWidth, bool Filtered,
                                             int Limit, int OnlyField, qsizetype ShownLength) const
{
    const int fields = FieldCount();
    QList<int> widest(fields, 0);
    // Measuring text is slow and columns repeat their values: each distinct value is measured once. The rows
    // are visited once for all columns, each row's text being one piece of memory.
    struct TColumn {
        QSet<QStringView> Measured; // views into Owned
        std::deque<QString> Owned;
        bool Open = false;
        bool Plain = false;   // shown as stored: no text part, prefix or suffix
        bool Partless = true; // no text part: the start of the value is the start of what is shown
    };
    std::vector<TColumn> columns(size_t(std::max(fields, 0)));
    int open = 0;
    for (int f = 0; f < fields; ++f) {
        if (OnlyField >= 0 && f != OnlyField)
            continue;
        const TSDFieldInfo& info = FieldInfos.at(f);
        columns[size_t(f)].Open = true;
        columns[size_t(f)].Partless = info.Textteil.isEmpty();
        columns[size_t(f)].Plain = columns[size_t(f)].Partless && info.Praefix.isEmpty() && info.Suffix.isEmpty();
        ++open;
    }
    if (Filtered)
        ensureFiltered();
    QString scratch;
    const int count = Filtered ? filteredSize() : RecordCount();
    const auto shownPart = [ShownLength](QString Text) {
        if (ShownLength > 0 && Text.size() > ShownLength)
            Text.truncate(ShownLength);
        return Text;
    };
    for (int i = 0; i < count && open > 0; ++i) {
        const int row = Filtered ? filteredAt(i) : i;
        for (int f = 0; f < fields; ++f) {
            TColumn& column = columns[size_t(f)];
            if (!column.Open)
                continue;
            // Only the shown start of a long value is read, looked up, kept and measured: a value of megabytes is
            // neither decoded, hashed nor copied whole. A text part may take from anywhere in the value; it sees
            // it all.
            QStringView value =
                FieldValues.ValueView(f, row, scratch, column.Partless && ShownLength > 0 ? ShownLength : -1);
            const bool whole = !column.Partless && ShownLength > 0 && value.size() > ShownLength;
            QString shown;
            if (whole) {
                shown = shownPart(FieldInfos.at(f).ChangeValue(value.toString()));
            } else {
                if (column.Measured.contains(value))
                    continue;
                column.Owned.push_back(value.toString());
                value = column.Owned.back();
                column.Measured.insert(value);
                shown = column.Plain ? QString::fromRawData(value.data(), value.size())
                                     : shownPart(FieldInfos.at(f).ChangeValue(value.toString()));
            }
            widest[f] = std::max(widest[f], TextWidth(f, shown));
            if (Limit > 0 && widest[f] >= Limit) {
                column.Open = false;
                column.Measured = {};
                column.Owned = {};
                --open;
            }
        }
    }
    return widest;
}
