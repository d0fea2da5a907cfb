// The chooser of the online card templates, while the online features are off.
#include "app/online/vorlagendlg.h"

bool VorlageAuswaehlen(const QString& Title, const QString& Kategorien, QIODevice* LayoutStream, QString& LayoutName)
{
    Q_UNUSED(Title);
    Q_UNUSED(Kategorien);
    Q_UNUSED(LayoutStream);
    LayoutName.clear();
    return false;
}
