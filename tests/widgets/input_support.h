// Helpers of the input-control tests: the German number format and a shown, active form to hold the controls.
#pragma once

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& Text, std::ostream* Out)
{
    *Out << '"' << Text.toStdString() << '"';
}
inline void PrintTo(const QStringList& Texts, std::ostream* Out)
{
    *Out << '[' << Texts.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace widgetstest {

// German separators while the test runs: "." for thousands, "," for decimals.
class TGermanLocale {
public:
    TGermanLocale() : FOld(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~TGermanLocale() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

// A shown and active window: the focus moves only inside the active window.
class TTestForm : public QWidget {
public:
    TTestForm()
    {
        resize(320, 240);
        Other = new QPushButton(QStringLiteral("Weiter"), this);
        Other->setGeometry(200, 200, 80, 24);
        show();
        QApplication::setActiveWindow(this);
    }
    // A control to move the focus to.
    QPushButton* Other;
};

// Runs queued calls and posted events (the focus taken back, posted exits).
inline void RunQueued()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace widgetstest
