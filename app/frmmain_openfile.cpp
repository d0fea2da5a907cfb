// The main window and the open dialog: its start mode with the file history, a chosen template or a new layout.
#include "app/frmmain.h"

#include "app/openfile/dlgopenfile.h"
#include "app/mainstate.h"
#include "fields/card/layoutkarte.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "widgets/modalresults.h"

#include <QBuffer>

bool TFrmMain::OfferStartDialog()
{
    if (GetProgOptionen().History().Count() == 0)
        return true;
    // A chosen online template arrives in this stream.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    QString name;
    const int result = TDlgOpenFile::Execute(true, true, QString(), &stream, name, this);
    switch (result) {
    case mrCancel:
        // The start dialog closed without a choice: the program ends.
        ClearLayout();
        emit closed();
        return false;
    case mrOk:
        stream.seek(0);
        if (ReadLayout(stream, name, true)) {
            setWindowTitle(ProgTitle + QStringLiteral(" - ") + KartenArtName(FKarte->KartenArt())
                           + QStringLiteral(": [Vorlage = ") + LayoutName + QLatin1Char(']'));
            LayoutName.clear();
            LayoutFileBase.clear();
        } else {
            AcDateiNeuExecute();
        }
        break;
    case mrYes:
        OpenLayout(name);
        break;
    default:
        AcDateiNeuExecute();
        break;
    }
    return true;
}
