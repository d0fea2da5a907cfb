// The application object that catches every exception at the event loop and shows it.
#include "app/fwkapplication.h"

#include "app/frmmain.h"
#include "widgets/extdialog.h"

// Catches what an event handler throws before it can unwind through the event loop and passes it
// to the main window, or to an error dialog while there is no main window.
TFWKApplication::TFWKApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

bool TFWKApplication::notify(QObject* Receiver, QEvent* Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        AppException(std::current_exception());
        return false;
    }
}

void AppException(const std::exception_ptr& E)
{
    if (TFrmMain* main = FrmMainWindow()) {
        main->AppException(E);
        return;
    }
    try {
        // Rethrowing brings back the type behind the pointer; E must hold an exception, as
        // rethrowing a null one is undefined.
        std::rethrow_exception(E);
    } catch (const std::exception& e) {
        ShowErrorDialog(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorDialog(QStringLiteral("Unbekannter Fehler"));
    }
}
