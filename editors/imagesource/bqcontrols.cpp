// Small helpers the image-source dialog and its frames share.
#include "editors/imagesource/bqcontrols.h"

#include "widgets/extdialog.h"

void SetupRangeErrorMessage(TExtDialog& Message)
{
    Message.SetDialogType(mtInformation);
    Message.SetTitle(QStringLiteral("Fehlerhafter Wert!"));
    Message.SetInfo({QStringLiteral("Der eingegebene Wert muss"), QStringLiteral("zwischen %s und %s liegen!")});
    Message.SetBtnSystem({mbOK});
}
