// Walk: fields moved to the other side of a folded card's sheet with "zur Seite … verschieben" (inside to outside
// and back) or by a change of card kind, and the commands on a selection over several layers, each as the user sees,
// prints, exports, saves and reopens it, and each one undo step.
#include "tests/app/walks_fixture.h"

#include "app/dmzentral.h"
#include "app/fralayer.h"
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldtypes.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/undo/undoredo.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "foundation/messages.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "tests/app/print_table.h"
#include "tests/platform/pdf_tools.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace apptest {
namespace {

// Colours the window's own lines (red margins, navy folds, grey grid) do not come near.
constexpr QRgb Orange = 0xFFFF8000, Tuerkis = 0xFF00C0C0, Gruen = 0xFF00C000, Violett = 0xFF9040FF;
constexpr int Dpi = 100;

struct WalkSides : WalkTest {
    std::unique_ptr<TDMZentral> dm;

    void TearDown() override
    {
        dm.reset();
        WalkTest::TearDown();
    }

    TLayoutKarte& karte() const { return *form->Karte(); }

    // The square of a colour on the card.
    TFeldBasis* square(QRgb Colour) const
    {
        for (int i = 0; i < form->FelderList()->Count(); ++i)
            if (auto* f = dynamic_cast<TFeldFlaeche*>(form->FelderList()->GetFeld(i)); f && f->InnerFill())
                if (const auto* solid = dynamic_cast<const TFillBlending*>(f->InnerFill()->FillBG());
                    solid && solid->SolidColor() == Colour)
                    return f;
        return nullptr;
    }

    // The page's layer of that name listing the square, or an empty name when none of its layers does.
    static QString listedIn(const TKartenSeite& Seite, const TFeldBasis* Feld)
    {
        for (int i = 0; i < Seite.Layers()->Count(); ++i)
            if (Seite.Layers()->GetLayer(i)->IndexOfFeld(Feld) >= 0)
                return Seite.Layers()->GetLayer(i)->Name();
        return QString();
    }

    // Where the square lies: the card panel, the page and layer listing it ("aussen:Standard").
    std::string where(QRgb Colour) const
    {
        const TFeldBasis* f = square(Colour);
        if (!f)
            return "fehlt";
        const auto* bereich = dynamic_cast<const TFWKBereich*>(f->Bereich());
        const QString aussen = listedIn(*karte().AussenS(), f), innen = listedIn(*karte().InnenS(), f);
        return QStringLiteral("Seite %1 %2%3")
            .arg(bereich ? int(bereich->SeitenTyp()) + 1 : 0)
            .arg(aussen.isEmpty() ? QString() : QStringLiteral("aussen:") + aussen)
            .arg(innen.isEmpty() ? QString() : QStringLiteral("innen:") + innen)
            .toStdString();
    }

    // Where the print puts the square: the page of the file (1 the front, 2 the back) and its box in pixels at
    // the resolution.
    std::pair<int, QRect> printedAt(QRgb Colour, int Resolution = Dpi) const
    {
        const TFeldBasis* f = square(Colour);
        const auto* b = f ? dynamic_cast<const TFWKBereich*>(f->Bereich()) : nullptr;
        if (!b)
            return {0, QRect()};
        const QSizeF paper = printtable::SheetOf(karte());
        const auto sides = printtable::SidesOf(karte(), float(paper.width()), float(paper.height()));
        for (size_t s = 0; s < sides.size(); ++s)
            for (const printtable::TPanelOnSheet& panel : sides[s].Panels)
                if (panel.Typ == b->SeitenTyp()) {
                    const bool turn = b->FlipPrint() && !panel.NoFlip;
                    const QTransform toSheet = (turn ? QTransform(-1, 0, 0, -1, b->Breite(), b->Hoehe()) : QTransform())
                                               * QTransform::fromTranslate(b->OffsetX(), b->OffsetY())
                                               * panel.PageToSheet;
                    const QRectF r = toSheet.mapRect(QRectF(f->PosX(), f->PosY(), f->Width(), f->Height()));
                    const double k = Resolution / 254.0;
                    return {int(s) + 1, QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k).toRect()};
                }
        return {0, QRect()};
    }

    // Prints the card into a PDF file and checks that each square is on its page where its panel lies, and on no
    // other page, and that the squares of Absent are on none; answers the pages (one per side of the sheet).
    std::vector<QImage> printAndMeasure(const QString& Name, const QList<QRgb>& Colours, const QList<QRgb>& Absent = {})
    {
        const QString pdf = path(Name + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        runner->File = pdf;
        act("AcDateiDrucken")->trigger();
        runner->File.clear();
        const QSizeF paper = printtable::SheetOf(karte());
        const size_t sides = printtable::SidesOf(karte(), float(paper.width()), float(paper.height())).size();
        std::vector<QImage> pages;
        for (size_t page = 1; page <= sides; ++page) {
            pages.push_back(pdftools::rasterise(pdf, Dpi, int(page)));
            EXPECT_FALSE(pages.back().isNull()) << "page " << page << " of " << Name.toStdString();
            pages.back().save(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks/") + walk + QLatin1Char('-') + Name
                              + QStringLiteral("-page%1.png").arg(page));
        }
        for (const QRgb colour : Colours) {
            const auto [page, want] = printedAt(colour);
            if (page < 1 || size_t(page) > pages.size()) {
                ADD_FAILURE() << Name.toStdString() << ": " << where(colour) << " is on no page";
                continue;
            }
            const QRect got = inkBoxOf(pages[size_t(page - 1)], colour);
            EXPECT_NEAR(got.left(), want.left(), 2) << Name.toStdString() << ": " << where(colour);
            EXPECT_NEAR(got.top(), want.top(), 2) << Name.toStdString() << ": " << where(colour);
            EXPECT_NEAR(got.width(), want.width(), 2) << Name.toStdString() << ": " << where(colour);
            EXPECT_NEAR(got.height(), want.height(), 2) << Name.toStdString() << ": " << where(colour);
            for (size_t other = 0; other < pages.size(); ++other) {
                if (other != size_t(page - 1)) {
                    EXPECT_EQ(countInk(pages[other], colour), 0)
                        << Name.toStdString() << ": " << where(colour) << " also on the other side";
                }
            }
        }
        for (const QRgb colour : Absent)
            for (const QImage& page : pages)
                EXPECT_EQ(countInk(page, colour), 0) << Name.toStdString() << ": " << where(colour) << " printed";
        return pages;
    }

    // The layout window shows the page type's tab with the squares of the colours and none of the others; the
    // "Ebenen" list shows the active layer's header.
    void shows(TSeitenTyp Typ, const QList<QRgb>& Colours, const QList<QRgb>& Not, const QString& Shot)
    {
        form->SelectPageTab(Typ);
        paintWindow();
        shot(Shot);
        const QImage seen = form->LWPreview->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QRgb c : Colours)
            EXPECT_GT(countInk(seen, c), 100) << Shot.toStdString() << ": " << where(c);
        for (const QRgb c : Not)
            EXPECT_EQ(countInk(seen, c), 0) << Shot.toStdString() << ": " << where(c);
        activeLayerInSight(Shot);
    }

    // The active layer's header (name and buttons) lies whole in what the "Ebenen" list shows.
    void activeLayerInSight(const QString& Shot) const
    {
        const auto* list = form->findChild<QScrollArea*>(QStringLiteral("SBEbenen"));
        TLayer* layer = AktLayers ? AktLayers->AktLayer() : nullptr;
        const auto* frame = layer ? dynamic_cast<TFraLayer*>(layer->FrameIfMade()) : nullptr;
        ASSERT_TRUE(list && frame && frame->PnLayer) << Shot.toStdString();
        ASSERT_TRUE(frame->isVisible()) << Shot.toStdString() << ": " << layer->Name().toStdString();
        const QRect header(frame->PnLayer->mapTo(list->viewport(), QPoint(0, 0)), frame->PnLayer->size());
        EXPECT_TRUE(list->viewport()->rect().contains(header))
            << Shot.toStdString() << ": the header of \"" << layer->Name().toStdString() << "\" at " << header.top()
            << ".." << header.bottom() << " of a list " << list->viewport()->height() << " high";
    }

    // A rubber band from empty space around the squares of the colours (none of them at the top left of the
    // page), taking Taken fields (one per square unless given).
    void band(const QList<QRgb>& Colours, int Taken = -1)
    {
        QRect box;
        for (const QRgb c : Colours) {
            const TRect r = square(c)->GetWinRect();
            box |= QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
        }
        // A click on empty space first: the handles of selected fields reach beyond them and would size them.
        click(20, 20);
        ASSERT_EQ(EditHelper->SelCount(), 0);
        drag(box.left() - 40, box.top() - 40, box.right() + 40, box.bottom() + 40);
        ASSERT_EQ(EditHelper->SelCount(), Taken < 0 ? Colours.size() : Taken);
    }

    // Saved under Name, the window closed and the program started again on the file.
    void saveAndReopen(const QString& Name)
    {
        const QString file = saveAs(Name);
        ASSERT_TRUE(QFileInfo::exists(file));
        form->close();
        ASSERT_NO_FATAL_FAILURE(restart({file}));
    }

    void select(const QList<QRgb>& Colours)
    {
        bool first = true;
        for (const QRgb c : Colours) {
            form->ChangeFeld(square(c), first, true, false);
            first = false;
        }
        ASSERT_EQ(EditHelper->SelCount(), Colours.size());
    }
};

TEST_F(WalkSides, FieldsMovedToTheOtherSideOfTheSheetShowPrintSaveAndUndoThere)
{
    walk = QStringLiteral("sides");
    QDir().mkpath(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks"));
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    dm = std::make_unique<TDMZentral>();
    TKartenSeite& aussen = *karte().AussenS();
    TKartenSeite& innen = *karte().InnenS();
    // The outside page has a second layer, active; the inside page one of a name the outside page lacks, active.
    form->SelectPageTab(stSeite1);
    form->AddLayer(AktLayers->AddNewLayer(), nullptr);
    ASSERT_EQ(aussen.Layers()->AktLayer()->Name(), QStringLiteral("Ebene 1"));
    addSquare(stSeite1, Gruen, 300, 300, 300);
    form->SelectPageTab(stSeite2);
    addSquare(stSeite2, Tuerkis, 100, 200, 300);
    addSquare(stSeite2, Orange, 600, 900, 300);
    form->AddLayer(AktLayers->AddNewLayer(AktLayers->GetNextID(), QStringLiteral("Hinten")), nullptr);
    addSquare(stSeite2, Violett, 200, 1400, 250);
    ASSERT_EQ(where(Tuerkis), "Seite 2 innen:Standard");
    ASSERT_EQ(where(Violett), "Seite 2 innen:Hinten");
    ASSERT_EQ(where(Gruen), "Seite 1 aussen:Ebene 1");
    const QList<QRgb> all{Orange, Tuerkis, Gruen, Violett};
    printAndMeasure(QStringLiteral("before"), all);
    const int before = UndoRedo->UndoCount();

    // Inside to outside: the three squares of Seite 2 to Seite 4, the layer of the same name where there is one,
    // else the active one; the page of Seite 4 is shown with them, the inside shows them no more.
    form->SelectPageTab(stSeite2);
    ASSERT_NO_FATAL_FAILURE(select({Tuerkis, Orange, Violett}));
    ASSERT_TRUE(act("AcPosSeite4")->isEnabled());
    act("AcPosSeite4")->trigger();
    EXPECT_EQ(UndoRedo->UndoCount(), before + 1) << "one undo step";
    EXPECT_EQ(where(Tuerkis), "Seite 4 aussen:Standard");
    EXPECT_EQ(where(Orange), "Seite 4 aussen:Standard");
    EXPECT_EQ(where(Violett), "Seite 4 aussen:Ebene 1");
    EXPECT_LT(aussen.Layers()->Find(QStringLiteral("Standard"))->IndexOfFeld(square(Tuerkis)),
              aussen.Layers()->Find(QStringLiteral("Standard"))->IndexOfFeld(square(Orange)))
        << "the drawing order kept";
    EXPECT_TRUE(AktSeiten.Contains(stSeite4));
    EXPECT_EQ(EditHelper->SelCount(), 3) << "the moved squares stay selected on the page shown";
    shows(stSeite4, {Orange, Tuerkis, Violett}, {Gruen}, QStringLiteral("to-seite4"));
    shows(stInnenS, {}, all, QStringLiteral("inside-empty"));
    printAndMeasure(QStringLiteral("to-seite4"), all);

    // Outside to inside: the green square of Seite 1 to Seite 2, into the inside page's active layer.
    form->SelectPageTab(stSeite1);
    ASSERT_NO_FATAL_FAILURE(select({Gruen}));
    ASSERT_TRUE(act("AcPosSeite2")->isEnabled());
    act("AcPosSeite2")->trigger();
    EXPECT_EQ(UndoRedo->UndoCount(), before + 2);
    EXPECT_EQ(where(Gruen), "Seite 2 innen:Hinten");
    shows(stSeite2, {Gruen}, {Orange, Tuerkis, Violett}, QStringLiteral("to-seite2"));
    shows(stAussenS, {Orange, Tuerkis, Violett}, {Gruen}, QStringLiteral("outside"));
    printAndMeasure(QStringLiteral("to-seite2"), all);

    // Each undo takes one move back, to the old layer and place; the page of the squares is shown.
    act("AcEditUndo")->trigger();
    EXPECT_EQ(where(Gruen), "Seite 1 aussen:Ebene 1");
    EXPECT_TRUE(AktSeiten.Contains(stSeite1));
    act("AcEditUndo")->trigger();
    EXPECT_EQ(where(Tuerkis), "Seite 2 innen:Standard");
    EXPECT_EQ(where(Orange), "Seite 2 innen:Standard");
    EXPECT_EQ(where(Violett), "Seite 2 innen:Hinten");
    EXPECT_EQ(innen.Layers()->Find(QStringLiteral("Standard"))->IndexOfFeld(square(Tuerkis)), 0);
    EXPECT_EQ(innen.Layers()->Find(QStringLiteral("Standard"))->IndexOfFeld(square(Orange)), 1);
    EXPECT_TRUE(AktSeiten.Contains(stSeite2));
    shows(stSeite2, {Orange, Tuerkis, Violett}, {Gruen}, QStringLiteral("undone"));
    printAndMeasure(QStringLiteral("undone"), all);
    // And redone.
    act("AcEditRedo")->trigger();
    act("AcEditRedo")->trigger();
    EXPECT_EQ(where(Tuerkis), "Seite 4 aussen:Standard");
    EXPECT_EQ(where(Violett), "Seite 4 aussen:Ebene 1");
    EXPECT_EQ(where(Gruen), "Seite 2 innen:Hinten");
    printAndMeasure(QStringLiteral("redone"), all);

    // Saved and opened again: each square on the page it was moved to.
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("Seiten")));
    EXPECT_EQ(where(Tuerkis), "Seite 4 aussen:Standard");
    EXPECT_EQ(where(Orange), "Seite 4 aussen:Standard");
    EXPECT_EQ(where(Violett), "Seite 4 aussen:Ebene 1");
    EXPECT_EQ(where(Gruen), "Seite 2 innen:Hinten");
    shows(stSeite4, {Orange, Tuerkis, Violett}, {Gruen}, QStringLiteral("reopened"));
    const std::vector<QImage> pages = printAndMeasure(QStringLiteral("reopened"), all);
    ASSERT_EQ(pages.size(), 2u);

    // The sheet's export shows the whole outside page as printed: Seite 4's squares too, where the print has them;
    // the status line tells where the picture went.
    HintText.clear();
    act("MIDateiBlattExport")->trigger();
    const QString jpegFile = LayoutFileBase + QStringLiteral(".jpg");
    const QImage jpeg = QImage(jpegFile).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(jpeg.isNull());
    jpeg.save(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks/") + walk + QStringLiteral("-sheet-export.png"));
    EXPECT_TRUE(HintText.contains(QStringLiteral("exportiert"))) << HintText.toStdString();
    EXPECT_TRUE(HintText.contains(QDir::toNativeSeparators(jpegFile))) << HintText.toStdString();
    // Measured as the print was (three pixels at 150 dpi: half a millimetre).
    for (const QRgb colour : {Orange, Tuerkis, Violett}) {
        const auto [page, want] = printedAt(colour, 150);
        EXPECT_EQ(page, 1);
        const QRect exported = inkBoxOf(jpeg, colour);
        ASSERT_FALSE(exported.isEmpty()) << where(colour) << " missing from the export";
        EXPECT_NEAR(exported.left(), want.left(), 3) << where(colour);
        EXPECT_NEAR(exported.top(), want.top(), 3) << where(colour);
        EXPECT_NEAR(exported.width(), want.width(), 3) << where(colour);
        EXPECT_NEAR(exported.height(), want.height(), 3) << where(colour);
    }
    EXPECT_EQ(countInk(jpeg, Gruen), 0) << "the inside page is not on the outside's sheet";
}

// A rubber band takes the fields of every layer: each command that removes, moves or regroups them works in the
// layer that lists each one, whichever layer is active, and so do its undo and redo.
TEST_F(WalkSides, CommandsOnARubberBandOverTwoLayersWorkInEachFieldsOwnLayer)
{
    walk = QStringLiteral("layers");
    QDir().mkpath(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks"));
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    TKartenSeite& aussen = *karte().AussenS();
    TKartenSeite& innen = *karte().InnenS();
    // Orange and violet in "Standard", turquoise in the new layer "Ebene 1" made by "Neue Ebene", which stays
    // active and shows its header.
    form->SelectPageTab(stSeite1);
    addSquare(stSeite1, Orange, 200, 200, 250);
    addSquare(stSeite1, Violett, 200, 700, 250);
    QTest::mouseClick(form->findChild<QWidget*>(QStringLiteral("BtnLayerNew")), Qt::LeftButton);
    addSquare(stSeite1, Tuerkis, 700, 200, 250);
    TLayer& standard = *aussen.Layers()->Find(QStringLiteral("Standard"));
    TLayer& ebene1 = *aussen.Layers()->Find(QStringLiteral("Ebene 1"));
    ASSERT_EQ(aussen.Layers()->AktLayer(), &ebene1);
    ASSERT_EQ(where(Orange), "Seite 1 aussen:Standard");
    ASSERT_EQ(where(Tuerkis), "Seite 1 aussen:Ebene 1");
    shows(stSeite1, {Orange, Tuerkis, Violett}, {}, QStringLiteral("new-layer"));
    const auto counts = [&] { return std::pair{standard.Count(), ebene1.Count()}; };
    const auto inOwnLayers = [&] {
        EXPECT_EQ(where(Orange), "Seite 1 aussen:Standard");
        EXPECT_EQ(where(Violett), "Seite 1 aussen:Standard");
        EXPECT_EQ(where(Tuerkis), "Seite 1 aussen:Ebene 1");
        EXPECT_EQ(standard.IndexOfFeld(square(Orange)), 0) << "at its old place";
    };

    // "Löschen": both leave their layers, the window paints without them, one step takes them back and again.
    ASSERT_NO_FATAL_FAILURE(band({Orange, Tuerkis}));
    const int steps = UndoRedo->UndoCount();
    act("AcEditDelete")->trigger();
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1);
    ASSERT_EQ(counts(), std::pair(1, 0)) << "only the violet square is listed";
    shows(stSeite1, {Violett}, {Orange, Tuerkis}, QStringLiteral("deleted"));
    act("AcEditUndo")->trigger();
    inOwnLayers();
    EXPECT_EQ(EditHelper->SelCount(), 2);
    act("AcEditRedo")->trigger();
    ASSERT_EQ(counts(), std::pair(1, 0));
    act("AcEditUndo")->trigger();
    inOwnLayers();
    shows(stSeite1, {Orange, Tuerkis, Violett}, {}, QStringLiteral("delete-undone"));

    // "Ausschneiden" takes both out of their layers; pasted, the copies join the active layer and no other; the
    // copies cut again leave nothing behind. Undone step by step, the first cut puts each back where it was.
    ASSERT_NO_FATAL_FAILURE(band({Orange, Tuerkis}));
    act("AcEditCut")->trigger();
    ASSERT_EQ(counts(), std::pair(1, 0));
    shows(stSeite1, {Violett}, {Orange, Tuerkis}, QStringLiteral("cut"));
    ASSERT_TRUE(act("AcEditPaste")->isEnabled());
    act("AcEditPaste")->trigger();
    EXPECT_EQ(counts(), std::pair(1, 2));
    EXPECT_EQ(where(Orange), "Seite 1 aussen:Ebene 1");
    act("AcEditCut")->trigger();
    ASSERT_EQ(counts(), std::pair(1, 0));
    shows(stSeite1, {Violett}, {Orange, Tuerkis}, QStringLiteral("pasted-cut"));
    act("AcEditUndo")->trigger();
    EXPECT_EQ(counts(), std::pair(1, 2));
    act("AcEditUndo")->trigger();
    EXPECT_EQ(counts(), std::pair(1, 0));
    act("AcEditUndo")->trigger();
    inOwnLayers();
    act("AcEditRedo")->trigger();
    ASSERT_EQ(counts(), std::pair(1, 0));
    act("AcEditUndo")->trigger();
    inOwnLayers();

    // "Gruppiert": the fields of the first one's layer form the group there, the turquoise square stays apart.
    // The group alone, taken by a band while "Ebene 1" is active, dissolves into its own layer.
    ASSERT_NO_FATAL_FAILURE(band({Orange, Violett, Tuerkis}));
    act("AcGruppeGruppiert")->trigger();
    ASSERT_EQ(counts(), std::pair(1, 1));
    ASSERT_EQ(standard.GetFeld(0)->FeldType(), ftGruppe);
    ASSERT_NO_FATAL_FAILURE(band({Orange, Violett}, 1));
    ASSERT_EQ(AktFeld, standard.GetFeld(0));
    ASSERT_EQ(aussen.Layers()->AktLayer(), &ebene1);
    act("AcGruppeGruppiert")->trigger();
    ASSERT_EQ(counts(), std::pair(2, 1));
    inOwnLayers();
    shows(stSeite1, {Orange, Tuerkis, Violett}, {}, QStringLiteral("dissolved"));
    act("AcEditUndo")->trigger();
    EXPECT_EQ(counts(), std::pair(1, 1));
    act("AcEditRedo")->trigger();
    ASSERT_EQ(counts(), std::pair(2, 1));
    inOwnLayers();

    // "Nach vorne" puts the orange square in front within "Standard".
    ASSERT_NO_FATAL_FAILURE(band({Orange}));
    act("AcAnordnenVorne")->trigger();
    EXPECT_EQ(standard.IndexOfFeld(square(Orange)), 1);
    act("AcEditUndo")->trigger();
    EXPECT_EQ(standard.IndexOfFeld(square(Orange)), 0);
    act("AcEditRedo")->trigger();
    EXPECT_EQ(standard.IndexOfFeld(square(Orange)), 1);
    act("AcEditUndo")->trigger();

    // Aligned left to the orange square, each stays in its layer.
    ASSERT_NO_FATAL_FAILURE(band({Orange, Tuerkis}));
    ASSERT_EQ(AktFeld, square(Orange));
    const float tuerkisX = square(Tuerkis)->PosX();
    act("AcGruppeHLeft")->trigger();
    EXPECT_EQ(square(Tuerkis)->PosX(), square(Orange)->PosX());
    act("AcEditUndo")->trigger();
    EXPECT_EQ(square(Tuerkis)->PosX(), tuerkisX);
    inOwnLayers();
    act("AcEditRedo")->trigger();
    act("AcEditUndo")->trigger();
    inOwnLayers();

    // Onto the inside page, whose active layer is another: the square joins the inside "Standard", stays selected,
    // and "Löschen" takes it from there.
    form->SelectPageTab(stSeite2);
    form->AddLayer(AktLayers->AddNewLayer(AktLayers->GetNextID(), QStringLiteral("Hinten")), nullptr);
    TLayer& innenStandard = *innen.Layers()->Find(QStringLiteral("Standard"));
    form->SelectPageTab(stSeite1);
    ASSERT_NO_FATAL_FAILURE(band({Orange}));
    act("AcPosSeite2")->trigger();
    EXPECT_EQ(where(Orange), "Seite 2 innen:Standard");
    ASSERT_EQ(innen.Layers()->AktLayer()->Name(), QStringLiteral("Hinten"));
    ASSERT_EQ(EditHelper->SelCount(), 1);
    act("AcEditDelete")->trigger();
    ASSERT_EQ(innenStandard.Count(), 0);
    shows(stSeite2, {}, {Orange, Tuerkis, Violett}, QStringLiteral("moved-deleted"));
    act("AcEditUndo")->trigger();
    EXPECT_EQ(where(Orange), "Seite 2 innen:Standard");
    act("AcEditUndo")->trigger();
    EXPECT_EQ(where(Orange), "Seite 1 aussen:Standard");
    act("AcEditRedo")->trigger();
    act("AcEditRedo")->trigger();
    ASSERT_EQ(innenStandard.Count(), 0);
    EXPECT_EQ(where(Orange), "fehlt");
    printAndMeasure(QStringLiteral("moved-deleted"), {Tuerkis, Violett}, {Orange});
    act("AcEditUndo")->trigger();
    EXPECT_EQ(where(Orange), "Seite 2 innen:Standard");

    // Saved and opened again: each square in the layer it was left in.
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("Ebenen")));
    EXPECT_EQ(where(Orange), "Seite 2 innen:Standard");
    EXPECT_EQ(where(Violett), "Seite 1 aussen:Standard");
    EXPECT_EQ(where(Tuerkis), "Seite 1 aussen:Ebene 1");
    printAndMeasure(QStringLiteral("reopened"), {Orange, Tuerkis, Violett});

    // "Neu": the new layout's one layer "Standard" shows its header, however far the list was scrolled.
    form->SelectPageTab(stSeite1);
    form->findChild<QScrollArea*>(QStringLiteral("SBEbenen"))->verticalScrollBar()->setValue(1000);
    withKind(QStringLiteral("AcDateiNeu"), kaA4_A5_KlappHoch, mrNo);
    ASSERT_EQ(AktLayers->Count(), 1);
    shows(stSeite1, {}, {Orange, Tuerkis, Violett}, QStringLiteral("new-layout"));
}

// A rubber band over fields of two layers marks every field it took, whichever layer is active: the user sees what
// "Löschen" will remove.
TEST_F(WalkSides, ARubberBandMarksEveryFieldItTakes)
{
    walk = QStringLiteral("marks");
    QDir().mkpath(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks"));
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    form->SelectPageTab(stSeite1);
    addSquare(stSeite1, Orange, 200, 200, 250);
    form->AddLayer(AktLayers->AddNewLayer(), nullptr);
    addSquare(stSeite1, Tuerkis, 700, 200, 250);
    ASSERT_EQ(where(Orange), "Seite 1 aussen:Standard");
    ASSERT_EQ(where(Tuerkis), "Seite 1 aussen:Ebene 1");
    // What the window shows just outside a square's top left corner, where its first mark goes.
    const auto corner = [&](QRgb Colour) {
        paintWindow();
        const TRect r = square(Colour)->GetWinRect();
        const QRect device = form->LWPreview->Preview()->LayoutToDevice().mapRect(QRectF(r.Left, r.Top, 1, 1)).toRect();
        return form->LWPreview->Preview()->grab(QRect(device.topLeft() - QPoint(8, 8), QSize(8, 8))).toImage();
    };
    click(20, 20);
    const QImage orangeBare = corner(Orange), tuerkisBare = corner(Tuerkis);
    ASSERT_NO_FATAL_FAILURE(band({Orange, Tuerkis}));
    shot(QStringLiteral("band"));
    EXPECT_NE(corner(Tuerkis), tuerkisBare) << "no marks on the field of the active layer";
    EXPECT_NE(corner(Orange), orangeBare) << "no marks on the field of the other layer";
    act("AcEditDelete")->trigger();
    EXPECT_EQ(where(Orange), "fehlt");
    EXPECT_EQ(where(Tuerkis), "fehlt");
}

// A change of card kind puts a panel on the other page of the sheet: its fields go into that page's layer of their
// layer's name, else its active layer, so that the new kind shows, prints and saves them; one step takes the
// change back with every field in its old layer and place.
TEST_F(WalkSides, AChangeOfCardKindTakesFieldsToTheirPanelsNewPage)
{
    walk = QStringLiteral("kind");
    QDir().mkpath(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks"));
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A6_FaltKHoch));
    // Outside: "Standard" and "Grüße" (active) with green on Seite 1. Inside: "Standard" with turquoise on Seite 2
    // and violet on Seite 3, "Innen" (active, a name the outside lacks) with orange, the greeting, on Seite 3.
    form->SelectPageTab(stSeite1);
    form->AddLayer(AktLayers->AddNewLayer(AktLayers->GetNextID(), QStringLiteral("Grüße")), nullptr);
    addSquare(stSeite1, Gruen, 100, 100, 200);
    form->SelectPageTab(stSeite2);
    addSquare(stSeite2, Tuerkis, 100, 100, 200);
    addSquare(stSeite3, Violett, 100, 500, 200);
    form->AddLayer(AktLayers->AddNewLayer(AktLayers->GetNextID(), QStringLiteral("Innen")), nullptr);
    addSquare(stSeite3, Orange, 350, 150, 200);
    const auto before = [&] {
        EXPECT_EQ(where(Gruen), "Seite 1 aussen:Grüße");
        EXPECT_EQ(where(Tuerkis), "Seite 2 innen:Standard");
        EXPECT_EQ(where(Violett), "Seite 3 innen:Standard");
        EXPECT_EQ(where(Orange), "Seite 3 innen:Innen");
        EXPECT_EQ(karte().InnenS()->Layers()->Find(QStringLiteral("Standard"))->IndexOfFeld(square(Violett)), 1);
    };
    before();
    const QList<QRgb> all{Orange, Tuerkis, Gruen, Violett};
    printAndMeasure(QStringLiteral("folded"), all);

    // The sheet in three.
    const int steps = UndoRedo->UndoCount();
    changeKind(kaA4_A4_GedritteltH);
    ASSERT_EQ(karte().KartenArt(), kaA4_A4_GedritteltH);
    EXPECT_EQ(UndoRedo->UndoCount(), steps + 1) << "one undo step";
    const auto after = [&] {
        EXPECT_EQ(where(Gruen), "Seite 1 aussen:Grüße");
        EXPECT_EQ(where(Tuerkis), "Seite 2 aussen:Standard");
        EXPECT_EQ(where(Violett), "Seite 3 aussen:Standard");
        EXPECT_EQ(where(Orange), "Seite 3 aussen:Grüße");
    };
    after();
    shows(stSeite3, {Orange, Violett}, {Tuerkis, Gruen}, QStringLiteral("in-three-seite3"));
    shows(stSeite2, {Tuerkis}, {Orange, Violett, Gruen}, QStringLiteral("in-three-seite2"));
    printAndMeasure(QStringLiteral("in-three"), all);

    // One undo: the folded card again, every square in its old layer and place; and redone.
    act("AcEditUndo")->trigger();
    ASSERT_EQ(karte().KartenArt(), kaA4_A6_FaltKHoch);
    before();
    printAndMeasure(QStringLiteral("undone"), all);
    act("AcEditRedo")->trigger();
    ASSERT_EQ(karte().KartenArt(), kaA4_A4_GedritteltH);
    after();

    // Saved and opened again as the sheet in three.
    ASSERT_NO_FATAL_FAILURE(saveAndReopen(QStringLiteral("Gedrittelt")));
    ASSERT_EQ(karte().KartenArt(), kaA4_A4_GedritteltH);
    after();
    shows(stSeite3, {Orange, Violett}, {Tuerkis, Gruen}, QStringLiteral("reopened-seite3"));
    printAndMeasure(QStringLiteral("reopened"), all);
}

// The page views hatch what the printer cannot reach on the sheet the card prints on: after a change of card kind
// that is the new kind's sheet, as a program that opens the saved layout shows it, not the sheet printed last.
TEST_F(WalkSides, AfterAChangeOfCardKindThePageViewsShowTheNewSheet)
{
    walk = QStringLiteral("kind-sheet");
    QDir().mkpath(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks"));
    // A queue with borders of 6, 8, 10 and 15 mm, at a tenth of a millimetre a pixel, as a fresh program finds it.
    const auto bordered = [this] {
        fakeprinter::TFakeQueue laser = fakeprinter::Queue(QStringLiteral("Laser"));
        laser.DpiX = laser.DpiY = 254;
        laser.BorderLeft = 60;
        laser.BorderTop = 80;
        laser.BorderRight = 100;
        laser.BorderBottom = 150;
        fakeprinter::TFakePrinter p = fakeprinter::MakePrinter({laser}, QStringLiteral("Laser"));
        backend = p.Backend;
        p.Printer->SetScaling(cscMM10);
        OrvPrinters::SetProgramPrinter(std::move(p.Printer));
    };
    bordered();
    // An A5 card printed: the printer holds an A5 sheet.
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA5_A5_Hochformat));
    addSquare(stSeite1, Gruen, 100, 100, 200);
    act("AcDateiDrucken")->trigger();
    ASSERT_EQ(backend->Jobs.size(), 1u);
    changeKind(kaA4_A6_FaltKHoch);
    ASSERT_EQ(karte().KartenArt(), kaA4_A6_FaltKHoch);
    const QList<TSeitenTyp> views{stAussenS, stInnenS, stSeite1, stSeite3};
    const auto seen = [&](const QString& Step) {
        QList<QImage> pictures;
        for (const TSeitenTyp typ : views) {
            form->SelectPageTab(typ);
            paintWindow();
            shot(QStringLiteral("%1-%2").arg(Step).arg(int(typ)));
            pictures.append(form->LWPreview->grab().toImage().convertToFormat(QImage::Format_RGB32));
        }
        return pictures;
    };
    const QList<QImage> changed = seen(QStringLiteral("changed"));
    // The hatch is there to compare: yellow on white.
    EXPECT_GT(countInk(changed.first(), 0xFFFFFF00), 100);

    const QString file = saveAs(QStringLiteral("Faltkarte"));
    ASSERT_TRUE(QFileInfo::exists(file));
    form->close();
    bordered();
    ASSERT_NO_FATAL_FAILURE(restart({file}));
    const QList<QImage> reopened = seen(QStringLiteral("reopened"));
    for (qsizetype i = 0; i < views.size(); ++i)
        EXPECT_TRUE(changed[i] == reopened[i]) << "view " << int(views[i]) << " differs from the reopened layout's";
}

} // namespace
} // namespace apptest
