// The dynamic string table.
#include "foundation/dynstringtabs.h"

#include "foundation/errors.h"
#include "foundation/lookup3.h"

TDynStringRow::TDynStringRow(int Cols)
{
    if (Cols > 0) {
        for (int i = 0; i < Cols; ++i)
            FColumns.append(QString());
        Changed();
    }
}

void TDynStringRow::Changed()
{
    qsizetype length = 0;
    for (const QString& column : FColumns)
        length += column.size() + 2;
    QString text;
    text.reserve(length);
    for (const QString& column : FColumns) {
        text += column;
        text += QLatin1String("\r\n");
    }
    FHashID = HashText(text);
}

void TDynStringRow::SetColCount(int N)
{
    N = std::max(N, 0);
    if (N == ColCount())
        return;
    while (ColCount() < N)
        FColumns.append(QString());
    while (ColCount() > N)
        FColumns.removeLast();
    Changed();
}

QString TDynStringRow::GetColumn(int Idx) const
{
    return Idx >= 0 && Idx < ColCount() ? FColumns.at(Idx) : QString();
}

void TDynStringRow::SetColumn(int Idx, const QString& Value)
{
    if (Idx < 0 || Idx >= ColCount())
        return;
    FColumns[Idx] = Value;
    Changed();
}

void TDynStringRow::SetColumns(const QStringList& Values)
{
    const qsizetype n = std::min(Values.size(), FColumns.size());
    for (qsizetype i = 0; i < n; ++i)
        FColumns[i] = Values.at(i);
    Changed();
}

void TDynStringRow::AppendCol()
{
    FColumns.append(QString());
    Changed();
}

void TDynStringRow::InsertCol(int Idx)
{
    if (Idx < 0 || Idx > ColCount())
        throw EListError(errmsg::ListIndexError(), Idx);
    FColumns.insert(Idx, QString());
    Changed();
}

void TDynStringRow::DeleteCol(int Idx)
{
    if (Idx < 0 || Idx >= ColCount())
        throw EListError(errmsg::ListIndexError(), Idx);
    FColumns.removeAt(Idx);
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
