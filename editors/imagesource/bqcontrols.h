// Small helpers the image-source dialog and its frames share: named controls and the range message.
#pragma once

#include <QObject>
#include <QString>

class TExtDialog;

template <class T>
T* BQNamed(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The information message of a number input whose value lies outside its range; the two %s take minimum and
// maximum.
void SetupRangeErrorMessage(TExtDialog& Message);
