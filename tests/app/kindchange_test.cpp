// Changes of card kind through the card dialog, between every ordered pair of the 24 kinds with bleed off and on:
// every field lies inside one area the new kind shows, in its page's layer, and prints on that area's side of the
// sheet; one undo brings back the file byte for byte, the title and the tabs.
#include "tests/app/print_table.h"

#include "app/layoutpreview.h"
#include "app/printrun.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/undo/undoredo.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "fields/layoutfile/layoutfile.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "foundation/paintmode.h"
#include "platform/printer.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <zlib.h>

#include <map>

using namespace apptest;

namespace {

// The fill colours of the fields of Seite 1 to 4, as the PDF writer gives them: whole channel values.
constexpr QRgb FieldColours[4] = {0xFFFF0000, 0xFF0000FF, 0xFF00FF00, 0xFFFF00FF};

// What a page of a PDF file that the program printed fills: the rectangles filled in each solid colour, in points
// from the page's bottom left. Read from the page's content stream, as fast as a table of a thousand prints needs.
struct TPdfPage {
    QSizeF Size;
    std::multimap<QRgb, QRectF> Fills;
};

QByteArray inflated(const QByteArray& Data)
{
    QByteArray out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.constData()));
    z.avail_in = uInt(Data.size());
    char chunk[65536];
    int result = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof(chunk);
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof(chunk) - z.avail_out));
    } while (result == Z_OK);
    inflateEnd(&z);
    return out;
}

// The object N's dictionary and stream (inflated) in a PDF file as Qt writes it.
std::pair<QByteArray, QByteArray> pdfObject(const QByteArray& File, int N)
{
    const QByteArray head = '\n' + QByteArray::number(N) + " 0 obj";
    const qsizetype at = File.indexOf(head);
    if (at < 0)
        return {};
    const qsizetype end = File.indexOf("endobj", at);
    const QByteArray body = File.mid(at + head.size(), end - at - head.size());
    const qsizetype stream = body.indexOf("stream\n");
    if (stream < 0)
        return {body, {}};
    const qsizetype streamEnd = body.lastIndexOf("endstream");
    const QByteArray data = body.mid(stream + 7, streamEnd - stream - 7);
    return {body.left(stream), body.contains("/FlateDecode") ? inflated(data) : data};
}

std::vector<TPdfPage> pdfPages(const QString& FileName)
{
    std::vector<TPdfPage> pages;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return pages;
    const QByteArray data = file.readAll();
    static const QRegularExpression kids(QStringLiteral(R"(/Kids\s*\[([^\]]*)\])"));
    static const QRegularExpression ref(QStringLiteral(R"((\d+) 0 R)"));
    static const QRegularExpression contents(QStringLiteral(R"(/Contents (\d+) 0 R)"));
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox \[\s*0 0 ([\d.]+) ([\d.]+)\s*\])"));
    // Qt writes a fill as its colour, then the path in the page's device units, then f*.
    static const QRegularExpression fill(QStringLiteral(
        R"(([\d.]+) ([\d.]+) ([\d.]+) scn\n/GSa gs\n([\d.-]+) ([\d.-]+) m\n([\d.-]+) ([\d.-]+) l\n([\d.-]+) ([\d.-]+) l\n([\d.-]+) ([\d.-]+) l\n)"));
    static const QRegularExpression base(
        QStringLiteral(R"(^/GSa gs /CSp cs /CSp CS\n([\d.-]+) 0 0 ([\d.-]+) 0 ([\d.]+) cm)"));
    const QString text = QString::fromLatin1(data);
    const QRegularExpressionMatch list = kids.match(text);
    for (auto it = ref.globalMatch(list.captured(1)); it.hasNext();) {
        const auto [page, none] = pdfObject(data, it.next().captured(1).toInt());
        const QString dictionary = QString::fromLatin1(page);
        const QRegularExpressionMatch size = box.match(dictionary);
        TPdfPage p;
        p.Size = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
        const QString content =
            QString::fromLatin1(pdfObject(data, contents.match(dictionary).captured(1).toInt()).second);
        const QRegularExpressionMatch b = base.match(content);
        const double sx = b.captured(1).toDouble(), sy = b.captured(2).toDouble(), ty = b.captured(3).toDouble();
        for (auto f = fill.globalMatch(content); f.hasNext();) {
            const QRegularExpressionMatch m = f.next();
            const auto channel = [&](int I) { return int(std::lround(m.captured(I).toDouble() * 255)); };
            QRectF r;
            for (int c = 4; c <= 10; c += 2)
                r |= QRectF(QPointF(sx * m.captured(c).toDouble(), ty + sy * m.captured(c + 1).toDouble()),
                            QSizeF(0.01, 0.01));
            p.Fills.emplace(qRgb(channel(1), channel(2), channel(3)), r);
        }
        pages.push_back(std::move(p));
    }
    return pages;
}

struct KindChangeTable : PrintWindowTest {
    void SetUp() override
    {
        PrintWindowTest::SetUp();
        OrvPrinters::SetProgramPrinter(nullptr);
        backend = nullptr;
    }

    // The layout as its file holds it (without the preview picture, a painting of the front).
    QByteArray fileBytes() const
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TLayoutFile(*form->Karte(), *form->FelderList()).WriteLayout(buffer, false);
        return buffer.data();
    }

    // The card printed into a PDF file by the program's print run, as the print command runs it (without its
    // file dialog, which costs more than the print).
    QString printToPdf()
    {
        const QString pdf = path(QStringLiteral("wechsel.pdf"));
        QFile::remove(pdf);
        TPrinter& printer = *OrvPrinters::Printer();
        printer.SetSheetSize(form->Karte()->AktBlattFormat());
        printer.SetOrientation(form->Karte()->GetOrientation());
        const TPaintModeGuard output(true);
        printer.BeginRun(pdf);
        TKartenDruck(*form->Karte(), *form->FelderList()).PrintKarte(dsBeide);
        printer.EndRun();
        return pdf;
    }

    // The fields of Seite 1 to 4 of the new kind lie in the areas it shows, inside them, in their page's layers,
    // and print on their panels' sides of the sheet, once per card on it.
    void checkFields(const QString& Change)
    {
        TLayoutKarte& karte = *form->Karte();
        QList<const TFWKBereich*> shown;
        for (TSeitenTyp typ : {stSeite1, stSeite2, stSeite3, stSeite4})
            shown.append(karte.GetBereich(typ));
        std::map<QRgb, TSeitenTyp> panelOf;
        for (int i = 0; i < form->FelderList()->Count(); ++i) {
            auto* feld = dynamic_cast<TFeldFlaeche*>(form->FelderList()->GetFeld(i));
            ASSERT_TRUE(feld);
            const auto* solid = dynamic_cast<const TFillBlending*>(feld->InnerFill()->FillBG());
            ASSERT_TRUE(solid);
            const QRgb colour = solid->SolidColor();
            const auto* bereich = dynamic_cast<const TFWKBereich*>(feld->Bereich());
            ASSERT_TRUE(bereich && shown.contains(bereich)) << Change.toStdString() << ": a field in no shown area";
            panelOf[colour] = bereich->SeitenTyp();
            int listed = 0;
            for (TKartenSeite* seite : {karte.AussenS(), karte.InnenS()})
                for (int l = 0; l < seite->Layers()->Count(); ++l)
                    if (seite->Layers()->GetLayer(l)->IndexOfFeld(feld) >= 0)
                        listed += seite == bereich->Seite() ? 1 : 100;
            EXPECT_EQ(listed, 1) << Change.toStdString() << ": " << bereich->Name().toStdString()
                                 << ", not in one layer of its page";
            const TGPRectF r = feld->RotBounds();
            const TGPRectF& a = bereich->BereichRect();
            EXPECT_TRUE(r.X >= a.X - 0.5f && r.Y >= a.Y - 0.5f && r.X + r.Width <= a.X + a.Width + 0.5f
                        && r.Y + r.Height <= a.Y + a.Height + 0.5f)
                << Change.toStdString() << ": field (" << r.X << ", " << r.Y << ") " << r.Width << " x " << r.Height
                << " outside " << bereich->Name().toStdString() << " (" << a.Width << " x " << a.Height << ")";
        }
        const QSizeF paper = printtable::SheetOf(karte);
        const auto sides = printtable::SidesOf(karte, float(paper.width()), float(paper.height()));
        const std::vector<TPdfPage> pages = pdfPages(printToPdf());
        ASSERT_EQ(pages.size(), sides.size()) << Change.toStdString();
        for (size_t s = 0; s < sides.size(); ++s)
            for (const auto& [colour, typ] : panelOf) {
                const size_t expected = size_t(std::count_if(sides[s].Panels.begin(), sides[s].Panels.end(),
                                                             [&](const auto& Panel) { return Panel.Typ == typ; }));
                const auto [from, to] = pages[s].Fills.equal_range(colour);
                EXPECT_EQ(size_t(std::distance(from, to)), expected)
                    << Change.toStdString() << ": the field of Seite " << int(typ) + 1 << " on side " << s + 1;
                for (auto it = from; it != to; ++it)
                    // A millimetre to spare: the A5 cards are half a millimetre wider than their paper.
                    EXPECT_TRUE(QRectF(QPointF(-3, -3), pages[s].Size + QSizeF(6, 6)).contains(it->second))
                        << Change.toStdString() << ": the field of Seite " << int(typ) + 1 << " off the paper";
            }
    }
};

} // namespace

TEST_F(KindChangeTable, EveryPairOfKindsKeepsEveryFieldSeenPrintedAndUndoable)
{
    TPrinter& printer = *OrvPrinters::Printer();
    printer.SetPrinterName(TPrinter::PdfPrinterName());
    int changes = 0;
    for (bool bleed : {false, true})
        for (int from = 1; from <= KartenArtCount; ++from) {
            printtable::LayCard(*this, TKartenArt(from), bleed, false);
            TLayoutKarte& karte = *form->Karte();
            // A field near the bottom right of every panel of the kind, the one of Seite 2 turned: in a smaller
            // panel it reaches out.
            for (int t = 0; t < 4; ++t)
                if (hasPanel(TSeitenTyp(t))) {
                    const TFWKBereich* b = karte.GetBereich(TSeitenTyp(t));
                    addSquare(TSeitenTyp(t), FieldColours[t], b->Breite() - 260, b->Hoehe() - 260, 200);
                    if (t == stSeite2) {
                        TFeldBasis* turned = form->FelderList()->GetFeld(form->FelderList()->Count() - 1);
                        turned->SetRotate(0.5);
                        turned->CalcWinRect();
                    }
                }
            form->UpdateCaption();
            const QByteArray before = fileBytes();
            const QString title = form->windowTitle();
            const QStringList tabs = form->TCPreview->Tabs();
            for (int to = 1; to <= KartenArtCount; ++to) {
                if (to == from)
                    continue;
                const QString change = QStringLiteral("%1 -> %2%3")
                                           .arg(from)
                                           .arg(to)
                                           .arg(bleed ? QStringLiteral(", Anschnitt") : QString());
                changeKind(TKartenArt(to));
                ASSERT_EQ(karte.KartenArt(), TKartenArt(to)) << change.toStdString();
                ++changes;
                ASSERT_NO_FATAL_FAILURE(checkFields(change));
                // The first change also redone, and taken back once more.
                if (to == (from == 1 ? 2 : 1)) {
                    const QByteArray after = fileBytes();
                    form->Action(QStringLiteral("AcEditUndo"))->trigger();
                    form->Action(QStringLiteral("AcEditRedo"))->trigger();
                    EXPECT_TRUE(fileBytes() == after) << change.toStdString() << ": redone as changed";
                }
                form->Action(QStringLiteral("AcEditUndo"))->trigger();
                ASSERT_EQ(karte.KartenArt(), TKartenArt(from)) << change.toStdString();
                EXPECT_TRUE(fileBytes() == before) << change.toStdString() << ": the file after undo differs";
                EXPECT_EQ(form->windowTitle().toStdString(), title.toStdString()) << change.toStdString();
                EXPECT_EQ(form->TCPreview->Tabs(), tabs) << change.toStdString();
                runner->Titles.clear();
                runner->Texts.clear();
            }
        }
    EXPECT_EQ(changes, 2 * 24 * 23);
}

// The file saved right after a card kind change is taken back stores the card as it is in its preview picture, the
// front's fields in their places, though the layout window has not painted the card since.
TEST_F(KindChangeTable, ThePreviewSavedRightAfterUndoingAKindChangeShowsTheCard)
{
    const QString file = path(QStringLiteral("zurueck.fwl"));
    const auto saved = [&] {
        runner->File = file;
        EXPECT_TRUE(form->SaveLayout(true));
        runner->File.clear();
        return ReadLayoutPreviewImage(file).convertToFormat(QImage::Format_RGB32);
    };
    // A flat card, folded ones with fronts of A5, A6 and DL, and one folded from an A5 sheet.
    for (const int kind : {kaA4_A4_Hochformat, kaA4_A5_KlappHoch, kaA4_A6_FaltKHoch, kaA4_DL_KlappHochZ,
                           kaA5_A6_KlappHoch}) {
        SCOPED_TRACE(kind);
        newCard(TKartenArt(kind));
        // A picture beside the square, which the window paints from a copy at its scale.
        QImage photo(60, 60, QImage::Format_RGB32);
        photo.fill(QColor(0xFF0000FF));
        auto* bild = new TFeldBild(photo, form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 0, 0);
        bild->SetPosX(300);
        bild->SetPosY(100);
        bild->SetWidth(200);
        bild->SetHeight(200);
        bild->EndChanging();
        bild->SetIstNeu(false);
        form->FelderList()->Add(bild);
        form->FelderList()->AddToLayer(bild);
        paintWindow();
        const QImage before = saved();
        ASSERT_GT(countInk(before, PanelColours[0]), 100);
        ASSERT_GT(countInk(before, 0xFF0000FF), 100);
        changeKind(kind == kaA4_A4_Hochformat ? kaA5_A6_KlappHoch : kaA4_A4_Hochformat);
        form->Action(QStringLiteral("AcEditUndo"))->trigger();
        ASSERT_EQ(form->Karte()->KartenArt(), TKartenArt(kind));
        const QImage after = saved();
        if (after != before)
            fwktest::savePng(after, QStringLiteral("preview-after-undoing-a-kind-change-%1.png").arg(kind));
        EXPECT_EQ(after.size(), before.size());
        EXPECT_EQ(countInk(after, PanelColours[0]), countInk(before, PanelColours[0]));
        EXPECT_EQ(countInk(after, 0xFF0000FF), countInk(before, 0xFF0000FF));
        EXPECT_TRUE(after == before) << "the same card, the same picture";
    }
    fwktest::savePng(saved(), QStringLiteral("preview-after-undoing-a-kind-change.png"));
}
