// The button row of the editors' dialogs.
#include "editors/dialogbuttons.h"

#include "widgets/imgbutton.h"

#include <QBoxLayout>

// Creates a button as a child of Parent, sets its default and cancel roles and modal result, and
// appends it to Row, so the order of calls decides the order shown.
TImgButton* AddDialogButton(QWidget* Parent, QBoxLayout* Row, const char* Name, const QString& Caption, int ModalResult,
                            bool Default, bool Cancel)
{
    auto* button = new TImgButton(Parent);
    button->setObjectName(QString::fromLatin1(Name));
    button->setText(Caption);
    button->SetDefault(Default);
    button->SetCancel(Cancel);
    button->SetModalResult(ModalResult);
    Row->addWidget(button);
    return button;
}
