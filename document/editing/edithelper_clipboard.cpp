// The clipboard copy of the selected fields: their records framed as in the field list of a layout file.
#include "document/editing/edithelper.h"

#include "document/editing/editservices.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "drawing/images/extclipboard.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QBuffer>

namespace {

// A group's record names its members by ID only, so their records go first (nested groups alike); object
// fields never travel.
void writeRecord(TFeldBasis* Feld, TWriter& Writer)
{
    if (Feld->FeldType() == ftObjekt)
        return;
    if (auto* gruppe = dynamic_cast<TFeldGruppe*>(Feld))
        for (int i = 0; i < gruppe->AnzFelder(false); ++i)
            writeRecord(gruppe->GetFeld(i), Writer);
    Feld->_Write(Writer);
}

} // namespace

QByteArray TEditHelper::FieldsStream(const QList<TFeldBasis*>& Fields)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TWriter writer(&buffer, 2048);
    for (TFeldBasis* feld : Fields)
        writeRecord(feld, writer);
    writer.WriteBoolean(false);
    writer.FlushBuffer();
    return buffer.data();
}

void TEditHelper::ClipboardCopy(const QString& Format)
{
    if (FSelBuffer.isEmpty())
        return;
    QString format = CFZLMField;
    int steps = 0;
    for (const TFeldBasis* feld : FSelBuffer) {
        if (feld->IsSpecial())
            format = Format;
        steps += feld->AnzFelder(true);
    }
    struct StatusWindow {
        StatusWindow(int Steps)
        {
            if (EditWindow)
                EditWindow->ShowStatus(QStringLiteral("Kopieren in Zwischenablage ..."), Steps);
        }
        ~StatusWindow()
        {
            if (EditWindow)
                EditWindow->HideStatus(true);
        }
    } status(steps);
    // The stream is complete before the clipboard is touched, so a failing record keeps the old content.
    const QByteArray stream = FieldsStream(FSelBuffer);
    ExtClipboard().SetMemoryStream(format, stream);
}
