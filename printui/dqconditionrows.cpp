// The compact filter rows: enabling, greying and moving rows up when a field is cleared.
#include "printui/dqconditionrows.h"

// Keeps the filter rows free of gaps: SetField enables a row when it gets its first field and,
// when a field is cleared, copies the row below up and then clears that one by calling itself,
// until no used row follows. OldField decides whether a row counts as used.
TDQConditionRows::TDQConditionRows()
{
    FRows[0].Field = 0;
    FRows[0].FieldEnabled = true;
}

void TDQConditionRows::EnableRow(int Row)
{
    TDQConditionRow& row = FRows.at(size_t(Row));
    row.Comp = 0;
    row.Enabled = true;
    if (Row + 1 < Count) {
        TDQConditionRow& next = FRows.at(size_t(Row + 1));
        next.Opp = 0;
        next.Field = 0;
        next.FieldEnabled = true;
    }
}

void TDQConditionRows::DisableRow(int Row)
{
    TDQConditionRow& row = FRows.at(size_t(Row));
    row.Comp = -1;
    row.Value.clear();
    row.Enabled = false;
    if (Row + 1 < Count) {
        TDQConditionRow& next = FRows.at(size_t(Row + 1));
        next.Opp = -1;
        next.Field = -1;
        next.FieldEnabled = false;
    }
}

void TDQConditionRows::SetField(int Row, int Index)
{
    TDQConditionRow& row = FRows.at(size_t(Row));
    if (Index > 0) {
        if (row.OldField == 0)
            EnableRow(Row);
        row.OldField = Index;
        row.Field = Index;
        return;
    }
    if (Row + 1 < Count && FRows.at(size_t(Row + 1)).OldField >= 1) {
        // Copied before the recursive call, which overwrites the row below. Clearing row 0 with
        // fields 3, 5, 7 leaves 5, 7, 0.
        const TDQConditionRow next = FRows.at(size_t(Row + 1));
        row.Comp = next.Comp;
        row.CaseIg = next.CaseIg;
        row.Value = next.Value;
        if (Row >= 1)
            row.Opp = next.Opp;
        SetField(Row + 1, 0);
        row.Field = next.Field;
        row.OldField = next.Field;
        return;
    }
    DisableRow(Row);
    row.OldField = 0;
    row.Field = 0;
}

void TDQConditionRows::RefreshEnabled()
{
    for (int n = 0; n < Count; ++n) {
        TDQConditionRow& row = FRows.at(size_t(n));
        row.Enabled = row.Field > 0;
        if (n + 1 < Count)
            FRows.at(size_t(n + 1)).FieldEnabled = row.Field > 0;
    }
    // The loop sets the flag of the row after n, so row 0 gets its own here.
    FRows[0].FieldEnabled = true;
}
