// The selection and editing helper of the layout window.
#include "document/editing/edithelper.h"

bool TEditHelper::IsInSelBuffer(const TFeldBasis* Feld) const
{
    for (const TFeldBasis* f : FSelBuffer)
        if (f == Feld)
            return true;
    return false;
}
