// Printing a card: the placings on the sheet, the front and back jobs of every card kind, the fold edge lines.
#include "app/printrun.h"

#include "app/mainstate.h"

#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "platform/printer.h"
#include "widgets/filedialog.h"
#include "widgets/modaldialog.h"

#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

namespace {

enum TPlacing { plGanzesBlatt, plNebeneinander, plUntereinander };

// One sheet side being painted: the job's graphics and the card.
class TDruckJob {
public:
    TDruckJob(TLayoutKarte& Karte, TFWKFelder& Felder, TMyGraphics& Graphics)
        : FKarte(Karte), FFelder(Felder), G(Graphics)
    {
    }

    // Moves the graphics to where the rectangle goes on the sheet (Half 0 or 1 of a halved sheet) and draws the
    // crop marks around it while the layout asks for them; Marks False leaves them out. Answers the translation.
    TGPPointF Place(const TGPRectF& Rect, TPlacing Placing, int Half, bool Marks = true)
    {
        TPrinter& printer = *OrvPrinters::Printer();
        const float sw = float(printer.SheetWidth());
        const float sh = float(printer.SheetHeight());
        const float w = Rect.Width;
        const float h = Rect.Height;
        bool centred = false;
        TGPPointF move{0, 0};
        switch (Placing) {
        case plGanzesBlatt:
            centred = sw > w || sh > h;
            move = {(sw - w) / 2, (sh - h) / 2};
            break;
        case plNebeneinander:
            centred = sw > 2 * w || sh > h;
            move = {(sw / 2 - w) / 2, (sh - h) / 2};
            break;
        case plUntereinander:
            centred = sw > w || sh > 2 * h;
            move = {(sw - w) / 2, (sh / 2 - h) / 2};
            break;
        }
        if (!centred)
            move = {0, 0};
        // The second half lies in the other half of the sheet, centred or not.
        if (Half == 1) {
            if (Placing == plNebeneinander)
                move.X += sw / 2;
            else if (Placing == plUntereinander)
                move.Y += sh / 2;
        }
        if (move.X != 0 || move.Y != 0)
            G.TranslateTransform(move.X, move.Y);
        if (Marks && FKarte.Schnittmarken()) {
            // The marks' room: the rectangle's share of the sheet (a half of a halved one) where the printer reaches.
            TGPRectF share(0, 0, sw, sh);
            if (Placing == plNebeneinander)
                share = TGPRectF(Half == 1 ? sw / 2 : 0, 0, sw / 2, sh);
            else if (Placing == plUntereinander)
                share = TGPRectF(0, Half == 1 ? sh / 2 : 0, sw, sh / 2);
            const TRect& p = printer.PrintableRect();
            const float l = std::max(share.X, float(p.Left)), t = std::max(share.Y, float(p.Top));
            const float r = std::min(share.X + share.Width, float(p.Right));
            const float b = std::min(share.Y + share.Height, float(p.Bottom));
            FKarte.PrintSchnittmarken(G, Rect, centred,
                                      TGPRectF(l - move.X, t - move.Y, std::max(r - l, 0.0f), std::max(b - t, 0.0f)));
        }
        return move;
    }

    // Turns the whole page by half a turn within its own rectangle.
    void TurnPage(const TKartenSeite& Seite)
    {
        G.TranslateTransform(Seite.Breite(), Seite.Hoehe());
        G.ScaleTransform(-1, -1);
    }

    // One area's background and fields at its place on its page; turned by half a turn when the area prints turned
    // and NoFlip is not set.
    void Bereich(TSeitenTyp Typ, bool NoFlip = false)
    {
        if (TFWKBereich* bereich = FKarte.GetBereich(Typ))
            PaintBereich(G, *bereich, NoFlip);
    }

    // The panels of the outside page in their order.
    void Aussen(TKartenArt Art)
    {
        for (const TSeitenTyp typ : AussenFolge(Art))
            Bereich(typ);
    }

    // Paint twice, in the two halves of the sheet, each placed on its own.
    void Halves(const TGPRectF& Rect, TPlacing Placing, const std::function<void()>& Paint)
    {
        for (int half = 0; half < 2; ++half)
            Saved([&] {
                Place(Rect, Placing, half);
                Paint();
            });
    }

    // Runs Paint between a save and a restore of the graphics state.
    void Saved(const std::function<void()>& Paint)
    {
        const TGraphicsState state = G.Save();
        Paint();
        G.Restore(state);
    }

    // The card's two edges on the back of the folded third-of-A4 cards, where the sheet is cut.
    void FoldEdgeLines(bool Vertical, const TGPPointF& Moved)
    {
        const TFWKBereich* links = FKarte.GetBereich(stSeite2);
        const TFWKBereich* rechts = FKarte.GetBereich(stSeite3);
        if (!links || !rechts)
            return;
        TGPPen pen(0xFF808080, 1);
        pen.SetDashStyle(DashStyleDash);
        // An edge on the sheet's own edge needs no line.
        if (Vertical) {
            const float x = links->OffsetX();
            if (x + Moved.X > 0)
                G.DrawLine(&pen, x, links->OffsetY(), x, links->OffsetY() + links->Hoehe());
            const float r = rechts->OffsetX() + rechts->Breite();
            G.DrawLine(&pen, r, rechts->OffsetY(), r, rechts->OffsetY() + rechts->Hoehe());
        } else {
            const float y = links->OffsetY();
            if (y + Moved.Y > 0)
                G.DrawLine(&pen, links->OffsetX(), y, links->OffsetX() + links->Breite(), y);
            const float b = rechts->OffsetY() + rechts->Hoehe();
            G.DrawLine(&pen, rechts->OffsetX(), b, rechts->OffsetX() + rechts->Breite(), b);
        }
    }

    TLayoutKarte& FKarte;
    TFWKFelder& FFelder;
    TMyGraphics& G;
};

// One printer job: begun, painted, ended. A failure leaves the job to the print run, which ends it.
void runJob(TLayoutKarte& Karte, TFWKFelder& Felder, const std::function<void(TDruckJob&)>& Paint)
{
    TPrinter& printer = *OrvPrinters::Printer();
    // The card's lengths go onto the canvas as they are: its unit is theirs, whoever made or changed the printer.
    printer.SetScaling(cscMM10);
    printer.BeginDoc();
    {
        TMyGraphics graphics(&printer, false);
        Felder.ResetSerienTexte();
        TDruckJob job(Karte, Felder, graphics);
        Paint(job);
    }
    printer.EndDoc();
}

// The folded cards two to a sheet: one above the other or side by side.
TPlacing halvesOf(TKartenArt Art)
{
    return Art == kaA4_A6_KlappKHoch || Art == kaA4_A6_KlappLQuer ? plUntereinander : plNebeneinander;
}

bool isThirdOfA4(TKartenArt Art)
{
    return Art == kaA4_A4_GedritteltH || Art == kaA4_DL_KlappHochZ || Art == kaA4_DL_KlappQuerZ
           || Art == kaA4_A4_GedritteltQ || Art == kaA4_DL_KlappHochN || Art == kaA4_DL_KlappQuerN;
}

} // namespace

QList<TSeitenTyp> AussenFolge(TKartenArt Art)
{
    switch (Art) {
    case kaA4_A4_Hochformat:
    case kaA4_A4_Querformat:
    case kaA5_A5_Hochformat:
    case kaA5_A5_Querformat:
    case kaA4_A5_Hochformat:
    case kaA4_A5_Querformat: return {stSeite1};
    case kaA4_A4_GedritteltH:
    case kaA4_A4_GedritteltQ: return {stSeite1, stSeite2, stSeite3};
    case kaA4_A6_FaltKHoch:
    case kaA4_A6_FaltLQuer:
    case kaA4_A6_FaltKQuer:
    case kaA4_A6_FaltLHoch: return {stSeite1, stSeite4};
    default: return {stSeite4, stSeite1};
    }
}

bool TKartenDruck::HatRueckseite(int KartenArt)
{
    switch (KartenArt) {
    case kaA4_A6_KlappKHoch:
    case kaA4_A6_KlappLQuer:
    case kaA4_A6_KlappKQuer:
    case kaA4_A6_KlappLHoch:
    case kaA4_A5_KlappHoch:
    case kaA4_A5_KlappQuer:
    case kaA4_DL_KlappHochZ:
    case kaA4_DL_KlappQuerZ:
    case kaA4_DL_KlappHochN:
    case kaA4_DL_KlappQuerN:
    case kaA5_A6_KlappHoch:
    case kaA5_A6_KlappQuer: return true;
    default: return false;
    }
}

void TKartenDruck::PrintKarte(int Side)
{
    const TKartenArt art = FKarte.KartenArt();
    if (art == kaUnbekannt || int(art) > KartenArtCount)
        return;
    if (!HatRueckseite(art)) {
        frontJob();
        return;
    }
    if (Side == dsBeide || Side == dsVorne)
        frontJob();
    if (Side == dsHinten || (Side == dsBeide && (!AskRueckseite || AskRueckseite())))
        backJob();
}

void TKartenDruck::frontJob()
{
    const TKartenArt art = FKarte.KartenArt();
    runJob(FKarte, FFelder, [&](TDruckJob& job) {
        TKartenSeite* aussen = FKarte.AussenS();
        TKartenSeite* innen = FKarte.InnenS();
        switch (art) {
        case kaA4_A4_Hochformat:
        case kaA4_A4_Querformat:
        case kaA5_A5_Hochformat:
        case kaA5_A5_Querformat:
        case kaA4_A4_GedritteltH:
        case kaA4_A4_GedritteltQ:
            job.Place(FKarte.GetPageRect(), plGanzesBlatt, 0);
            FKarte.PaintHintergrundAS(job.G);
            job.Aussen(art);
            break;
        case kaA4_A6_FaltKHoch:
        case kaA4_A6_FaltLQuer:
            job.Place(FKarte.GetPageRect(), plGanzesBlatt, 0);
            job.Saved([&] {
                job.TurnPage(*innen);
                FKarte.PaintHintergrundIS(job.G);
                job.Bereich(stSeite2, true);
                job.Bereich(stSeite3, true);
            });
            job.Saved([&] {
                job.G.TranslateTransform(aussen->LageImLayout().X, aussen->LageImLayout().Y);
                FKarte.PaintHintergrundAS(job.G);
                job.Aussen(art);
            });
            break;
        case kaA4_A6_FaltKQuer:
        case kaA4_A6_FaltLHoch:
            job.Place(FKarte.GetPageRect(), plGanzesBlatt, 0);
            job.Saved([&] {
                job.G.TranslateTransform(aussen->LageImLayout().X, aussen->LageImLayout().Y);
                FKarte.PaintHintergrundAS(job.G);
                job.Aussen(art);
            });
            job.Saved([&] {
                job.TurnPage(*innen);
                FKarte.PaintHintergrundIS(job.G);
                job.Bereich(stSeite2, true);
                job.Bereich(stSeite3, true);
            });
            break;
        case kaA4_A5_Hochformat:
        case kaA4_A5_Querformat:
            job.Halves(FKarte.GetPageRect(), art == kaA4_A5_Hochformat ? plNebeneinander : plUntereinander, [&] {
                FKarte.PaintHintergrundAS(job.G);
                job.Aussen(art);
            });
            break;
        case kaA4_A6_KlappKHoch:
        case kaA4_A6_KlappLQuer:
        case kaA4_A6_KlappKQuer:
        case kaA4_A6_KlappLHoch:
            job.Halves(aussen->FillRect(), halvesOf(art), [&] {
                FKarte.PaintHintergrundAS(job.G);
                job.Aussen(art);
            });
            break;
        default: {
            // The folded cards of two panels a side.
            const bool plain = !isThirdOfA4(art);
            if (plain)
                job.Place(FKarte.GetPageRect(), plGanzesBlatt, 0);
            else if (FKarte.Anschnitte() || art == kaA4_DL_KlappHochZ || art == kaA4_DL_KlappQuerZ)
                job.Place(aussen->FillRect(), plGanzesBlatt, 0);
            FKarte.PaintHintergrundAS(job.G);
            job.Aussen(art);
            break;
        }
        }
    });
}

void TKartenDruck::backJob()
{
    const TKartenArt art = FKarte.KartenArt();
    runJob(FKarte, FFelder, [&](TDruckJob& job) {
        TKartenSeite* aussen = FKarte.AussenS();
        TKartenSeite* innen = FKarte.InnenS();
        switch (art) {
        case kaA4_A6_KlappKHoch:
        case kaA4_A6_KlappLQuer:
        case kaA4_A6_KlappKQuer:
        case kaA4_A6_KlappLHoch:
            job.Halves(innen->FillRect(), halvesOf(art), [&] {
                const bool turned = innen->AufBlattGedreht();
                if (turned)
                    job.TurnPage(*innen);
                FKarte.PaintHintergrundIS(job.G);
                job.Bereich(stSeite2, turned);
                job.Bereich(stSeite3, turned);
            });
            break;
        default: {
            const bool plain = !isThirdOfA4(art);
            TGPPointF moved{0, 0};
            if (plain)
                moved = job.Place(FKarte.GetPageRect(), plGanzesBlatt, 0);
            else if (FKarte.Anschnitte() || art == kaA4_DL_KlappHochZ || art == kaA4_DL_KlappQuerZ)
                moved = job.Place(aussen->FillRect(), plGanzesBlatt, 0);
            if (!FKarte.Anschnitte() && isThirdOfA4(art))
                job.FoldEdgeLines(art == kaA4_DL_KlappHochZ || art == kaA4_DL_KlappHochN, moved);
            FKarte.PaintHintergrundIS(job.G);
            job.Bereich(stSeite2);
            job.Bereich(stSeite3);
            break;
        }
        }
    });
}

void PaintBereich(TMyGraphics& Graphics, TLayoutBereich& Bereich, bool NoFlip)
{
    auto* seite = dynamic_cast<TKartenSeite*>(Bereich.Seite());
    if (!seite)
        return;
    const TGraphicsState state = Graphics.Save();
    if (Bereich.FlipPrint() && !NoFlip) {
        Graphics.TranslateTransform(Bereich.Breite(), Bereich.Hoehe());
        Graphics.ScaleTransform(-1, -1);
    }
    Bereich.MoveToOffset();
    // The area goes back to its own coordinates whatever painting does.
    struct TBack {
        TLayoutBereich& B;
        ~TBack() { B.MoveBack(); }
    } back{Bereich};
    Bereich.PaintHintergrund(Graphics);
    seite->Print(Graphics, &Bereich);
    Graphics.Restore(state);
}

QString AskOutputFileName(QWidget* Parent, const QString& Title, const QString& Proposal, const QString& Filter,
                          const QString& Suffix)
{
    QFileDialog dialog(Parent, Title, QFileInfo(Proposal).absolutePath(), Filter);
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(Suffix);
    // A folder is where the dialog opens, not a name for the file.
    if (!Proposal.isEmpty() && !Proposal.endsWith(QLatin1Char('/')))
        dialog.selectFile(Proposal);
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString chosen = dialog.selectedFiles().first();
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + Suffix;
    return chosen;
}

QString AskPdfFileName(QWidget* Parent)
{
    const QString name = LayoutName.isEmpty() ? QStringLiteral("Ohne Namen") : LayoutName;
    return AskOutputFileName(Parent, QStringLiteral("Drucken in PDF-Datei"),
                             LastLayoutDir + name + QStringLiteral(".pdf"), QStringLiteral("PDF-Dateien (*.pdf)"),
                             QStringLiteral("pdf"));
}
