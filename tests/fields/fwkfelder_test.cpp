// Tests of the program's field list: pasting from the clipboard, page-set hit tests and handles, painting one
// area, and old text fields that become quantity-text fields.
#include "tests/fields/textfields_fixtures.h"
#include "tests/texteffects/record_bytes.h"

#include "document/fwkedithelper.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/undo/undoredo.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/images/extclipboard.h"
#include "drawing/mygraphics.h"
#include "fields/text/feldmengentext.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "foundation/errors.h"
#include "texteffects/textinfo.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace textfieldstest;
using fwktest::hex;

namespace {

// Points the global edit helper and the list's paste hook at members of the fixture. A test can
// then read from helper what a paste selected, and from undoSteps which fields it reported, with
// one inner list for each call of the hook.
struct PasteTest : TextFieldsTest {
    TFWKEditHelper helper;
    QList<QList<TFeldBasis*>> undoSteps;

    void SetUp() override
    {
        TextFieldsTest::SetUp();
        // The format names are globals. The tests fill the clipboard under the same two variables
        // that the paste looks up, so both sides agree on them.
        CFZLMField = QStringLiteral("TQM: ZLM-Field");
        CFFWKField = QStringLiteral("TQM: FWK-Field");
        EditHelper = &helper;
        // The inside page is shown; pasted fields go on its active layer.
        AktLayers = static_cast<TLayoutSeite*>(karte.GetSeite(1))->Layers();
        // As long as this hook is set, a paste reports its fields here. The test that wants a real
        // undo step through UndoRedo has to clear the hook first.
        felder.OnUndoPaste = [this](const QList<TFeldBasis*>& Pasted) { undoSteps.append(Pasted); };
    }
    void TearDown() override
    {
        // Both globals point at objects that live no longer than the fixture, so they are cleared
        // before the base class takes the rest down.
        AktLayers = nullptr;
        EditHelper = nullptr;
        TextFieldsTest::TearDown();
    }

    // A field section of the fields' records, as the clipboard copy writes it.
    static QByteArray stream(const QList<TFeldBasis*>& Fields)
    {
        // The records follow each other in the order of the list, and the paste adds its fields in
        // that same order. A group therefore has to come after its members in Fields.
        QByteArray data;
        for (TFeldBasis* f : Fields)
            data += record(*f);
        // The stored False ends the section. A section without it counts as damaged and the paste
        // throws.
        return data + hex("08");
    }
    static void putOnClipboard(const QString& Format, const QByteArray& Data)
    {
        ExtClipboard().SetMemoryStream(Format, Data);
    }
};

} // namespace

// The two formats hold different numbers of fields, so the count tells which one was read: 2
// placed fields plus 1 from the FWK format would make 3, plus 2 from the ZLM format makes 4.
TEST_F(PasteTest, ZlmFormatIsPreferredAndFieldsGetNewIdsAndTheTargetArea)
{
    auto* a = place<TFeldText>(bereich(0), 100, 100);
    a->SetFixText(QStringLiteral("A"));
    auto* b = place<TFeldVarText>(bereich(0), 300, 300);
    // Taken before the paste and compared at the end, so that a paste which changed its sources
    // instead of new fields would show up in their bytes.
    const QByteArray recordA = record(*a);
    const QByteArray recordB = record(*b);
    // Both formats are set within one Open and Close so that the paste really has a choice between
    // them.
    ExtClipboard().Open();
    putOnClipboard(CFFWKField, stream({a}));
    putOnClipboard(CFZLMField, stream({a, b}));
    ExtClipboard().Close();

    ASSERT_EQ(felder.Count(), 2);
    ASSERT_TRUE(felder.ClipboardPaste(bereich(1)));
    ASSERT_EQ(felder.Count(), 4);
    TFeldBasis* pastedA = felder.GetFeld(2);
    TFeldBasis* pastedB = felder.GetFeld(3);
    // The list held two fields before the paste, so the new IDs go on at 3 and 4 and repeat none
    // of the originals'.
    EXPECT_EQ(pastedA->ID(), 3);
    EXPECT_EQ(pastedB->ID(), 4);
    EXPECT_EQ(pastedA->FeldType(), ftText);
    EXPECT_EQ(pastedB->FeldType(), ftVarText);
    for (TFeldBasis* f : {pastedA, pastedB}) {
        EXPECT_EQ(f->Bereich(), bereich(1));
        EXPECT_EQ(f->Layer(), aktLayer(1));
        EXPECT_TRUE(helper.IsInSelBuffer(f));
    }
    // The layer keeps the order of the records, so the field written last ends up last on the
    // layer.
    EXPECT_EQ(aktLayer(1)->Last(), pastedB);
    EXPECT_EQ(helper.SelCount(), 2);
    // One call of the hook with both fields means that one undo takes back the whole paste, not
    // one field at a time.
    ASSERT_EQ(undoSteps.size(), 1);
    EXPECT_EQ(undoSteps.first(), (QList<TFeldBasis*>{pastedA, pastedB}));
    // The copied fields are as they were.
    EXPECT_EQ(record(*a), recordA);
    EXPECT_EQ(record(*b), recordB);
    EXPECT_EQ(a->Bereich(), bereich(0));
}

TEST_F(PasteTest, WithoutAHookThePasteIsOneUndoStepThroughTheEditHelper)
{
    TUndoRedo undo(100);
    // The global points at a local object and must be set back to null before the test ends.
    UndoRedo = &undo;
    felder.OnUndoPaste = nullptr;
    auto* a = place<TFeldText>(bereich(0), 100, 100);
    auto* b = place<TFeldVarText>(bereich(0), 300, 300);
    ExtClipboard().Open();
    putOnClipboard(CFZLMField, stream({a, b}));
    ExtClipboard().Close();
    ASSERT_TRUE(felder.ClipboardPaste(bereich(1)));
    ASSERT_EQ(felder.Count(), 4);
    EXPECT_EQ(undo.UndoCount(), 1);
    EXPECT_TRUE(undo.GetUndoText().contains(QStringLiteral("aus Zwischenablage einfügen")));
    QList<TFeldBasis*> selection;
    // The single step has to remove both pasted fields, which brings the list from 4 back to 2.
    undo.Undo(selection);
    EXPECT_EQ(felder.Count(), 2);
    UndoRedo = nullptr;
}

// A clipboard without either field format is no error: the paste answers False and does not throw,
// unlike with a damaged section.
TEST_F(PasteTest, WithoutFieldDataNothingHappens)
{
    ExtClipboard().SetAsText(QStringLiteral("nur Text"));
    EXPECT_FALSE(felder.ClipboardPaste(bereich(1)));
    EXPECT_EQ(felder.Count(), 0);
    EXPECT_TRUE(undoSteps.isEmpty());
}

// The paste is all or nothing. Every case starts with one whole good record, so a paste that added
// fields while still reading would leave 2 fields in the list instead of 1.
TEST_F(PasteTest, DamagedSectionChangesNothing)
{
    auto* a = place<TFeldText>(bereich(0), 100, 100);
    // Selected beforehand, so that the count of 1 after each failure shows that the old selection
    // was neither dropped nor added to.
    helper.AddSelBuffer(a, true);
    const QByteArray good = record(*a);
    struct TCase {
        const char* name;
        QByteArray data;
    };
    const TCase cases[] = {
        {"unknown stream ID after a good record", good + hex("09 04 99 FF 00 00")},
        {"cut inside the second record", good + good.left(good.size() / 2)},
        {"no closing False", good},
    };
    // Nothing is reset between the cases. Whatever a failed paste left behind would also break the
    // checks of the cases after it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        putOnClipboard(CFZLMField, c.data);
        EXPECT_THROW(felder.ClipboardPaste(bereich(1)), EReadError);
        EXPECT_EQ(felder.Count(), 1);
        EXPECT_EQ(aktLayer(1)->Count(), 0);
        EXPECT_EQ(helper.SelCount(), 1);
        EXPECT_TRUE(undoSteps.isEmpty());
    }
}

TEST_F(PasteTest, PastedGroupOwnsOnlyPastedMembers)
{
    auto* m1 = place<TFeldText>(bereich(0), 100, 100);
    auto* m2 = place<TFeldText>(bereich(0), 400, 100);
    auto* gruppe = new TFeldGruppe(&preview);
    gruppe->SetBereich(bereich(0));
    felder.Add(gruppe);
    // A member is tied to its group from both sides, by SetGruppe and by AddFeld, and leaves the
    // layer. Only the group itself stands on the layer, or the members would be there a second
    // time.
    for (TFeldText* m : {m1, m2}) {
        aktLayer(0)->DelFeld(m);
        m->SetGruppe(gruppe);
        gruppe->AddFeld(m);
    }
    felder.AddToLayer(gruppe);
    // The copy writes the members before their group.
    putOnClipboard(CFZLMField, stream({m1, m2, gruppe}));

    ASSERT_TRUE(felder.ClipboardPaste(bereich(1)));
    // Three originals and three copies: the pasted members are at 3 and 4 and their group at 5, in
    // the order of the records.
    ASSERT_EQ(felder.Count(), 6);
    auto* neueGruppe = dynamic_cast<TFeldGruppe*>(felder.GetFeld(5));
    ASSERT_NE(neueGruppe, nullptr);
    ASSERT_EQ(neueGruppe->AnzFelder(false), 2);
    // The links must lead to the copies at 3 and 4, although the original members still stand in
    // the same list at 0 and 1.
    EXPECT_EQ(neueGruppe->GetFeld(0), felder.GetFeld(3));
    EXPECT_EQ(neueGruppe->GetFeld(1), felder.GetFeld(4));
    EXPECT_EQ(felder.GetFeld(3)->Gruppe(), neueGruppe);
    // The old group keeps its members; only the new group is on a layer and selected.
    EXPECT_EQ(gruppe->GetFeld(0), m1);
    EXPECT_EQ(m1->Gruppe(), gruppe);
    EXPECT_EQ(aktLayer(1)->Count(), 1);
    EXPECT_EQ(aktLayer(1)->GetFeld(0), neueGruppe);
    EXPECT_EQ(helper.SelCount(), 1);
    EXPECT_EQ(felder.GetFeld(3)->Bereich(), bereich(1));

    // A group whose members were not copied along gets none, and never the layout's fields.
    putOnClipboard(CFZLMField, stream({gruppe}));
    ASSERT_TRUE(felder.ClipboardPaste(bereich(1)));
    auto* leer = dynamic_cast<TFeldGruppe*>(felder.GetFeld(felder.Count() - 1));
    ASSERT_NE(leer, nullptr);
    // The paste still succeeds and the group arrives empty. Had it taken m1 from the layout, that
    // field would now belong to two groups.
    EXPECT_EQ(leer->AnzFelder(false), 0);
    EXPECT_EQ(m1->Gruppe(), gruppe);
}

// Groups nested deeper than grouping makes them are refused as in a layout read: pasted, they cost every paint and
// change time growing with their depth. As deep as grouping goes, they paste.
TEST_F(PasteTest, GroupsNestedDeeperThanGroupingMakesThemAreDamage)
{
    // Tests both sides of the limit: the deepest nesting allowed must paste, one level more must
    // throw.
    for (const int levels : {TFeldGruppe::MaxNesting, TFeldGruppe::MaxNesting + 1}) {
        SCOPED_TRACE(levels);
        // A text in Levels groups, each the only member of the next; the copy writes members before their group.
        TFeldBasis* inner = place<TFeldText>(bereich(0), 100, 100);
        QList<TFeldBasis*> chain{inner};
        // Each round takes the outermost field off the layer, wraps it in a new group and puts
        // that group on the layer instead. The chain ends up with levels + 1 fields: with 2 levels
        // it is the text, its group and the group around that.
        for (int i = 0; i < levels; ++i) {
            auto* gruppe = new TFeldGruppe(&preview);
            gruppe->SetBereich(bereich(0));
            felder.Add(gruppe);
            aktLayer(0)->DelFeld(inner);
            inner->SetGruppe(gruppe);
            gruppe->AddFeld(inner);
            felder.AddToLayer(gruppe);
            chain.append(gruppe);
            inner = gruppe;
        }
        putOnClipboard(CFZLMField, stream(chain));
        // Taken after the chain is built, and as a count rather than a fixed number, because the
        // second pass also finds the fields that the first one placed and pasted.
        const int before = felder.Count();
        if (levels <= TFeldGruppe::MaxNesting) {
            ASSERT_TRUE(felder.ClipboardPaste(bereich(1)));
            EXPECT_EQ(felder.Count(), before + levels + 1);
            // The outermost group was written last, so it is the last field in the list. Its
            // nesting counts the group itself: a text in one group gives 1.
            EXPECT_EQ(TFeldGruppe::Nesting(felder.GetFeld(felder.Count() - 1)), levels);
            continue;
        }
        // The successful paste of the first pass has left its step here, which would hide whether
        // the refused one reports anything.
        undoSteps.clear();
        const int onLayer = aktLayer(1)->Count();
        EXPECT_THROW(felder.ClipboardPaste(bereich(1)), EReadError);
        EXPECT_EQ(felder.Count(), before);
        EXPECT_EQ(aktLayer(1)->Count(), onLayer);
        EXPECT_TRUE(undoSteps.isEmpty());
    }
}

namespace {

// A set with the page kind of this one area. The cast requires an area of the class TFWKBereich.
TSeiten seitenOf(TLayoutBereich* Bereich)
{
    TSeiten seiten;
    seiten.Include(static_cast<TFWKBereich*>(Bereich)->SeitenTyp());
    return seiten;
}

// The middle of the field's window rectangle, cut to whole numbers, as a point for the hit tests.
TPoint centre(const TFeldBasis* Feld)
{
    const TGPRectF r = Feld->WinRect();
    return {int(r.X + r.Width / 2), int(r.Y + r.Height / 2)};
}

} // namespace

// All three fields lie on the same spot, so one point hits each of them. Without a last pick the
// search starts at the top, with one it goes to the next field below, and from the lowest it
// returns to the top: oben, mitte, unten, oben.
TEST_F(TextFieldsTest, ClicksCycleThroughStackedFieldsOnThePages)
{
    auto* unten = place<TFeldFlaeche>(bereich(0), 100, 100);
    auto* mitte = place<TFeldFlaeche>(bereich(0), 100, 100);
    auto* oben = place<TFeldFlaeche>(bereich(0), 100, 100);
    TLayer& layer = *aktLayer(0);
    const TPoint p = centre(mitte);
    const TSeiten seiten = seitenOf(bereich(0));
    TFeldBasis* picked = IsHitInSeiten(layer, p.X, p.Y, seiten, nullptr);
    EXPECT_EQ(picked, oben);
    picked = IsHitInSeiten(layer, p.X, p.Y, seiten, picked);
    EXPECT_EQ(picked, mitte);
    // PrevHitFeld is a global that the hit test sets: after the step from oben to mitte it holds
    // oben, and after a miss it is null.
    EXPECT_EQ(PrevHitFeld, oben);
    picked = IsHitInSeiten(layer, p.X, p.Y, seiten, picked);
    EXPECT_EQ(picked, unten);
    picked = IsHitInSeiten(layer, p.X, p.Y, seiten, picked);
    EXPECT_EQ(picked, oben);
    EXPECT_TRUE(IsHitInSeiten(*oben, p.X, p.Y, seiten));

    // Pages outside the set are never hit.
    const TSeiten andere = seitenOf(bereich(1));
    // If both pages had the same kind, the misses below would prove nothing, so the test stops
    // here in that case.
    ASSERT_FALSE(andere.Contains(static_cast<TFWKBereich*>(bereich(0))->SeitenTyp()));
    EXPECT_EQ(IsHitInSeiten(layer, p.X, p.Y, andere, nullptr), nullptr);
    // A last pick does not help either: a field on a page outside the set is not returned again.
    EXPECT_EQ(IsHitInSeiten(layer, p.X, p.Y, andere, oben), nullptr);
    EXPECT_EQ(PrevHitFeld, nullptr);
    EXPECT_FALSE(IsHitInSeiten(*oben, p.X, p.Y, andere));
    PrevHitFeld = nullptr;
}

TEST_F(TextFieldsTest, HandlesOnlyOnPagesOfTheSet)
{
    auto* feld = place<TFeldFlaeche>(bereich(0), 100, 100);
    feld->SetSelected(true);
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TLayoutCanvas canvas{&image, QTransform::fromScale(0.1, 0.1)};
    // The wrong page comes first on purpose. Painting stores the rectangle of a handle in the
    // field, so Right stays 0 until the field's own page is painted, and a reversed order could no
    // longer show the difference.
    PaintMarksInSeiten(*aktLayer(0), canvas, seitenOf(bereich(1)), false);
    EXPECT_EQ(feld->Mark(mpTopLeft).Right, 0);
    PaintMarksInSeiten(*aktLayer(0), canvas, seitenOf(bereich(0)), false);
    EXPECT_GT(feld->Mark(mpTopLeft).Right, 0);
}

TEST_F(TextFieldsTest, PaintWhileExportingDrawsContentsEvenInDraftView)
{
    auto* feld = place<TFeldFlaeche>(bereich(0), 100, 100, 400, 400);
    feld->InnerFill()->Reset(0xFFFF0000, true);
    place<TFeldFlaeche>(bereich(1), 100, 100, 400, 400);
    ViewSwitches.Entwurf = true;
    // Output takes precedence over the draft switch, which stays on for the whole test. Only
    // PrintOutput changes between the two paintings.
    PrintOutput = true;
    QImage image = paintArea(bereich(0));
    EXPECT_FALSE(AnzeigeEntwurf);
    const QRgb inside = centreOf(image, *feld);
    EXPECT_EQ(qRed(inside), 255);
    // White paper has a red value of 255 as well, so only the low green value shows that the fill
    // was drawn.
    EXPECT_LT(qGreen(inside), 40);

    // On the screen the draft view shows names.
    PrintOutput = false;
    // The picture is not needed here. Painting sets AnzeigeEntwurf, and that is what is checked.
    paintArea(bereich(0));
    EXPECT_TRUE(AnzeigeEntwurf);
}

// ---- old text fields holding a quantity text

namespace {

// A version-19 text field record (program 19): the old base and parts, the kind 2 and the quantity text.
QByteArray oldMengenRecord(const TFeldFlaeche& Parts, const QString& Mengentext)
{
    // The values carry no names, so their order and kinds must be exactly what the reader expects;
    // one value too many or too few shifts everything after it. The second integer, 10, is the one
    // that comes back as PosX.
    TRecordBytes r;
    r.integer(0).integer(10).integer(20).integer(300).integer(200).boolean(false).boolean(false);
    r.integer(0).integer(0).real(0).boolean(false).boolean(false).boolean(true);
    {
        // Fills and font write themselves in the form of the version in force, so the guard has to
        // be around them to get their version-19 form.
        TFileVersionGuard v(19, 19);
        r.raw(fwktest::written([&](TWriter& w) {
            Parts.OuterFill()->Write(w);
            Parts.InnerFill()->Write(w);
            TFontInfo().Write(w);
        }));
    }
    r.integer(0).integer(0).boolean(false).integer(0).boolean(false);
    r.raw(fwktest::written([](TWriter& w) { TFillInfo(false, frtNone).Write(w); }));
    // Text layout: vertically centred (old code 1) - the quantity-text field takes it.
    r.integer(0).integer(1).boolean(false).boolean(false).real(0).boolean(false).boolean(false);
    r.integer(1).real(225).real(45).boolean(false);
    // The kind ttMenge is what turns this text field into a quantity-text field on reading; the
    // quantity text follows it.
    r.boolean(true).ascii("").real(0).ascii("").integer(ttMenge).utf8(Mengentext);
    return r.bytes();
}

} // namespace

TEST_F(TextFieldsTest, OldQuantityTextBecomesQuantityTextFieldWithItsId)
{
    const TFeldFlaeche parts(nullptr, &preview, 0, 0);
    const QString text = QStringLiteral("{\\rtf1 \u00E4\u00F6\u00FC\u00DF\u20AC}");
    // Version 19 counts its records: 1 field, stream ID $FF01, the record.
    const QByteArray section = TRecordBytes().integer(1).integer(0xFF01).raw(oldMengenRecord(parts, text)).bytes();
    {
        // The version is not passed to _Read but is in force through the guard, so the guard must
        // last for the whole read.
        TFileVersionGuard version(19, 19);
        QByteArray data = section;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TReader reader(&buffer);
        felder._Read(reader);
        // Nothing may be left over: a part read with the wrong length would leave bytes here or
        // fail earlier.
        EXPECT_EQ(reader.BytesLeft(), 0);
    }
    ASSERT_EQ(felder.Count(), 1);
    auto* menge = dynamic_cast<TFeldMengenText*>(felder.GetFeld(0));
    ASSERT_NE(menge, nullptr);
    EXPECT_EQ(menge->ID(), 1);
    EXPECT_EQ(menge->GetTypName(), QStringLiteral("Mengentextfeld"));
    EXPECT_FLOAT_EQ(menge->PosX(), 10);
    EXPECT_TRUE(menge->InnerFill()->DoFill());
    EXPECT_EQ(menge->AlignmentV(), StringAlignmentCenter);
    // Through the ANSI code page and back.
    EXPECT_EQ(menge->MengenText(), QByteArray("{\\rtf1 \xE4\xF6\xFC\xDF\x80}"));
    // The field holds its text in ANSI bytes, the record in UTF-8. The euro sign is the single
    // byte 80 in the field and E2 82 AC in the record, so finding the UTF-8 text shows that
    // writing converts it back.
    const QByteArray written = record(*menge);
    EXPECT_NE(written.indexOf(text.toUtf8()), -1);
}

TEST_F(TextFieldsTest, QuantityTextRecordAndOldAlignment)
{
    auto* feld = place<TFeldMengenText>(bereich(0), 100, 100);
    EXPECT_EQ(feld->MengenText(), QByteArray(DefaultMengenText));
    EXPECT_FALSE(feld->InnerFill()->DoFill());
    feld->SetAlignmentV(StringAlignmentCenter);
    feld->SetAbstand(5);
    const QByteArray bytes = record(*feld);
    // The qualified call writes only the part of the base class. The expected record is then its
    // head, this part and the field's own three values: text, distance 5 and alignment 1 for
    // centred.
    const QByteArray area = [&] {
        TFileVersionGuard version(WriteProgVersion, WriteFileVersion);
        return fwktest::written([&](TWriter& w) { feld->TFeldFlaeche::_Write(w); });
    }();
    // The default document is plain ASCII under 256 bytes: a short string.
    const QByteArray expected = hex("09 04 11 FF 00 00") + area + TRecordBytes().ascii(DefaultMengenText).bytes()
                                + TRecordBytes().real(5).integer(1).bytes();
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));

    TFeldMengenText back(bereich(0), &preview, 0, 0);
    EXPECT_EQ(readRecord(back, bytes, 19, 37, 6), 0);
    EXPECT_EQ(back.AlignmentV(), StringAlignmentCenter);
    EXPECT_FLOAT_EQ(back.Abstand(), 5);
    // Writing the field read back must give the same bytes, which also covers values that are not
    // compared one by one.
    EXPECT_EQ(record(back), bytes);

    // Version 21: the base without ID, pages or snapping, no area; the old alignment 1 is the centre.
    TRecordBytes old;
    old.integer(-1).real(10).real(20).real(300).real(200).boolean(false).boolean(false).integer(0).integer(0);
    old.real(0).boolean(false).raw(hex("02 00 02 00") + hex("05 00 00 00 00 00 00 00 A0 03 40"));
    old.raw(hex("13 80 80 80 CC 00 00 00 00 13 C0 C0 C0 CC 00 00 00 00 13 FF 00 00 FF 00 00 00 00 08"));
    old.boolean(false).boolean(false).boolean(false);
    {
        // The fills are taken from the new field but written in their version-21 form, to match
        // the old record around them.
        TFileVersionGuard v(19, 21);
        old.raw(fwktest::written([&](TWriter& w) {
            feld->OuterFill()->Write(w);
            feld->InnerFill()->Write(w);
        }));
    }
    // The own values of the old record come in the same order as in the new one, with the text
    // first and the alignment last.
    old.ascii("{\\rtf1 alt}").real(0).integer(1);
    TFeldMengenText alt(nullptr, &preview, 0, 0);
    EXPECT_EQ(readRecord(alt, old.bytes(), 19, 21), 0);
    EXPECT_EQ(alt.AlignmentV(), StringAlignmentCenter);
    EXPECT_EQ(alt.MengenText(), QByteArray("{\\rtf1 alt}"));
}

TEST_F(TextFieldsTest, CreateMengenTextKeepsTheId)
{
    // Old groups convert their members through this.
    TFeldText text(bereich(0), &preview, 0, 0);
    text.SetID(7);
    // A text field of another kind is not converted, and null tells the caller so. Only after
    // SetTextType(ttMenge) does the same field give a new one.
    EXPECT_EQ(felder.CreateMengenText(text), nullptr);
    text.SetTextType(ttMenge);
    text.SetMengenText(QStringLiteral("x"));
    text.TextInfo()->SetAlignmentV(StringAlignmentFar);
    const std::unique_ptr<TFeldBasis> menge = felder.CreateMengenText(text);
    ASSERT_NE(menge, nullptr);
    EXPECT_EQ(menge->ID(), 7);
    EXPECT_EQ(menge->FeldType(), ftMengenText);
    EXPECT_EQ(static_cast<TFeldMengenText&>(*menge).AlignmentV(), StringAlignmentFar);
}

TEST_F(TextFieldsTest, ChangeBereichMovesOnlyFieldsWhoseAreaChanges)
{
    // One field on every area of both pages, then areas looked up for each other card kind.
    QList<TFeldFlaeche*> fields;
    for (int seite = 0; seite < 2; ++seite)
        for (int i = 0; i < karte.GetSeite(seite)->AnzahlBereiche(); ++i)
            fields << place<TFeldFlaeche>(bereich(seite, i), 10, 10);
    // Record that both outcomes occurred. The loop ends as soon as they have, and the checks at
    // the end keep the test from passing if no card kind ever moved a field or left one in place.
    bool moved = false, stayed = false;
    for (int art = kaUnbekannt + 1; art <= KartenArtCount && !(moved && stayed); ++art) {
        QList<TLayoutBereich*> before;
        QList<TLayoutBereich*> expected;
        // The expected areas must be worked out before the change, since they depend on the page
        // kind of the area that each field still has. Each pass starts from where the one before
        // left the fields.
        for (TFeldFlaeche* f : fields) {
            before << f->Bereich();
            expected << karte.GetBereich(static_cast<TFWKBereich*>(f->Bereich())->SeitenTyp(), TKartenArt(art));
        }
        felder.ChangeBereich(TKartenArt(art));
        for (int i = 0; i < fields.size(); ++i) {
            // Where the new card kind has no area for that page kind, the lookup gives null and
            // the field must keep the area it had.
            EXPECT_EQ(fields[i]->Bereich(), expected[i] ? expected[i] : before[i]);
            (fields[i]->Bereich() == before[i] ? stayed : moved) = true;
        }
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(stayed);
}
