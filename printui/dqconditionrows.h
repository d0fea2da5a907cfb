// The five filter rows of the mail-merge options as plain values, and the rule that keeps them compact.
#pragma once

#include <QString>

#include <array>

// One row as its controls show it. Box indexes are -1 while a box is cleared and greyed.
struct TDQConditionRow {
    int Field = -1;      // field box: 0 = no field, i = field i - 1
    int OldField = 0;    // the field box's last index; 0 = none
    int Comp = -1;       // comparison box
    bool CaseIg = false; // case button pressed
    QString Value;
    int Opp = -1;              // link box (rows 2 to 5)
    bool Enabled = false;      // comparison, case button and value usable
    bool FieldEnabled = false; // field box and link box usable
    friend bool operator==(const TDQConditionRow&, const TDQConditionRow&) = default;
};

class TDQConditionRows {
public:
    static constexpr int Count = 5;

    // Row 1 usable with no field, the others greyed.
    TDQConditionRows();

    TDQConditionRow& operator[](int Row) { return FRows.at(size_t(Row)); }
    const TDQConditionRow& operator[](int Row) const { return FRows.at(size_t(Row)); }

    // The field box of a row (from 0) got an index: a field enables the row, none pulls the rows below up.
    void SetField(int Row, int Index);
    // The enabled states again from the fields, choices and values unchanged (the filter switched back on).
    void RefreshEnabled();

private:
    void EnableRow(int Row);
    void DisableRow(int Row);

    std::array<TDQConditionRow, Count> FRows;
};
