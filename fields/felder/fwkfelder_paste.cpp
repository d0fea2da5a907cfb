// Pasting fields from the clipboard: the whole section read into a staging list, then committed with new IDs.
#include "fields/felder/fwkfelder.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/layers/layer.h"
#include "drawing/images/extclipboard.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <QBuffer>
#include <QHash>

#include <vector>

namespace {

// Whether the staged groups, by the member IDs they were copied with, nest deeper than grouping makes them; a group
// that contains itself nests without end. Each pass takes every group at least one level deeper than a member group
// found so far, so the passes end by MaxNesting + 1 levels.
bool NestsTooDeep(const std::vector<std::unique_ptr<TFeldBasis>>& Staged)
{
    // A group by the ID it was copied under: the first of that ID, as the new IDs are handed out.
    QHash<int, TFeldGruppe*> groups;
    QHash<TFeldGruppe*, int> depth;
    for (const std::unique_ptr<TFeldBasis>& feld : Staged)
        if (auto* gruppe = dynamic_cast<TFeldGruppe*>(feld.get())) {
            depth.insert(gruppe, 1);
            if (feld->ID() > 0 && !groups.contains(feld->ID()))
                groups.insert(feld->ID(), gruppe);
        }
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (auto it = depth.begin(); it != depth.end(); ++it)
            for (int id : it.key()->FelderIDs())
                if (TFeldGruppe* inner = groups.value(id); inner && depth.value(inner) >= it.value()) {
                    it.value() = depth.value(inner) + 1;
                    if (it.value() > TFeldGruppe::MaxNesting)
                        return true;
                    deeper = true;
                }
    }
    return false;
}

} // namespace

bool TFWKFelder::ClipboardPaste(TLayoutBereich* Bereich)
{
    QByteArray data;
    TExtClipboard& clipboard = ExtClipboard();
    if (!clipboard.GetMemoryStream(CFZLMField, data) && !clipboard.GetMemoryStream(CFFWKField, data))
        return false;
    if (data.isEmpty())
        return false;
    PasteStream(data, Bereich);
    return true;
}

void TFWKFelder::PasteStream(const QByteArray& Data, TLayoutBereich* Bereich)
{
    // Staged: nothing is listed, layered or selected until the closing False was read.
    std::vector<std::unique_ptr<TFeldBasis>> staged;
    {
        QByteArray bytes = Data;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Clipboard data are always in the running program's format.
        TFileVersionGuard version(WriteProgVersion, WriteFileVersion);
        TReader reader(&buffer, 2048);
        while (reader.ReadBoolean()) {
            std::unique_ptr<TFeldBasis> feld = CreateFeld(reader.ReadInteger());
            feld->_Read(reader);
            if (FileVersion < 20 && feld->FeldType() == ftText)
                ConvertFeld(feld);
            staged.push_back(std::move(feld));
        }
    }
    // As deep groups in a layout read: damage, which would cost every paint and change.
    if (NestsTooDeep(staged))
        throw EReadError(errmsg::ReadError());

    if (EditHelper)
        EditHelper->ClearSelBuffer();
    // New IDs, remembered by the IDs the fields were copied under, so that pasted groups find pasted members only.
    QHash<int, int> neueIDs;
    QList<TFeldBasis*> pasted;
    for (std::unique_ptr<TFeldBasis>& feld : staged) {
        const int alteID = feld->ID();
        feld->SetID(0);
        TFeldBasis* added = feld.release();
        Add(added);
        if (alteID > 0 && !neueIDs.contains(alteID))
            neueIDs.insert(alteID, added->ID());
        pasted.append(added);
    }
    for (TFeldBasis* feld : pasted)
        if (auto* gruppe = dynamic_cast<TFeldGruppe*>(feld)) {
            QList<int>& ids = gruppe->FelderIDs();
            for (int& id : ids)
                id = neueIDs.value(id, 0);
            ids.removeAll(0);
            gruppe->UpdateGruppenFelder();
        }
    // Members live in their group, not on a layer.
    QList<TFeldBasis*> topLevel;
    for (TFeldBasis* feld : pasted)
        if (!feld->Gruppe())
            topLevel.append(feld);
    for (TFeldBasis* feld : topLevel) {
        // Without an area given (a whole page shown) a field keeps the area its record names, on the page shown.
        if (TLayoutBereich* area = TEditHelper::PasteArea(Bereich, *feld))
            feld->SetBereich(area);
        if (TLayer* layer = GetAktLayer())
            layer->AddFeld(feld, nullptr);
        if (EditHelper)
            EditHelper->AddSelBuffer(feld, false);
    }
    if (OnUndoPaste)
        OnUndoPaste(topLevel);
    else if (EditHelper)
        EditHelper->AddUndoPaste(); // the selection is the pasted fields now
    LayoutModified = true;
}
