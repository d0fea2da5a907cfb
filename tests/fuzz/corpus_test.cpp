// The seed corpora and reproducers of the fuzz targets, made by the project's own writers and the hostile-input
// generators. Run by hand to write them into the tree (FWK_WRITE_FUZZ_CORPUS=1 test_fuzz
// --gtest_also_run_disabled_tests --gtest_filter=FuzzCorpus.*); the replay test reads what is committed.
#include "tests/fuzz/hostile_inputs.h"
#include "tests/fuzz/program_layout.h"
#include "tests/common/null_preview.h"

#include "document/fieldbase/feldflaeche.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "document/previewbasis.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/protectedpicture.h"
#include "foundation/zipstream.h"
#include "fields/card/layoutkarte.h"
#include "fills/fillinfo.h"
#include "fills/passepartout/passepartoutinfo.h"
#include "fills/passepartout/shapeinfo.h"
#include "fills/patterns/patternfill.h"
#include "fills/tiles/patterntiles.h"
#include "foundation/zentral.h"
#include "drawing/fontinfo.h"
#include "drawing/images/extclipboard.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextpos.h"
#include "vectorshapes/extpolygons.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Calls the writer at once, while the buffer and the objects the lambda captured by reference are
// still alive, and returns the bytes it wrote.
QByteArray Streamed(const std::function<void(QIODevice&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return buffer.data();
}

// Writes one seed to kind/target/name below the fuzz source folder, making the folder if needed
// and replacing a file of the same name. The ASSERT needs a function returning void and leaves
// just this one: after a failed open the test is marked failed, but the caller goes on to the next
// seed.
void Save(const char* kind, const char* target, const QString& name, const QByteArray& bytes)
{
    const QString folder = QStringLiteral(FWK_FUZZ_SOURCE_DIR "/%1/%2").arg(QLatin1String(kind), QLatin1String(target));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The fixture is taken by non-const reference and written as it stands, so the caller has to
// finish its card, fields and layers first.
QByteArray WholeLayout(TProgramLayoutFixture& layout)
{
    return Streamed([&](QIODevice& d) { layout.datei.WriteLayout(d); });
}

// Puts the one byte in front by which a target chooses its reader. The cast keeps the low eight
// bits, so 0x80 and 0x83 arrive unchanged even where char is signed.
QByteArray Selector(int selector, const QByteArray& bytes)
{
    return QByteArray(1, char(selector)) + bytes;
}

// Made for writing: it gives a collection item one string and one integer property. ReadProperty
// knows no name and returns false.
struct TOneItem : TFilerCollectionItem {
    void WriteProperties(TWriter& writer) const override
    {
        writer.WritePropName(QStringLiteral("SName"));
        writer.WriteString(QStringLiteral("Karte"));
        writer.WritePropName(QStringLiteral("IBreite"));
        writer.WriteInteger(1480);
    }
    bool ReadProperty(const QString&, TReader&) override { return false; }
};

// A fixed collection of two equal items, enough for WriteCollection, which needs Count and Item.
// Clear does nothing and Add hands out the first item again, so it is no use for reading.
struct TTwoItems : TFilerCollection {
    TOneItem Items[2];
    int Count() const override { return 2; }
    const TFilerCollectionItem& Item(int index) const override { return Items[index]; }
    void Clear() override {}
    TFilerCollectionItem& Add() override { return Items[0]; }
};

// One value of every kind the filer writes.
void WriteEveryKind(TWriter& w)
{
    w.WriteBoolean(true);
    // The four integers fit into 8, 16, 32 and 64 bits in turn, each too large for the width
    // before it, so that a reader meets small and large values.
    w.WriteInteger(int32_t(-7));
    w.WriteInteger(int32_t(300));
    w.WriteInteger(int32_t(1) << 20);
    w.WriteInteger(int64_t(1) << 40);
    w.WriteFloat(2.5);
    w.WriteSingle(0.1f);
    w.WriteDouble(-1e300);
    w.WriteCurrency(123450000);
    w.WriteDate(46049.75);
    // One string with characters outside ASCII and one of 300 characters, more than a single
    // length byte could count.
    w.WriteString(QStringLiteral("Grüße"));
    w.WriteString(QString(300, QLatin1Char('x')));
    w.WriteChar(QLatin1Char('A'));
    w.WriteIdent(QStringLiteral("clRed"));
    w.WriteBinary(QByteArray("\x01\x02\x03", 3));
    // A list has no count in front; WriteListEnd marks where it stops. Its two values are of
    // different kinds, so a reader skipping it has to look at each one.
    w.WriteListBegin();
    w.WriteInteger(int32_t(1));
    w.WriteString(QStringLiteral("in der Liste"));
    w.WriteListEnd();
    TTwoItems collection;
    w.WriteCollection(&collection);
}

// Gives each pixel its own colour with a formula instead of a stored picture. The largest values
// are 7 * 30 = 210 for red and 5 * 40 = 200 for green, so neither channel overflows.
QImage SmallPicture()
{
    QImage image(8, 6, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 30, y * 40, 200, 255));
    return image;
}

} // namespace

TEST(FuzzCorpus, DISABLED_WriteSeedsAndReproducers)
{
    // The second of two locks: running the disabled tests is not enough, the variable must be set
    // as well. Otherwise a run of all disabled tests would overwrite the committed seeds.
    if (qEnvironmentVariableIsEmpty("FWK_WRITE_FUZZ_CORPUS"))
        GTEST_SKIP();

    // fuzz_filer: the first byte picks the buffer size and typed or skipped reading.
    Save("corpus", "fuzz_filer", "skip-every-kind", Selector(4, hostile::FilerStream(WriteEveryKind)));
    // The same stream again with another first byte. Both skipping seeds have the 4 set, the typed
    // one below does not; the two low bits, here 3 instead of 0, make the other difference.
    Save("corpus", "fuzz_filer", "skip-every-kind-large-buffer", Selector(4 | 3, hostile::FilerStream(WriteEveryKind)));
    Save("corpus", "fuzz_filer", "typed-every-kind",
         Selector(1, hostile::FilerStream([](TWriter& w) {
                      // Each typed read takes a raw selector byte, then the value it names.
                      auto op = [&w](uint8_t code) { w.Write(&code, 1); };
                      // The codes go out with the raw Write, as single bytes without anything the
                      // filer adds to a value. The comma operator keeps the order: first the code,
                      // then its value. Code and kind of value must match the target's typed
                      // reads, so a change there needs new seeds.
                      op(0), w.WriteBoolean(false);
                      // This value lies below the 16-bit range and the next one below the 32-bit
                      // range, so the typed reads meet negative numbers of both larger widths.
                      op(1), w.WriteInteger(int32_t(-40000));
                      op(2), w.WriteInteger(int64_t(-1) << 35);
                      op(3), w.WriteFloat(3.25);
                      op(4), w.WriteSingle(1.5f);
                      op(5), w.WriteDouble(6.0);
                      // Code 6 stands before two values, a currency amount and a date. Leaving one
                      // out would make the target take the next code for part of a value.
                      op(6), w.WriteCurrency(5), w.WriteDate(1.5);
                      op(7), w.WriteString(QStringLiteral("Größe"));
                      // U+263A lies outside Latin-1, unlike the 'A' written by WriteEveryKind.
                      op(8), w.WriteChar(QChar(0x263A));
                      op(9), w.WriteIdent(QStringLiteral("fsBold"));
                      op(10), w.WriteBinary(QByteArray(5, '\x7F'));
                      TTwoItems collection;
                      op(11), w.WriteCollection(&collection);
                      // Code 12 covers a whole list: begin, one string, end.
                      op(12), w.WriteListBegin(), w.WriteString(QStringLiteral("a")), w.WriteListEnd();
                      op(13), w.WriteInteger(int32_t(9));
                  })));

    // fuzz_formula: formulas, automatic texts and text parts as the printing tests use them.
    const char* formulas[] = {"1 + 2 * 3",
                              "(1 + 2) * 3 ^ 2",
                              "7,6 \\ 2 % 3",
                              "Round(2,5)+Abs(-3)",
                              "{&TT.MM.JJJJ+1} {/WW/jj} {#000}",
                              "Seite {$Zaehler} von {@Name}",
                              "\xC3\x9EText"};
    // The counter gives the names formula-1 to formula-7 in the order of the table. An entry put
    // in the middle would shift the names behind it and rewrite those files, so new formulas
    // belong at the end.
    int n = 0;
    for (const char* formula : formulas)
        Save("corpus", "fuzz_formula", QStringLiteral("formula-%1").arg(++n), QByteArray(formula));

    // fuzz_helpfile: odd first byte, a whole archive; even, the nine data streams with one length byte each.
    Save("corpus", "fuzz_helpfile", "archive-three-topics", Selector(1, hostile::HelpFileOfEntries(3)));
    QByteArray streams;
    for (const QByteArray& stream : {hostile::FilerStream([](TWriter& w) {
                                         w.WriteInteger(int32_t(0));
                                         w.WriteInteger(int32_t(-1));
                                     }),
                                     hostile::FilerStream([](TWriter& w) { w.WriteInteger(int32_t(0)); }),
                                     hostile::FilerStream([](TWriter& w) { w.WriteInteger(int32_t(0)); }),
                                     hostile::FilerStream([](TWriter& w) { w.WriteBoolean(false); })}) {
        // Pads each stream with zeros to 16 bytes, behind a length byte of 1, so a block takes 17
        // bytes. leftJustified does not cut: a stream longer than 16 bytes would go in whole and
        // no longer fit this layout.
        QByteArray padded = stream.leftJustified(16, '\0');
        streams += char(1) + padded;
    }
    Save("corpus", "fuzz_helpfile", "streams-empty-tables", Selector(0, streams));

    // fuzz_picturereaders: 0 a picture of each kind, 1 a protected picture, 2 a zip stream, 3 a pictures section.
    const QImage picture = SmallPicture();
    // The selector is 0 for each kind and the kind's name goes into the file name only, so the
    // target can tell the formats apart by nothing but their bytes.
    for (const auto& [name, kind] : {std::pair{"png", ikPng}, std::pair{"jpeg", ikJpeg}, std::pair{"gif", ikGif},
                                     std::pair{"tiff", ikTiff}, std::pair{"bmp", ikBmp}})
        Save("corpus", "fuzz_picturereaders", QStringLiteral("picture-%1").arg(QLatin1String(name)),
             Selector(0, EncodeImage(picture, kind, 75)));
    TPVXImage pvx;
    pvx.SetImage(picture);
    pvx.SetCopyright(QStringLiteral("Test"));
    Save("corpus", "fuzz_picturereaders", "protected-picture",
         Selector(1, Streamed([&](QIODevice& d) { pvx.SaveToStream(d); })));
    TMemoryZipStream zip;
    const QByteArray text = QByteArray("Inhalt des gepackten Stroms. ").repeated(8);
    zip.Write(text.constData(), int32_t(text.size()));
    // Has to come before SaveToStream. Without it the saved form would carry the flag 0 and the
    // 232 plain bytes, and the seed would never lead the target into the inflating code.
    zip.Compress();
    Save("corpus", "fuzz_picturereaders", "zip-stream",
         Selector(2, Streamed([&](QIODevice& d) { zip.SaveToStream(d); })));
    TImageCache cache;
    TMemoryImage* image = cache.AddImage(EncodeImage(picture, ikPng), picture.width(), picture.height());
    // The section with the pictures comes first and the reference to one of them second, in one
    // stream, so a reader knows the picture by the time it meets the ID.
    Save("corpus", "fuzz_picturereaders", "pictures-section", Selector(3, hostile::FilerStream([&](TWriter& w) {
                                                                           cache.Write(w);
                                                                           TMemoryImage::WriteID(w, image);
                                                                       })));
    // Undoes AddImage, and must wait until here because the lambda above still writes the ID of
    // the image.
    cache.RemoveImage(image);

    // fuzz_outlines: the first byte picks the file version (0: 24, 1: 28, 2: the current one).
    const TGPExtPolygons rectangle(esfRectangle);
    // A set built by hand from two closed figures, one of straight lines and one with a curve, so
    // that both kinds of part are in the seed.
    TGPExtPolygons userForm;
    auto triangle = std::make_unique<TGPExtPolygon>(&userForm);
    // Each line starts where the one before ended and the third returns to (0, 0). The points stay
    // between 0 and 1.
    triangle->AddLine(TGPPointF(0, 0), TGPPointF(1, 0));
    triangle->AddLine(TGPPointF(1, 0), TGPPointF(0.5f, 1));
    triangle->AddLine(TGPPointF(0.5f, 1), TGPPointF(0, 0));
    triangle->SetDeformKind(edkHorz);
    // The two lists hold the numbers 0, 1 and 2, as many as the lines just added, so a change to
    // the lines has to be matched here.
    triangle->SetTLParts({0});
    triangle->SetBLParts({1, 2});
    triangle->CloseFigure();
    // Moves the polygon into the set that was already named as its parent when it was made. The
    // local pointer is empty afterwards, so all settings must be made before.
    userForm.AddPolygon(std::move(triangle));
    auto arc = std::make_unique<TGPExtPolygon>(&userForm);
    // The curve is added as a part of its own, with the polygon as parent. It ends at (1, 0),
    // where the line that follows starts back to (0, 0).
    arc->Parts().Add(new TGPPolyBezier3Part(TGPPointF(0, 0), TGPPointF(0.5f, 0.25f), TGPPointF(1, 0), arc.get()));
    arc->AddLine(TGPPointF(1, 0), TGPPointF(0, 0));
    arc->CloseFigure();
    userForm.AddPolygon(std::move(arc));
    userForm.SetTextAllowed(true);
    userForm.SetTextRect(TGPRectF(0, 0.25f, 1, 0.5f));
    TGPExtPolygons fromPath;
    TGPGraphicsPath ellipse;
    ellipse.AddEllipse(TGPRectF(0, 0, 40, 20));
    fromPath.AddFromPath(ellipse);
    // Keeps a pointer and not a copy of the set; the three sets above outlive the loop that writes
    // them.
    struct TOutlineSeed {
        const char* name;
        const TGPExtPolygons* set;
        int selector;
    };
    // Both rectangle seeds contain the same bytes from Write and differ only in the selector. The
    // second has the target read them by the rules of version 28.
    for (const TOutlineSeed& seed :
         {TOutlineSeed{"rectangle", &rectangle, 2}, TOutlineSeed{"rectangle-v28", &rectangle, 1},
          TOutlineSeed{"user-form", &userForm, 2}, TOutlineSeed{"ellipse-path", &fromPath, 2}})
        Save("corpus", "fuzz_outlines", QStringLiteral("outline-%1").arg(QLatin1String(seed.name)),
             Selector(seed.selector, hostile::FilerStream([&seed](TWriter& w) { seed.set->Write(w); })));

    // fuzz_fillinfo: the first byte picks version and place (3: the current version, read first), 0x80 an
    // element fill.
    {
        // Stays in scope to the end of the block, so that the four records are written under the
        // same version numbers. Moving a Write call out of the block would leave it to whatever
        // version is set there.
        TFileVersionGuard current(19, 37);
        const TFillInfo none(false, frtReadFirst);
        const TFillInfo filled(true, frtReadFirst);
        Save("corpus", "fuzz_fillinfo", "descriptor-empty",
             Selector(3, hostile::FilerStream([&](TWriter& w) { none.Write(w); })));
        Save("corpus", "fuzz_fillinfo", "descriptor-filled",
             Selector(3, hostile::FilerStream([&](TWriter& w) { filled.Write(w); })));
        // Fills of elements are marked by 0x80 instead of a version number. One seed has a single
        // colour, the other a gradient between two colours.
        const TPatternFill colour(0xFF336699);
        // The gradient kind is given by its number, so reordering TBlendFillType would silently
        // change what this seed contains.
        const TPatternFill blend(TBlendFillType(1), 0xFFBA55D3, 0xFFFFE4E1);
        Save("corpus", "fuzz_fillinfo", "element-colour",
             Selector(0x80, hostile::FilerStream([&](TWriter& w) { colour.Write(w); })));
        Save("corpus", "fuzz_fillinfo", "element-blend",
             Selector(0x80, hostile::FilerStream([&](TWriter& w) { blend.Write(w); })));
    }

    // fuzz_tiles: the first byte picks the record (0 tile, 1 shape settings, 2 passe-partout settings).
    {
        TFileVersionGuard current(19, 37);
        // Both tiles keep their default values and go out under the selector 0; which of them it
        // is has to follow from the record itself.
        const TPatternTileRaute lozenge;
        const TPatternTileParkett parquet;
        const TShapeInfo shape;
        const TPassepartoutInfo star(pptSternPoly);
        Save("corpus", "fuzz_tiles", "tile-lozenge",
             Selector(0, hostile::FilerStream([&](TWriter& w) { lozenge.Write(w); })));
        Save("corpus", "fuzz_tiles", "tile-parquet",
             Selector(0, hostile::FilerStream([&](TWriter& w) { parquet.Write(w); })));
        Save("corpus", "fuzz_tiles", "shape-default",
             Selector(1, hostile::FilerStream([&](TWriter& w) { shape.Write(w); })));
        Save("corpus", "fuzz_tiles", "passepartout-star",
             Selector(2, hostile::FilerStream([&](TWriter& w) { star.Write(w); })));
    }
    // Reproducers: a lozenge whose texture would be the largest allowed, made while reading before; lozenges of
    // the largest Single under gradients whose device rectangles overflowed, or whose curves and clips cost
    // their full size on a small device; lozenges far finer than the device's pixels.
    {
        TFileVersionGuard current(19, 37);
        TPatternTileRaute wide;
        // Set close to a limit on purpose: 4000 by 3800 is 15,200,000 in area. Other numbers would
        // miss the case the name of the seed describes.
        wide.SetRautenBreite(4000);
        wide.SetRautenHoehe(3800);
        Save("reproducers", "fuzz_tiles", "lozenge-texture-of-the-largest-size",
             Selector(0, hostile::FilerStream([&](TWriter& w) { wide.Write(w); })));
        // One seed per gradient, since each kind computes its shape in its own way. Tile and size
        // are the same in the four, so a failing seed points at its gradient.
        for (const auto& [name, blend] : {std::pair{"to-outer", bfToOuter}, std::pair{"diagonal", bfDiagTL},
                                          std::pair{"circular", bfCircular}, std::pair{"elliptic", bfElliptic}}) {
            TPatternTileRaute huge;
            // A quarter of the largest float, about 8.5e37, is still finite and can be stored.
            // Scaling it by more than 4 leaves the range, so the overflow arises in the drawing
            // and not in the file.
            huge.SetRautenBreite(std::numeric_limits<float>::max() / 4);
            huge.SetRautenHoehe(std::numeric_limits<float>::max() / 4);
            // RautenFuellung returns the tile's own fill by pointer, so type and gradient end up
            // in the record written below.
            huge.RautenFuellung()->SetFillType(pftBlending);
            huge.RautenFuellung()->BlendInfo().SetFill(blend);
            Save("reproducers", "fuzz_tiles", QStringLiteral("huge-lozenge-gradient-%1").arg(QLatin1String(name)),
                 Selector(0, hostile::FilerStream([&](TWriter& w) { huge.Write(w); })));
        }
        // Lozenges of a fourteenth of a pixel under a gradient: some 630,000 on the target's small device, each
        // filled on its own before.
        TPatternTileRaute fine;
        // The opposite extreme to the huge tiles: here the cost lies in the number of lozenges,
        // not in their size. The 0.01 set below is a seventh of the width.
        fine.SetRautenBreite(0.07f);
        fine.SetRautenHoehe(0.07f);
        fine.SetFugenBreite(0.01f);
        fine.RautenFuellung()->SetFillType(pftBlending);
        fine.RautenFuellung()->BlendInfo().SetFill(bfCircular);
        Save("reproducers", "fuzz_tiles", "lozenges-finer-than-the-device",
             Selector(0, hostile::FilerStream([&](TWriter& w) { fine.Write(w); })));
    }

    // fuzz_formtextpaste: two bytes place caret and selection, the rest is the clipboard payload of a copied range.
    {
        // Declared before the text, which is given its address, and therefore destroyed after it.
        TGPFontInfo info(QStringLiteral("Arial"), 10, 0xFF000000);
        TMyFormText text(&info);
        // The \r divides the text into two paragraphs, so the copied range crosses a paragraph
        // boundary.
        text.SetText(QStringLiteral("Liebe \u00BBName\u00AB, viele Gr\u00FC\u00DFe\rzweiter Absatz"), btjustLeft);
        text.FormatText(400, 1000);
        TMyFormCaretPos caret(&text);
        // Selects the whole text. The call must follow SetText and FormatText, and RangeData below
        // then returns the selected range as the payload.
        caret.SeletcAll();
        // The length 2 is needed because the second byte is zero: without it the byte array would
        // end after the 04, and the target would take the first payload byte for a position.
        Save("corpus", "fuzz_formtextpaste", "copied-two-paragraphs",
             QByteArray("\x04\x00", 2) + text.SelRange()->RangeData());
    }

    // fuzz_pagerecords: the first byte picks the record: a card page at file version 37 (0) or 27 (1), a grid (2),
    // guide lines (3).
    {
        TFileVersionGuard version(19, 37);
        // The card gets the address of the preview, so the preview is declared first and destroyed
        // last.
        TNullPreview preview;
        TLayoutKarte karte(&preview);
        karte.SetDefault(kaA4_A5_KlappHoch);
        // The cast is not checked at run time. It relies on page 0 of this card being a
        // TLayoutSeite, which is needed here for the grid and the guide lines.
        auto& seite = *static_cast<TLayoutSeite*>(karte.GetSeite(0));
        seite.Gitter()->Sichtbar = true;
        // Each line is given its list as parent and is then handed over to the same list as a
        // unique_ptr, which leaves nothing to free here.
        seite.FLinien()->AddLinie(std::make_unique<TFuehrungslinie>(seite.FLinien(), 400, 300, 0), true);
        seite.FLinien()->AddLinie(std::make_unique<TFuehrungslinie>(seite.FLinien(), 900, 700, 45), true);
        Save("corpus", "fuzz_pagerecords", "page-grid-two-lines",
             Selector(0, hostile::FilerStream([&](TWriter& w) { seite._Write(w); })));
        // The qualified name calls the version of the base class even if _Write is virtual, so
        // whatever TLayoutSeite writes of its own is not in this seed. The record is still written
        // under 19, 37; the selector 1 makes the target read it as version 27.
        Save("corpus", "fuzz_pagerecords", "page-values-v27",
             Selector(1, hostile::FilerStream([&](TWriter& w) { seite.TLayoutBasisSeite::_Write(w); })));
        Save("corpus", "fuzz_pagerecords", "grid",
             Selector(2, hostile::FilerStream([&](TWriter& w) { seite.Gitter()->Write(w); })));
        Save("corpus", "fuzz_pagerecords", "guide-lines",
             Selector(3, hostile::FilerStream([&](TWriter& w) { seite.FLinien()->Write(w); })));
    }

    // fuzz_layoutfile: a card with one field of every kind the program's list makes, on both pages.
    {
        TFileVersionGuard version(19, 37);
        TProgramLayoutFixture layout;
        layout.karte.SetDefault(kaA5_A6_KlappHoch);
        // Walks through the kind numbers, so a new kind below FeldTypeCount gets into the seed
        // without a change here. The code passed on is the number less one plus 0xFF00: a typ of 3
        // asks for 0xFF02.
        for (int typ = ftGruppe; typ < FeldTypeCount; ++typ) {
            std::unique_ptr<TFeldBasis> feld;
            try {
                feld = layout.felder.CreateFeld(0xFF00 + typ - 1);
            } catch (const EReadError&) {
                // A number for which the list makes no field is left out and does not fail the
                // test.
                continue;
            }
            // Even numbers go to page 0 and odd ones to page 1. With the offsets below, a typ of 3
            // lands on page 1 at (120, 90), so no two fields share a position.
            feld->SetBereich(layout.karte.GetSeite(typ % 2)->GetBereiche(0));
            feld->SetPosX(float(40 * typ));
            feld->SetPosY(float(30 * typ));
            feld->SetWidth(200);
            feld->SetHeight(120);
            // Until here the unique_ptr would free the field if a call threw. Now the list takes
            // it over, and the plain pointer remains because AddToLayer needs it as well.
            TFeldBasis* added = feld.release();
            layout.felder.Add(added);
            layout.felder.AddToLayer(added);
        }
        Save("corpus", "fuzz_layoutfile", "every-field-kind", WholeLayout(layout));
    }
    // Reproducers: IDs at the end of the integer range, which once overflowed into a field listed twice.
    {
        TFileVersionGuard version(19, 37);
        TProgramLayoutFixture layout;
        layout.karte.SetDefault(kaA5_A6_KlappHoch);
        // 2147483647 is the largest int32_t, so the next higher ID does not exist. The ID is set
        // before the field enters the list.
        for (int id : {5, std::numeric_limits<int32_t>::max()}) {
            auto* feld = new TFeldFlaeche(layout.karte.GetSeite(0)->GetBereiche(0), &layout.preview, 0, 0);
            feld->SetID(id);
            layout.felder.Add(feld);
            layout.felder.AddToLayer(feld);
        }
        // Looks up the first field by its 5 and sets it to 0. The list then holds the IDs 0 and
        // 2147483647, so a number for the first field cannot be found by adding one to the
        // largest.
        layout.felder.Find(5)->SetID(0);
        // The layer on the second page takes the largest ID too, so layers and fields both reach
        // the end of the range.
        static_cast<TLayoutSeite*>(layout.karte.GetSeite(1))
            ->Layers()
            ->AddNewLayer(std::numeric_limits<int32_t>::max(), QStringLiteral("Oben"));
        Save("reproducers", "fuzz_layoutfile", "ids-at-the-end-of-the-range", WholeLayout(layout));
    }

    // Reproducers: the hostile inputs that are small enough to keep.
    using hostile::TJpegKind;
    using hostile::TTiffDamage;
    // 16384 * 16384 is 268,435,456 pixels, while the claims of 11000 * 11000 below come to
    // 121,000,000. The seeds thus lie on both sides of 16384 * 8192 = 134,217,728, the size used
    // further down for the cap.
    Save("reproducers", "fuzz_picturereaders", "png-claims-16384", Selector(0, hostile::PngClaiming(16384, 16384)));
    Save("reproducers", "fuzz_picturereaders", "jpeg-baseline-claims-11000",
         Selector(0, hostile::JpegClaiming(TJpegKind::Baseline, 11000, 11000)));
    Save("reproducers", "fuzz_picturereaders", "jpeg-progressive-claims-11000",
         Selector(0, hostile::JpegClaiming(TJpegKind::Progressive, 11000, 11000)));
    Save("reproducers", "fuzz_picturereaders", "jpeg-cmyk-claims-16384",
         Selector(0, hostile::JpegClaiming(TJpegKind::Cmyk, 16384, 16384)));
    Save("reproducers", "fuzz_picturereaders", "tiff-claims-16384",
         Selector(0, hostile::TiffClaiming(16384, 16384, TTiffDamage::ShortStrip)));
    // The size of 640 by 480 is an ordinary one. What is wrong here is the place of the strip, so
    // a check of the dimensions alone does not stop this file.
    Save("reproducers", "fuzz_picturereaders", "tiff-strip-past-end",
         Selector(0, hostile::TiffClaiming(640, 480, TTiffDamage::StripPastTheEnd)));
    Save("reproducers", "fuzz_picturereaders", "tiff-deflate-claims-11000",
         Selector(0, hostile::TiffClaiming(11000, 11000, TTiffDamage::DeflateFewBytes)));
    // The two cut files make no outsized claim in their names; they test data that ends too early.
    Save("reproducers", "fuzz_picturereaders", "tiff-cut", Selector(0, hostile::TiffCut()));
    Save("reproducers", "fuzz_picturereaders", "jpeg-cut-at-scan", Selector(0, hostile::JpegCutAtScan()));
    // A zip stream and a protected picture stating 1 GiB with a few bytes behind the claim.
    QByteArray zipClaim = hostile::ZipStreamBomb(qint64(1) << 20);
    // Byte 3 is the highest of the little-endian size that opens the saved form, and 0x40 * 2^24
    // is 1,073,741,824. The lower three bytes and the packed data stay as generated.
    zipClaim[3] = char(0x40); // inflated size 1 GiB
    Save("reproducers", "fuzz_picturereaders", "zip-stream-claims-1gib", Selector(2, zipClaim));
    Save("reproducers", "fuzz_picturereaders", "pvx-bitmap-claims-16384",
         Selector(1, hostile::ProtectedPictureBomb(qint64(1) << 20, 16384, 16384)));
    // fuzz_metafile: a font turned by the smallest integer, once negated as an integer.
    {
        // -2147483648 has no positive counterpart in 32 bits: its negation, 2147483648, is one
        // more than the largest value.
        const int32_t least = std::numeric_limits<int32_t>::min();
        QByteArray face(64, '\0');
        // The name is UTF-16, two bytes a letter, so its zeros require the explicit length 10.
        // Replacing ten bytes by ten keeps the field at 64, and the zeros behind the name end it.
        face.replace(0, 10, QByteArray("A\0r\0i\0a\0l\0", 10));
        // The 2 is the number of characters in the string and the 76 its offset in the record: 8
        // bytes for type and size, then 17 integers of 4 bytes. Adding or removing an integer
        // means changing the offset as well.
        const QByteArray text =
            hostile::EmfRecord(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 2, 76, 0, 0, 0, 0, 0, 0}, QByteArray("A\0B\0", 4));
        Save("reproducers", "fuzz_metafile", "font-escapement-least-integer",
             Selector(0, hostile::Emf({hostile::EmfRecord(82, {1, -20, 0, least, 0, 400, 0, 0}, face),
                                       hostile::EmfRecord(37, {1}), text},
                                      0, 0, 100, 100)));
        // The same three records with the smallest integer moved to the height, in place of the
        // -20, and no turn. Each seed holds one such value, so the two cases are tested apart.
        Save("reproducers", "fuzz_metafile", "font-height-least-integer",
             Selector(0, hostile::Emf({hostile::EmfRecord(82, {1, least, 0, 0, 0, 400, 0, 0}, face),
                                       hostile::EmfRecord(37, {1}), text},
                                      0, 0, 100, 100)));
    }
    // fuzz_metafile: a wide dotted pen along an arc as large as the integers go, once outlined dash by dash.
    {
        // Here least is -2147483647, one above the true minimum, so it can be negated. The box is
        // still too wide for 32 bits: most - least is 4,294,967,294.
        const int32_t most = std::numeric_limits<int32_t>::max(), least = -most;
        // The pen is made and selected before the arc that uses it. The picture itself measures 10
        // by 10, so nearly the whole arc lies outside it.
        Save("reproducers", "fuzz_metafile", "dotted-arc-of-the-largest-box",
             Selector(0, hostile::Emf({hostile::EmfRecord(38, {1, 0x10002, 1000, 0, 0}), hostile::EmfRecord(37, {1}),
                                       hostile::EmfRecord(45, {least, least, most, most, 0, least, most, 0})},
                                      0, 0, 10, 10)));
    }
    // Pictures of a few bytes whose headers claim nearly the whole pixel cap.
    Save("reproducers", "fuzz_picturereaders", "bmp-32bit-claims-11585",
         Selector(0, hostile::BmpClaiming(11585, 11585, 32, 0, 0, "x")));
    // 11585 squared is 134,212,225, just 5,503 below 16384 * 8192; 11586 squared would be above
    // it. The data behind the header is two zero bytes.
    Save("reproducers", "fuzz_picturereaders", "bmp-rle4-claims-11585",
         Selector(0, hostile::BmpClaiming(11585, 11585, 4, 2, 16, QByteArray::fromHex("0000"))));
    // 16384 * 8192 is 2^27 = 134,217,728 pixels, the same claim that the two pictures of the last
    // seed make.
    Save("reproducers", "fuzz_picturereaders", "gif-claims-16384x8192", Selector(0, hostile::GifClaiming(16384, 8192)));
    // An old layout's pictures section whose pictures claim the cap, each referenced once.
    Save("reproducers", "fuzz_picturereaders", "old-pictures-claim-the-cap",
         Selector(0x83, hostile::OldPicturesSection(
                            {hostile::BmpClaiming(16384, 8192, 8, 0, 2, "xx"), hostile::GifClaiming(16384, 8192)})));
}
