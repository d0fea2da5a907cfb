// The main program's part of envelope runs: the confirmation between hand-fed envelopes and the PDF file request.
#include "app/envelopeservices.h"

#include "app/printrun.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "widgets/extdialog.h"

#include <QWidget>

// Fills the shared mail-merge info object with a confirmation dialog, a child of the main window,
// and a callback that asks for the PDF file name over that same window. Envelope runs then reach
// both through the info object, so this must run before one starts.
void InstallEnvelopeServices(QWidget* MainWindow)
{
    TFWKSeriendruckInfo& info = FWKSeriendruckInfo();
    auto* confirm = new TExtDialog(MainWindow);
    confirm->setObjectName(QStringLiteral("DlgUmschlagWeiter"));
    confirm->SetDialogType(mtConfirmation);
    confirm->SetTitle(QStringLiteral("Bestätigung!"));
    confirm->SetInfo({QStringLiteral("Warten Sie bis der aktuelle Briefumschlag"),
                      QStringLiteral("vollständig ausgedruckt ist und legen Sie"),
                      QStringLiteral("dann den nächsten Umschlag in die "),
                      QStringLiteral("Papierzufuhr des Druckers."), QString(),
                      QStringLiteral("Soll der Druck nun fortgesetzt werden?")});
    confirm->SetBtnSystem({mbYes, mbCancel});
    confirm->SetAlignment(taCenter);
    confirm->SetPosition(poActiveCenter);
    info.DlgBestaetigung = confirm;
    // The main window deletes the dialog as its child; clearing the pointer then keeps the
    // longer-lived info object from holding a dangling one.
    QObject::connect(confirm, &QObject::destroyed, [&info] { info.DlgBestaetigung = nullptr; });
    info.AskPdfFileName = [MainWindow] { return AskPdfFileName(MainWindow); };
}
