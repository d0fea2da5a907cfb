// The selection and editing helper of the layout window (the selection itself; the commands join later).
#pragma once

#include <QList>
#include <QString>

class TFeldBasis;

class TEditHelper {
public:
    TEditHelper() = default;
    virtual ~TEditHelper() = default;
    TEditHelper(const TEditHelper&) = delete;
    TEditHelper& operator=(const TEditHelper&) = delete;

    // Selects Feld, after the old selection is cleared (DoClear) or when it lies on another page, so that the
    // selection never spans two pages. AktFeld stays as it is.
    void AddSelBuffer(TFeldBasis* Feld, bool DoClear);
    // The current field leaves the selection state; the program's helper also empties the selection.
    virtual void ClearSelBuffer();

    int SelCount() const { return int(FSelBuffer.size()); }
    // The selected field at an index, nil outside.
    TFeldBasis* GetSelItem(int Index) const { return Index >= 0 && Index < FSelBuffer.size() ? FSelBuffer[Index] : nullptr; }
    bool IsInSelBuffer(const TFeldBasis* Feld) const;
    // The number of selected fields as the status line words it.
    QString AnzahlObjekte() const;

protected:
    // The selection in selection order; the fields belong to the field list.
    QList<TFeldBasis*> FSelBuffer;
};
