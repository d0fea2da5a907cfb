// The chooser of the online card templates: its entry operation.
#pragma once

#include <QString>

class QIODevice;

// Lets the user choose a template; True with its layout in LayoutStream (at 0) and its name in LayoutName. Without
// the online features (no web-service address) there is nothing to choose: False.
bool VorlageAuswaehlen(const QString& Title, const QString& Kategorien, QIODevice* LayoutStream, QString& LayoutName);
