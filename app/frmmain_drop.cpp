// Pictures into the layout: files dropped on the layout window replace a field's picture, graphic or fill or
// become new picture and graphic fields; pictures on the clipboard become new picture fields.
#include "app/frmmain.h"

#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fwkedithelper.h"
#include "document/layers/layer.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undoredo.h"
#include "drawing/images/extclipboard.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "fields/picture/feldgrafik.h"
#include "foundation/fonthelpers.h"
#include "foundation/format.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "widgets/frmstatus.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <cmath>

namespace {

constexpr float NewPictureSize = 500; // new fields from files and the clipboard: 50 × 50 mm

// The next place of a row of new fields: across, then a new row 3 mm lower at the left margin, back to the top
// margin below the bottom one.
void advancePosition(const TLayoutBereich& Bereich, const TFeldBasis& Feld, int& X, int& Y)
{
    X += int(std::nearbyint(Feld.Width())) + 10;
    if (X + Feld.Width() > Bereich.Breite() - Bereich.RandRechts()) {
        X = int(std::nearbyint(Bereich.RandLinks()));
        Y += 30;
        if (Y + Feld.Height() > Bereich.Hoehe() - Bereich.RandUnten())
            Y = int(std::nearbyint(Bereich.RandOben()));
    }
}

} // namespace

bool TFrmMain::LWPreviewAcceptFiles() const
{
    return !EditTextPathAktiv && !EditTextRectAktiv;
}

void TFrmMain::finishNewFelder(TFeldBasis* Last)
{
    if (!Last)
        return;
    EditHelper->AddSelBuffer(Last, true);
    Last->SetSelected(true);
    AktFeld = Last;
    FHitArea = haBRight;
    FPreviewUpdate = true;
    ShowFeldInfos();
    LayoutUpdate();
    LayoutModified = true;
    CheckItems();
}

void TFrmMain::selectDropTarget(TFeldBasis* Feld)
{
    if (EditHelper->IsInSelBuffer(Feld))
        return;
    // Marking the field alone would leave its handles behind when the selection is cleared.
    selectOnly(Feld);
    ShowFeldInfos();
    CheckItems();
    // Its handles show while the question about replacing is asked.
    LayoutUpdate();
}

// Creates one field per file (picture or graphic field) from the position on, each 500 × 500, each one undo step;
// a file that cannot be read is reported and left out.
void TFrmMain::placeNewFelder(TLayoutBereich* Bereich, int X, int Y, const QStringList& Files, const QString& UndoText,
                              const QString& StatusText, bool Grafik)
{
    if (!Bereich || Files.isEmpty())
        return;
    const bool status = !StatusText.isEmpty();
    if (status)
        showStatus(Format(StatusText, TConstArray{TVarRec(int(Files.size()))}), int(Files.size()));
    TFeldBasis* last = nullptr;
    TPreviewBasis* view = LWPreview->Preview();
    for (const QString& file : Files) {
        TFeldBasis* feld = nullptr;
        try {
            if (Grafik)
                feld = new TFeldGrafik(file, Bereich, view, float(X), float(Y));
            else
                feld = new TFeldBild(file, Bereich, view, float(X), float(Y));
        } catch (...) {
            AppException(std::current_exception());
            if (status && FrmStatus().isVisible())
                FrmStatus().OneStep();
            continue;
        }
        feld->SetWidth(NewPictureSize);
        feld->SetHeight(NewPictureSize);
        feld->CalcWinRect();
        feld->SetIstNeu(false);
        FFelder->Add(feld);
        AktFeld = feld;
        UndoRedo->AddUndoNew(UndoText, feld, true);
        if (TLayer* layer = GetAktLayer())
            layer->AddFeld(feld, nullptr);
        LayoutUpdate();
        advancePosition(*Bereich, *feld, X, Y);
        last = feld;
        if (status && FrmStatus().isVisible())
            FrmStatus().OneStep();
    }
    if (status)
        hideStatus();
    finishNewFelder(last);
}

void TFrmMain::LWPreviewDropFiles(const QStringList& Files, const TPoint& Pos)
{
    if (!LWPreviewAcceptFiles())
        return;
    // Both lists in the reverse of the dropped order.
    QStringList pictures, metafiles;
    if (!SplitGraphicFiles(Files, pictures, metafiles))
        return;
    const int x = Pos.X, y = Pos.Y;
    TLayoutBereich* bereich = targetBereich(x, y);

    TFeldBasis* hit = nullptr;
    if (AktFeld && AktFeld->Bereich() == bereich && AktFeld->IsHit(x, y))
        hit = AktFeld;
    else if (TLayer* layer = GetAktLayer())
        hit = IsHitInSeiten(*layer, x, y, AktSeiten, AktFeld);

    if (hit) {
        // The first file of its list (the last one dropped) replaces what the field shows.
        auto replace = [&](const QString& Caption, const std::function<void()>& Load) {
            std::unique_ptr<TFeldBasis> before = FFelder->CloneFeld(hit);
            try {
                Load();
            } catch (...) {
                AppException(std::current_exception());
                return;
            }
            UndoRedo->AddUndoChanged(Caption, before.get(), true);
            LayoutUpdate();
            LayoutModified = true;
            CheckItems();
        };
        if (hit->FeldType() == ftGrafik && !metafiles.isEmpty()) {
            auto* grafik = static_cast<TFeldGrafik*>(hit);
            selectDropTarget(grafik);
            const QString file = metafiles.first();
            if (grafik->HasGraphic() && DlgGrafikErsetzen.ExecuteParams(QStringList{file}) != mrYes)
                return;
            replace(QStringLiteral("Grafik ersetzt"), [grafik, file] { grafik->LoadFromFile(file); });
        } else if (!pictures.isEmpty()) {
            const QString file = pictures.first();
            if (hit->FeldType() == ftBild) {
                auto* bild = static_cast<TFeldBild*>(hit);
                selectDropTarget(bild);
                if (bild->HasImage() && DlgBildErsetzen.ExecuteParams(QStringList{file}) != mrYes)
                    return;
                replace(QStringLiteral("Bild ersetzt"), [bild, file] { bild->LoadFromFile(file); });
            } else if (CanBeFilled(TFeldType(hit->FeldType()))) {
                selectDropTarget(hit);
                if (hit->HasFilling() && DlgNeueFuellung.Execute() != mrYes)
                    return;
                replace(QStringLiteral("Füllung duch Bild ersetzt"), [hit, file] { hit->NewFilling(file); });
            }
        }
        return;
    }

    if (!bereich)
        return;
    if (!pictures.isEmpty()) {
        if (pictures.size() > 1 && DlgDropBilder.ExecuteParams(TConstArray{TVarRec(int(pictures.size()))}) != 1)
            return;
        placeNewFelder(bereich, x, y, pictures, QStringLiteral("hinzugefügt"),
                       pictures.size() > 1 ? QStringLiteral("%d Bildfelder erzeugen ...") : QString(), false);
        return;
    }
    QStringList dropped(metafiles.rbegin(), metafiles.rend());
    placeNewFelder(bereich, x, y, dropped, QStringLiteral("hinzugefügt"),
                   QStringLiteral("%d Grafikfelder einfügen ..."), true);
}

void TFrmMain::AcEditPasteBildExecute(bool FromPopup)
{
    TLayoutBereich* bereich = nullptr;
    int x = 0, y = 0;
    if (FromPopup) {
        x = FLastMouseX;
        y = FLastMouseY;
        bereich = targetBereich(x, y);
    } else {
        bereich = AktFeld ? AktFeld->Bereich() : AktBereich;
        if (!bereich && FKarte)
            bereich = FKarte->GetBereich(AktSeitenTyp == stInnenS ? stSeite2 : stSeite1);
        if (bereich) {
            // The top-left corner inside the margins of the area the field goes to.
            x = int(std::nearbyint(bereich->RandLinks()));
            y = int(std::nearbyint(bereich->RandOben()));
        }
    }
    if (!bereich)
        return;
    const QImage bitmap = QApplication::clipboard()->image();
    if (!bitmap.isNull()) {
        auto* feld = new TFeldBild(bitmap, bereich, LWPreview->Preview(), float(x), float(y));
        feld->SetWidth(NewPictureSize);
        feld->SetHeight(NewPictureSize);
        feld->CalcWinRect();
        FFelder->Add(feld);
        AktFeld = feld;
        UndoRedo->AddUndoNew(QStringLiteral("neu (aus Zwischenablage)"), feld, true);
        if (TLayer* layer = GetAktLayer())
            layer->AddFeld(feld, nullptr);
        finishNewFelder(feld);
        return;
    }
    QStringList files;
    if (!TExtClipboard().GetGraphicFiles(files) || files.isEmpty())
        return;
    const int count = int(files.size());
    if (count > 1 && DlgPasteBilder.ExecuteParams(TConstArray{TVarRec(count), TVarRec(count)}) != mrYes)
        return;
    placeNewFelder(bereich, x, y, files, QStringLiteral("neu (aus Zwischenablage)"),
                   QStringLiteral("%d Bilder aus Zwischenablage einfügen ..."), false);
}
