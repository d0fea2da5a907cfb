// A table of texts with a variable number of rows and columns; each row knows the hash of its content.
#pragma once

#include "foundation/objpool.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVarLengthArray>

#include <cstdint>
#include <span>

// The columns live one after another in one text, each followed by CR LF: a row costs two allocations whatever
// its width, and that text is what the hash id is taken of.
class TDynStringRow {
public:
    explicit TDynStringRow(int Cols = 0);
    // Cols columns from the values (extra ones dropped, missing ones empty), hashed once.
    TDynStringRow(std::span<const QStringView> Values, int Cols);

    bool Selected() const { return FSelected; }
    void SetSelected(bool Value) { FSelected = Value; }
    // lookup3 of the UTF-16 text of every column followed by CR LF; renewed on every change.
    int32_t HashID() const { return FHashID; }

    int ColCount() const { return int(FEnds.size()); }
    void SetColCount(int N);
    // Empty outside the columns.
    QString GetColumn(int Idx) const { return ColumnView(Idx).toString(); }
    QString Col(int Idx) const { return GetColumn(Idx); }
    // The same without a copy; valid until the row changes.
    QStringView ColumnView(int Idx) const;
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
    qsizetype columnStart(int Idx) const { return Idx == 0 ? 0 : FEnds[Idx - 1]; }
    // Replaces the characters from..to of the text and moves the ends of the columns from Idx on.
    void replaceText(int Idx, qsizetype From, qsizetype To, QStringView With);
    void Changed();

    bool FSelected = true;
    int32_t FHashID = 0;
    QString FText;
    // Where each column's CR LF ends in FText.
    QVarLengthArray<qsizetype, 12> FEnds;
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
    // A row of these values, fitted to the table's columns and hashed once.
    TDynStringRow* RowAppend(std::span<const QStringView> Values);
    void RowInsert(int Index);
    void RowDelete(int Index);
    void ColAppend();
    void ColInsert(int Index);
    void ColDelete(int Index);

    QString GetValue(int ColIdx, int RowIdx) const;
    // The same without a copy; valid until the row changes.
    QStringView ValueView(int ColIdx, int RowIdx) const { return GetRow(RowIdx)->ColumnView(ColIdx); }
    void SetValue(int ColIdx, int RowIdx, const QString& Value);

private:
    int FColCount = 0;
    TObjPool<TDynStringRow> FRows;
};
