// A table of texts with a variable number of rows and columns; each row knows the hash of its content.
#pragma once

#include "foundation/objpool.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TDynStringRow {
public:
    explicit TDynStringRow(int Cols = 0);

    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    // lookup3 of the UTF-16 text of every column followed by CR LF; renewed on every change.
    int32_t HashID() const { return FHashID; }

    int ColCount() const { return int(FColumns.size()); }
    void SetColCount(int N);
    // Empty outside the columns.
    QString GetColumn(int Idx) const;
    QString Col(int Idx) const { return GetColumn(Idx); }
    // Ignored outside the columns.
    void SetColumn(int Idx, const QString& Value);
    // Sets the first columns at once (values beyond the columns are dropped, the rest stay) and hashes once:
    // the same hash id as setting them one by one.
    void SetColumns(const QStringList& Values);
    void AppendCol();
    // Before Idx; Idx = count appends. A bad index raises the list index error.
    void InsertCol(int Idx);
    void DeleteCol(int Idx);

private:
    void Changed();

    bool FSelected = true;
    int32_t FHashID = 0;
    QStringList FColumns;
};

class TDynStringTabs {
public:
    TDynStringTabs();

    int ColCount() const { return FColCount; }
    // Sets every row's column count, then the table's.
    void SetColCount(int Value);
    int RowCount() const { return FRows.Count(); }
    TDynStringRow* Rows(int Idx) const { return FRows.Items(Idx); }
    TDynStringRow* GetRow(int Idx) const { return FRows.Items(Idx); }

    void Clear();
    void RowAppend();
    void RowInsert(int Index);
    void RowDelete(int Index);
    void ColAppend();
    void ColInsert(int Index);
    void ColDelete(int Index);

    QString GetValue(int ColIdx, int RowIdx) const;
    void SetValue(int ColIdx, int RowIdx, const QString& Value);

private:
    int FColCount = 0;
    TObjPool<TDynStringRow> FRows;
};
