// The selection and editing helper of the layout window (the selection itself; the commands join later).
#pragma once

#include <QList>

class TFeldBasis;

class TEditHelper {
public:
    TEditHelper() = default;
    virtual ~TEditHelper() = default;
    TEditHelper(const TEditHelper&) = delete;
    TEditHelper& operator=(const TEditHelper&) = delete;

    int SelCount() const { return int(FSelBuffer.size()); }
    // The selected field at an index, nil outside.
    TFeldBasis* GetSelItem(int Index) const { return Index >= 0 && Index < FSelBuffer.size() ? FSelBuffer[Index] : nullptr; }
    bool IsInSelBuffer(const TFeldBasis* Feld) const;

protected:
    // The selection in selection order; the fields belong to the field list.
    QList<TFeldBasis*> FSelBuffer;
};
