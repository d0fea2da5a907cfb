// The card designer's application object: no exception crosses the event loop, each reaches the main window's handler.
#pragma once

#include <QApplication>

class TFWKApplication : public QApplication {
    Q_OBJECT
public:
    TFWKApplication(int& Argc, char** Argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};

// Shows an exception that reached the event loop: through the main window when there is one, else as an error line.
void AppException(const std::exception_ptr& E);
