// The main window and the open dialog: its start mode with the file history, a chosen template or a new layout;
// the templates command.
#include "app/frmmain.h"

#include "app/online/vorlagendlg.h"
#include "app/openfile/dlgopenfile.h"
#include "app/mainstate.h"
#include "fields/card/layoutkarte.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "widgets/modalresults.h"

#include <QBuffer>

bool TFrmMain::openTemplate(QIODevice& Stream, const QString& Name)
{
    Stream.seek(0);
    if (!ReadLayout(Stream, Name, true))
        return false;
    setWindowTitle(ProgTitle + QStringLiteral(" - ") + KartenArtName(FKarte->KartenArt())
                   + QStringLiteral(": [Vorlage = ") + LayoutName + QLatin1Char(']'));
    LayoutName.clear();
    LayoutFileBase.clear();
    UpdateHistoryMenu();
    return true;
}

void TFrmMain::AcDateiVorlagenExecute()
{
    if (!AskSaveChanges())
        return;
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    QString name;
    if (VorlageAuswaehlen(QStringLiteral("Karten-Vorlage auswählen:"), QStringLiteral("Anlässe:"), &stream, name))
        openTemplate(stream, name);
}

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
        // The start dialog closed without a choice: the program ends, keeping what the dialog changed (favourites).
        ClearLayout();
        GetProgOptionen().WriteOptions();
        emit closed();
        return false;
    case mrOk:
        if (!openTemplate(stream, name))
            AcDateiNeuExecute();
        break;
    case mrYes: OpenLayout(name); break;
    default: AcDateiNeuExecute(); break;
    }
    return true;
}
