// Walk: fields moved to the other side of a folded card's sheet with "zur Seite … verschieben" (inside to outside
// and back), each as the user sees, prints, exports, saves and reopens it, and each move one undo step.
#include "tests/app/walks_fixture.h"

#include "app/dmzentral.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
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
#include "tests/app/print_table.h"
#include "tests/platform/pdf_tools.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // other page; answers the pages.
    std::vector<QImage> printAndMeasure(const QString& Name, const QList<QRgb>& Colours)
    {
        const QString pdf = path(Name + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        runner->File = pdf;
        act("AcDateiDrucken")->trigger();
        runner->File.clear();
        std::vector<QImage> pages;
        for (int page = 1; page <= 2; ++page) {
            pages.push_back(pdftools::rasterise(pdf, Dpi, page));
            EXPECT_FALSE(pages.back().isNull()) << "page " << page << " of " << Name.toStdString();
            pages.back().save(QStringLiteral(FWK_TEST_OUTPUT_DIR "/walks/") + walk + QLatin1Char('-') + Name
                              + QStringLiteral("-page%1.png").arg(page));
        }
        for (const QRgb colour : Colours) {
            const auto [page, want] = printedAt(colour);
            if (page != 1 && page != 2) {
                ADD_FAILURE() << Name.toStdString() << ": " << where(colour) << " is on no page";
                continue;
            }
            const QImage& on = pages[size_t(page - 1)];
            const QImage& off = pages[size_t(2 - page)];
            const QRect got = inkBoxOf(on, colour);
            EXPECT_NEAR(got.left(), want.left(), 2) << Name.toStdString() << ": " << where(colour);
            EXPECT_NEAR(got.top(), want.top(), 2) << Name.toStdString() << ": " << where(colour);
            EXPECT_NEAR(got.width(), want.width(), 2) << Name.toStdString() << ": " << where(colour);
            EXPECT_NEAR(got.height(), want.height(), 2) << Name.toStdString() << ": " << where(colour);
            EXPECT_EQ(countInk(off, colour), 0) << Name.toStdString() << ": " << where(colour)
                                                << " also on the other side";
        }
        return pages;
    }

    // The layout window shows the page type's tab with the squares of the colours and none of the others.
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
    const QString file = saveAs(QStringLiteral("Seiten"));
    ASSERT_TRUE(QFileInfo::exists(file));
    form->close();
    ASSERT_NO_FATAL_FAILURE(restart({file}));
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

} // namespace
} // namespace apptest
