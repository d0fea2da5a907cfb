// Helpers for placing forms, keeping one check box of a group checked and drawing engraved text.
#pragma once

#include "foundation/basics.h"

#include <QList>
#include <QRect>
#include <QString>

class QAbstractButton;
class QPainter;
class QPalette;
class QWidget;

// The program's main form, registered by the main window; nullptr before.
void SetMainForm(QWidget* Form);
QWidget* MainForm();

// Places the form: on the screen, over the main form, its owner (parent) or the active form.
void PositionForm(QWidget* Form, TDlgPos Pos);
// Centres over the main form on screens at least 700 pixels wide, else (a sizeable form taking the whole screen)
// on the screen.
void CenterFormOnMainForm(QWidget* Form);
// When exactly one box is checked it is disabled so it cannot be unchecked; otherwise all are enabled.
void KeepOneCheckBoxChecked(const QList<QAbstractButton*>& CheckBoxes);
// Disabled-looking text: once offset by (1, 1) in the light colour, then in place in the dark colour.
void DrawEmbossedText(QPainter& Painter, const QString& Text, const QRect& Rect, int Flags, const QPalette& Palette);
