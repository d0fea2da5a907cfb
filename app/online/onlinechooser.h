// What the template and gallery choosers share: the consent and connection steps and the painting of a cell.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QString>

class QPainter;
class TExtDialog;
struct TRect;

// While Confirm is on, asks Dialog; only "Weiter" continues, and its ticked check box switches Confirm off.
bool AskOnlineConsent(TExtDialog& Dialog, bool& Confirm);
// Tests the connection to the web service; without one shows the no-connection message. False without an address,
// at once and without a message (the online entries are greyed out then). A non-empty StatusText stands in the
// status window while the test runs.
bool CheckOnlineConnection(const QString& StatusText = QString());
// A cell: its background by selection, the picture fitted above a 20-px line with the text.
void PaintOnlineCell(QPainter& Canvas, const TRect& OutRect, const QImage& Image, const QString& Text, bool Selected);
// The area a cell of CellSize gives its picture.
QSize OnlineCellPictureBox(int CellSize);

// The chooser forms live from their first use to the program's end.
template <class TForm>
TForm* EnsureOnlineForm(QPointer<TForm>& Store)
{
    if (!Store) {
        Store = new TForm;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, Store.data(), &QObject::deleteLater);
    }
    return Store.data();
}
