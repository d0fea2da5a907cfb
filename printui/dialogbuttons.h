// The buttons of the mail-merge and envelope dialogs: preset kinds and plain captions.
#pragma once

#include "widgets/imgbuttonkinds.h"

#include <QString>

class QWidget;
class TImgButton;

// A button of a preset kind with its object name, wide enough for the glyph beside the caption.
TImgButton* NewKindButton(QWidget* Parent, const QString& Name, TImgButtonKind Kind);

// A button with its object name and caption that closes nothing by itself.
TImgButton* NewCaptionButton(QWidget* Parent, const char* Name, const QString& Caption);
