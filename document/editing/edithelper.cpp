// The selection and editing helper of the layout window.
#include "document/editing/edithelper.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"

void TEditHelper::AddSelBuffer(TFeldBasis* Feld, bool DoClear)
{
    if (DoClear || (!FSelBuffer.isEmpty() && FSelBuffer.first()->Seite() != Feld->Seite()))
        ClearSelBuffer();
    if (IsInSelBuffer(Feld))
        return;
    FSelBuffer.append(Feld);
    Feld->SetSelected(true);
    Feld->Select(DoClear);
}

void TEditHelper::ClearSelBuffer()
{
    if (AktFeld && AktFeld->Selected()) {
        AktFeld->SetSelected(false);
        AktFeld = nullptr;
    }
}

bool TEditHelper::IsInSelBuffer(const TFeldBasis* Feld) const
{
    for (const TFeldBasis* f : FSelBuffer)
        if (f == Feld)
            return true;
    return false;
}

QString TEditHelper::AnzahlObjekte() const
{
    const int n = SelCount();
    if (n == 0)
        return QStringLiteral("Keine Objekte");
    if (n == 1)
        return QStringLiteral("~Ein~ Objekt");
    return u'~' + QString::number(n) + QStringLiteral("~ Objekte");
}
