// The buttons of the mail-merge and envelope dialogs: preset kinds and plain captions.
#include "printui/dialogbuttons.h"

#include "widgets/imgbutton.h"
#include "widgets/modalresults.h"

#include <algorithm>

// Two factories that return a named button built under the given parent. For a preset kind the
// minimum width is size hint plus image plus spacing, but at least 110: 80 + 16 + 4 gives 100, so
// 110 holds.
TImgButton* NewKindButton(QWidget* Parent, const QString& Name, TImgButtonKind Kind)
{
    auto* button = new TImgButton(Parent);
    button->setObjectName(Name);
    button->SetKind(Kind);
    button->setMinimumWidth(std::max(110, button->sizeHint().width() + button->GetImageWidth() + button->Spacing()));
    return button;
}

TImgButton* NewCaptionButton(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* button = new TImgButton(Parent);
    button->setObjectName(QLatin1String(Name));
    button->setText(Caption);
    button->SetModalResult(mrNone);
    return button;
}
