// The preset buttons of the mail-merge dialogs.
#include "printui/dialogbuttons.h"

#include "widgets/imgbutton.h"

#include <algorithm>

TImgButton* NewKindButton(QWidget* Parent, const QString& Name, TImgButtonKind Kind)
{
    auto* button = new TImgButton(Parent);
    button->setObjectName(Name);
    button->SetKind(Kind);
    button->setMinimumWidth(std::max(110, button->sizeHint().width() + button->GetImageWidth() + button->Spacing()));
    return button;
}
