// The preset buttons of the mail-merge dialogs.
#pragma once

#include "widgets/imgbuttonkinds.h"

#include <QString>

class QWidget;
class TImgButton;

// A button of a preset kind with its object name, wide enough for the glyph beside the caption.
TImgButton* NewKindButton(QWidget* Parent, const QString& Name, TImgButtonKind Kind);
