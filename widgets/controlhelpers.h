// Small rules shared by the controls: how a property setter stores and repaints, how alignments map to Qt's.
#pragma once

#include "platform/colors.h"
#include "platform/gdiplus/gpstringformat.h"

#include <QApplication>
#include <QWidget>

// A control's border: none, or the single sunken edit frame.
enum class TBorderStyle { bsNone, bsSingle };

// Stores the value and repaints the control when it changed, as every property setter of the controls does.
template <typename T>
void SetProperty(QWidget* Control, T& Field, const T& Value)
{
    if (Field != Value) {
        Field = Value;
        Control->update();
    }
}

// The field of a self-painted edit: disabled, the window colour greys as a plain edit's field does; a colour of
// its own stays.
inline QColor EditFieldColor(const QWidget* Control, TColor Color)
{
    if (!Control->isEnabled() && Color == clWindow)
        return QApplication::palette(Control).color(QPalette::Disabled, QPalette::Base);
    return ColorToQColor(Color);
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
