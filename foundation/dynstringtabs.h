// A table of texts with a variable number of rows and columns; each row is selected or not and knows the hash of
// its content.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// The rows lie one after another in large blocks: each row its value lengths, then its values, as Latin-1 bytes
// when every character fits, else as UTF-16. A row costs its text and a few bytes more, so that a table holds a
// data file of millions of short records in about the file's size. A changed row is written anew at the end.
class TDynStringTabs {
public:
    TDynStringTabs();
    ~TDynStringTabs();
    TDynStringTabs(const TDynStringTabs&) = delete;
    TDynStringTabs& operator=(const TDynStringTabs&) = delete;

    int ColCount() const { return FColCount; }
    // Every row gets that many columns (extra ones dropped, new ones empty).
    void SetColCount(int Value);
    int RowCount() const { return int(FRows.size()); }

    void Clear();
    void RowAppend();
    // A row of these values, fitted to the table's columns (extra ones dropped, missing ones empty); new rows are
    // selected.
    void RowAppend(std::span<const QStringView> Values);
    // Before Index; Index = count appends. A bad index raises the list index error.
    void RowInsert(int Index);
    void RowDelete(int Index);
    // A row taken out as it is, to be put back unchanged (its values and selection) while the table keeps its
    // bodies: until it is cleared or its columns change.
    struct TTakenRow {
        uint32_t Entry = 0;
        uint64_t Generation = ~uint64_t(0);
    };
    TTakenRow RowTake(int Index);
    // False when the table no longer holds the row's body.
    bool RowPutBack(int Index, const TTakenRow& Row);
    void ColAppend();
    void ColInsert(int Index);
    void ColDelete(int Index);

    // Empty outside the table.
    QString GetValue(int ColIdx, int RowIdx) const;
    // The same without a copy where the row is stored as UTF-16, else decoded into Scratch; valid until the row
    // or Scratch changes. With a Limit of 0 or more only the value's first Limit characters: showing the start of a
    // value of megabytes decodes no more than that start.
    QStringView ValueView(int ColIdx, int RowIdx, QString& Scratch, qsizetype Limit = -1) const;
    // Whether the value is Text, without decoding it.
    bool ValueEquals(int ColIdx, int RowIdx, QStringView Text) const;
    // Ignored outside the table.
    void SetValue(int ColIdx, int RowIdx, const QString& Value);
    // The first columns at once; values beyond the columns are dropped, the rest stay.
    void SetValues(int RowIdx, const QStringList& Values);
    QStringList RowValues(int RowIdx) const;

    bool Selected(int RowIdx) const { return (FRows[size_t(RowIdx)] & SelectedBit) != 0; }
    void SetSelected(int RowIdx, bool Value);
    // lookup3 of the UTF-16 text of every column followed by CR LF.
    int32_t HashID(int RowIdx) const;
    // The same for values not yet in a table, fitted to Cols columns.
    static int32_t HashOf(std::span<const QStringView> Values, int Cols);

    // Bytes held by the rows and their index.
    qsizetype MemoryUsed() const;

private:
    static constexpr uint32_t SelectedBit = 0x80000000u;
    static constexpr int BlockBits = 20;
    static constexpr uint32_t BlockSize = 1u << BlockBits;

    // Where row r lies: a position in the chain of blocks, below SelectedBit.
    uint32_t position(int RowIdx) const { return FRows[size_t(RowIdx)] & ~SelectedBit; }
    const uint8_t* at(uint32_t Position) const;
    // Stores the values as a new row body; answers its position.
    uint32_t store(std::span<const QStringView> Values);
    void decode(int RowIdx, std::vector<QStringView>& Views, QString& Scratch) const;
    // Every row written anew with Edit applied to its values (columns changed), the old blocks dropped.
    void rewriteAll(int NewColCount, const std::function<void(QStringList&)>& Edit);
    void checkRow(int Index, bool AllowEnd) const;

    int FColCount = 0;
    std::deque<uint32_t> FRows;
    // Blocks of BlockSize bytes; a row larger than a block gets an allocation of its own that several entries
    // point into, so that every position maps to its bytes in one step.
    std::vector<uint8_t*> FBlocks;
    std::vector<std::unique_ptr<uint8_t[]>> FAllocations;
    uint64_t FEnd = 0; // the next free position
    qsizetype FAllocated = 0;
    uint64_t FGeneration = 0; // counts the times the bodies were dropped
};
