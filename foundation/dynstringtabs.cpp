// The dynamic string table.
#include "foundation/dynstringtabs.h"

#include "foundation/errors.h"
#include "foundation/lookup3.h"

#include <algorithm>
#include <memory>

namespace {
const QStringView RowColumnEnd = u"\r\n";
}

TDynStringRow::TDynStringRow(int Cols)
{
    if (Cols > 0)
        SetColCount(Cols);
}

TDynStringRow::TDynStringRow(std::span<const QStringView> Values, int Cols)
{
    Cols = std::max(Cols, 0);
    const size_t used = std::min(Values.size(), size_t(Cols));
    qsizetype length = 2 * qsizetype(Cols);
    for (size_t i = 0; i < used; ++i)
        length += Values[i].size();
    FText.reserve(length);
    FEnds.reserve(Cols);
    for (int i = 0; i < Cols; ++i) {
        if (size_t(i) < used)
            FText += Values[size_t(i)];
        FText += RowColumnEnd;
        FEnds.append(FText.size());
    }
    if (Cols > 0)
        Changed();
}

void TDynStringRow::Changed()
{
    FHashID = HashUtf16(reinterpret_cast<const char16_t*>(FText.utf16()), size_t(FText.size()));
}

void TDynStringRow::SetColCount(int N)
{
    N = std::max(N, 0);
    if (N == ColCount())
        return;
    while (ColCount() < N) {
        FText += RowColumnEnd;
        FEnds.append(FText.size());
    }
    if (ColCount() > N) {
        FText.truncate(columnStart(N));
        FEnds.resize(N);
    }
    Changed();
}

QStringView TDynStringRow::ColumnView(int Idx) const
{
    if (Idx < 0 || Idx >= ColCount())
        return {};
    const qsizetype start = columnStart(Idx);
    return QStringView(FText).sliced(start, FEnds[Idx] - 2 - start);
}

void TDynStringRow::replaceText(int Idx, qsizetype From, qsizetype To, QStringView With)
{
    FText.replace(From, To - From, With.data(), With.size());
    const qsizetype shift = With.size() - (To - From);
    for (qsizetype i = Idx; i < FEnds.size(); ++i)
        FEnds[i] += shift;
}

void TDynStringRow::SetColumn(int Idx, const QString& Value)
{
    if (Idx < 0 || Idx >= ColCount())
        return;
    replaceText(Idx, columnStart(Idx), FEnds[Idx] - 2, Value);
    Changed();
}

void TDynStringRow::SetColumns(const QStringList& Values)
{
    const qsizetype n = std::min(Values.size(), qsizetype(ColCount()));
    for (qsizetype i = 0; i < n; ++i)
        replaceText(int(i), columnStart(int(i)), FEnds[i] - 2, Values.at(i));
    Changed();
}

void TDynStringRow::AppendCol()
{
    FText += RowColumnEnd;
    FEnds.append(FText.size());
    Changed();
}

void TDynStringRow::InsertCol(int Idx)
{
    if (Idx < 0 || Idx > ColCount())
        throw EListError(errmsg::ListIndexError(), Idx);
    const qsizetype start = columnStart(Idx);
    FEnds.insert(Idx, start);
    replaceText(Idx, start, start, RowColumnEnd);
    Changed();
}

void TDynStringRow::DeleteCol(int Idx)
{
    if (Idx < 0 || Idx >= ColCount())
        throw EListError(errmsg::ListIndexError(), Idx);
    replaceText(Idx, columnStart(Idx), FEnds[Idx], {});
    FEnds.remove(Idx);
    Changed();
}

TDynStringTabs::TDynStringTabs() : FRows(true, false) {}

void TDynStringTabs::SetColCount(int Value)
{
    if (Value == FColCount)
        return;
    for (int i = 0; i < RowCount(); ++i)
        Rows(i)->SetColCount(Value);
    FColCount = Value;
}

void TDynStringTabs::Clear()
{
    FRows.Clear();
}

void TDynStringTabs::RowAppend()
{
    FRows.Add(new TDynStringRow(FColCount));
}

TDynStringRow* TDynStringTabs::RowAppend(std::span<const QStringView> Values)
{
    auto row = std::make_unique<TDynStringRow>(Values, FColCount);
    FRows.Add(row.get());
    return row.release();
}

void TDynStringTabs::RowInsert(int Index)
{
    auto row = std::make_unique<TDynStringRow>(FColCount);
    FRows.Insert(Index, row.get());
    row.release();
}

void TDynStringTabs::RowDelete(int Index)
{
    FRows.Delete(Index);
}

void TDynStringTabs::ColAppend()
{
    for (int i = 0; i < RowCount(); ++i)
        Rows(i)->AppendCol();
    ++FColCount;
}

void TDynStringTabs::ColInsert(int Index)
{
    for (int i = 0; i < RowCount(); ++i)
        Rows(i)->InsertCol(Index);
    ++FColCount;
}

void TDynStringTabs::ColDelete(int Index)
{
    for (int i = 0; i < RowCount(); ++i)
        Rows(i)->DeleteCol(Index);
    --FColCount;
}

QString TDynStringTabs::GetValue(int ColIdx, int RowIdx) const
{
    return GetRow(RowIdx)->GetColumn(ColIdx);
}

void TDynStringTabs::SetValue(int ColIdx, int RowIdx, const QString& Value)
{
    GetRow(RowIdx)->SetColumn(ColIdx, Value);
}
