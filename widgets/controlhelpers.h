// Small rules shared by the controls: how a property setter stores and repaints, how alignments map to Qt's.
#pragma once

#include "platform/gdiplus/gpstringformat.h"

#include <QWidget>

// Stores the value and repaints the control when it changed, as every property setter of the controls does.
template <typename T>
void SetProperty(QWidget* Control, T& Field, const T& Value)
{
    if (Field != Value) {
        Field = Value;
        Control->update();
    }
}

inline Qt::Alignment HorizontalAlignment(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    case taLeftJustify: break;
    }
    return Qt::AlignLeft;
}
